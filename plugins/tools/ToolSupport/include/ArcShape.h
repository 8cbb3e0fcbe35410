// A host arc as the tools measure it: its angles in degrees, its centre and
// radii, the bounds of its whole ellipse and of the arc itself. Loading
// turns an arc of negative sweep into the same arc with a positive one.
#pragma once

#include "HostCallback.h"
#include "Rect2D.h"
#include "Vector2D.h"

#include <cstdint>

class ArcShape {
public:
    // Reads the arc; an arc of negative sweep is rewritten in the host to
    // start at its other end. Keeps cb and the handle.
    void Load(HostCallbackProc cb, intptr_t object);
    // Sets the host arc's angles (when one is loaded) and reads its bounds again.
    void SetAngles(double start, double sweep);

    double StartAngle() const { return start_; }
    double SweepAngle() const { return sweep_; }
    double RadiusX() const { return radiusX_; }
    double RadiusY() const { return radiusY_; }
    Vector2D Centre() const { return centre_; }
    Rect2D GetEllipseBounds() const { return ellipse_; }
    Rect2D GetArcBounds() const { return arcBounds_; }
    // |p - centre| minus the horizontal radius: positive outside the circle
    // (the tools measure circular arcs only).
    double SignedDistance(const Vector2D& p) const;
    // A new arc about the same centre with both radii grown by d and the
    // same angles; 0 unless both radii stay positive.
    intptr_t Offset(double d) const;

private:
    intptr_t object_ = 0;
    Rect2D ellipse_;
    double start_ = 0;
    double sweep_ = 0;
    Rect2D arcBounds_;
    Vector2D centre_;
    double radiusX_ = 0;
    double radiusY_ = 0;
    HostCallbackProc cb_ = nullptr;
};
