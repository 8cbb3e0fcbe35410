// Host preference 55, the resolution at which the host converts objects to
// polygons: saved when a scope begins and put back when it ends, whichever
// way the scope is left.
#pragma once

#include "HostCallback.h"

#include <cstdint>

class PolygonResolutionScope {
public:
    explicit PolygonResolutionScope(HostCallbackProc cb);
    ~PolygonResolutionScope();
    PolygonResolutionScope(const PolygonResolutionScope&) = delete;
    PolygonResolutionScope& operator=(const PolygonResolutionScope&) = delete;

    void Set(int16_t value);
    // The value that the offset conversions use: 64 and 16 become 32,
    // 512 and 128 become 128, any other stays.
    void SetForOffset();

private:
    HostCallbackProc cb_;
    int16_t saved_ = 0;
    bool read_ = false;
};
