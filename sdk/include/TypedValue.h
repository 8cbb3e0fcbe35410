// The tagged value record that the host fills or reads when a plug-in gets or
// sets an object variable: 256 value bytes read by a 32-bit kind.
#pragma once

#include "Transform3D.h"
#include "Vector2D.h"

#include <cstdint>

struct TypedValue {
    enum Kind : int32_t {
        kNone = -1, // what a failed read leaves
        kBoolean = 0,
        kShort = 1,
        kPoint = 2,
        kReal = 3,
        kTransform = 4,
        kLong = 7,
        kPString = 8,
        kHandle = 18,
    };

    TypedValue() : TypedValue(int32_t{0}) {}
    explicit TypedValue(bool v);
    explicit TypedValue(int16_t v);
    explicit TypedValue(const Vector2D& v);
    explicit TypedValue(double v);
    explicit TypedValue(const Transform3D& v);
    explicit TypedValue(int32_t v);
    // A length-prefixed string, kept as SetPString keeps it.
    explicit TypedValue(const unsigned char* p);

    // When the kind matches, out receives the value and the result is true;
    // otherwise out is left as it was.
    bool GetBoolean(bool& out) const;
    bool GetShort(int16_t& out) const;
    bool GetReal(double& out) const;
    bool GetLong(int32_t& out) const;
    bool GetHandle(intptr_t& out) const;
    // out: a 256-byte buffer.
    bool GetPString(unsigned char* out) const;
    // Keeps at most 254 characters; kind 8.
    TypedValue& SetPString(const unsigned char* p);

    unsigned char value[256] = {};
    int32_t kind = kLong;

private:
    template <class T> void Store(const T& v, Kind k);
    template <class T> bool Load(T& out, Kind k) const;
};
static_assert(sizeof(TypedValue) == 260);
