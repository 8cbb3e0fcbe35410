/*
 * Copies an arc's geometry out of the host and keeps it in step when the angles change, so that
 * distance queries need no host call.
 */
#include "ArcShape.h"

#include "HostRoutines.h"

#include <cmath>

namespace {

intptr_t AddressOf(const void* value) {
    return reinterpret_cast<intptr_t>(value);
}

} // namespace

void ArcShape::Load(HostCallbackProc cb, intptr_t object) {
    cb_ = cb;
    object_ = object;
    ellipse_.SetEmpty();
    arcBounds_.SetEmpty();
    HostGetObjectBounds(cb, object, AddressOf(&arcBounds_));
    HostGetArcGeometry(cb, object, AddressOf(&start_), AddressOf(&sweep_), AddressOf(&centre_),
                       AddressOf(&radiusX_), AddressOf(&radiusY_));
    ellipse_.Set(centre_.x - radiusX_, centre_.y + radiusY_, centre_.x + radiusX_,
                 centre_.y - radiusY_);
    // Start 90 with sweep -30 becomes start 60 with sweep 30. SetAngles works through the callback
    // and handle stored above, so this step has to follow them.
    if (sweep_ < 0)
        SetAngles(start_ + sweep_, -sweep_);
}

void ArcShape::SetAngles(double start, double sweep) {
    if (object_ == 0)
        return;
    HostSetArcAngles(cb_, object_, start, sweep);
    start_ = start;
    sweep_ = sweep;
    HostGetObjectBounds(cb_, object_, AddressOf(&arcBounds_));
}

double ArcShape::SignedDistance(const Vector2D& p) const {
    return std::hypot(p.x - centre_.x, p.y - centre_.y) - radiusX_;
}
