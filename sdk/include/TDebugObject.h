// Base of the SDK's owning classes: its virtual destructor lets an object be
// deleted through a base pointer and still release what it owns.
#pragma once

class TDebugObject {
public:
    TDebugObject() = default;
    TDebugObject(const TDebugObject&) = default;
    TDebugObject& operator=(const TDebugObject&) = default;
    virtual ~TDebugObject() = default;
};
