// The offsets of lines, rectangles, rounded rectangles and circular arcs.
#include "ArcShape.h"
#include "LineShape.h"
#include "RectShape.h"
#include "RoundRectShape.h"

#include "GraphicAttributes.h"

#include "HostAddress.h"
#include "HostRoutines.h"

#include <algorithm>

namespace {

// y grows upwards, so top lies above bottom. A rectangle of zero height or width does not count as
// inside out.
bool InsideOut(const Rect2D& r) {
    return r.top < r.bottom || r.right < r.left;
}

} // namespace

intptr_t LineShape::Offset(HostCallbackProc cb, intptr_t source, double d) const {
    const Vector2D shift = Normal() * d;
    const Vector2D start = start_ + shift, end = end_ + shift;
    const intptr_t line = HostCreateLine(cb, HostAddress(start_), HostAddress(end_));
    if (line == 0)
        return 0;
    HostSetObjectEndPoints(cb, line, HostAddress(start), HostAddress(end));
    CopyGraphicAttributes(cb, source, line);
    return line;
}

intptr_t RectShape::Offset(double d) const {
    Rect2D r = bounds_;
    // A negative d shrinks the height only while some of it is left: with height 10, d -4 passes
    // as -8 > -10 and leaves 2.
    if (d > 0 || 2 * d > r.bottom - r.top) {
        r.top += d;
        r.bottom -= d;
    }
    if (d > 0 || 2 * d > r.left - r.right) {
        r.right += d;
        r.left -= d;
    }
    return InsideOut(r) ? 0 : HostCreateRectangle(cb_, HostAddress(r));
}

intptr_t RoundRectShape::Offset(double d) const {
    // A diameter changes by 2 * d because its radius changes by d; it stops at 0, where the corner
    // is square.
    const double diameterX = std::max(diameterX_ + 2 * d, 0.0);
    const double diameterY = std::max(diameterY_ + 2 * d, 0.0);
    Rect2D r = bounds_;
    // Each dimension moves out by d, or collapses to its centre line.
    auto resize = [d](double& high, double& low) {
        // With high 10, low 0 and d -6, -12 > -10 fails and both become 5; InsideOut lets such a
        // flat result through.
        if (2 * d > -(high - low)) {
            high += d;
            low -= d;
        } else {
            high = low = (high + low) / 2;
        }
    };
    resize(r.top, r.bottom);
    resize(r.right, r.left);
    if (InsideOut(r))
        return 0;
    return HostCreateRoundedRect(cb_, HostAddress(r), diameterX, diameterY);
}

intptr_t ArcShape::Offset(double d) const {
    const double radiusX = radiusX_ + d, radiusY = radiusY_ + d;
    // Both radii must stay positive: radii 5 and 3 with d -3 give 2 and 0, so nothing is created.
    // The negated test also refuses NaN.
    if (!(radiusX > 0 && radiusY > 0))
        return 0;
    Rect2D ellipse(centre_.x - radiusX, centre_.y + radiusY, centre_.x + radiusX,
                   centre_.y - radiusY);
    return HostCreateArc(cb_, HostAddress(ellipse), start_, sweep_);
}
