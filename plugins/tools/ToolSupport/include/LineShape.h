// A host line as the tools query it: direction, left normal, and signed
// distances positive on the left of start -> end.
#pragma once

#include "HostCallback.h"
#include "Vector2D.h"

#include <cstdint>

class LineShape {
public:
    // Both points (0, 0), then the object's end points from the host.
    void Load(HostCallbackProc cb, intptr_t object);

    Vector2D Start() const { return start_; }
    Vector2D End() const { return end_; }
    // (0, 0) for a degenerate line.
    Vector2D Direction() const;
    Vector2D Normal() const;
    double NormalComponent(const Vector2D& v) const;
    double SignedDistance(const Vector2D& p) const;
    double ProjectAlong(const Vector2D& v) const;
    // A new line d along the normal (positive d to the left) with the
    // source's graphic attributes; 0 when the host makes none.
    intptr_t Offset(HostCallbackProc cb, intptr_t source, double d) const;

private:
    Vector2D start_;
    Vector2D end_;
};
