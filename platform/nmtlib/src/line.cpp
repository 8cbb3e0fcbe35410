/*
 * Builds a line as a degree 1 B-spline through its two end points, so evaluation and knots come
 * from the base class; Dump works the origin and direction back out of those ends.
 */
#include "IwLine.h"
#include "iwos_WriteBuffer.h"

#include "copy_curve.h"

IwLine::IwLine(const IwVector3d& origin, const IwVector3d& direction, const IwExtent1d& interval,
               double parameterScale, unsigned dim)
    : IwBSplineCurve(dim, nullptr) {
    // The scale is folded into the direction: direction (1, 0, 0), scale 2 and interval [1, 3]
    // from the zero origin give end points at x = 2 and x = 6.
    const IwVector3d step = direction * parameterScale;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    // A line that cannot hold its data stays empty, as one SetCanonical refuses.
    if (points.Add(origin + step * interval.GetMin()) != IW_SUCCESS ||
        points.Add(origin + step * interval.GetMax()) != IW_SUCCESS ||
        knots.Add(interval.GetMin()) != IW_SUCCESS || knots.Add(interval.GetMax()) != IW_SUCCESS ||
        multiplicities.Add(2) != IW_SUCCESS || multiplicities.Add(2) != IW_SUCCESS)
        return;
    StoreCanonical(dim, 1, points, knots, multiplicities, nullptr);
}

void IwLine::Dump() const {
    IwVector3d start;
    IwVector3d end;
    double t0 = 0.0;
    double t1 = 0.0;
    if (GetEnds(start, t0, end, t1) != IW_SUCCESS) {
        iwos_WriteBuffer("IwLine (empty)\n");
        return;
    }
    // For those ends the direction is (6 - 2) / (3 - 1) = 2 along x, so the printed direction
    // includes the scale.
    const IwVector3d direction = (end - start) * (1.0 / (t1 - t0));
    const IwVector3d origin = start - direction * t0;
    iwos_WriteBuffer(
        "IwLine (%.17g, %.17g, %.17g) + t (%.17g, %.17g, %.17g), t in [%.17g, %.17g]\n", origin.x,
        origin.y, origin.z, direction.x, direction.y, direction.z, t0, t1);
}

long IwLine::Copy(const IwContext& context, IwCurve*& copy) const {
    return nmtlib::CopyCurve(*this, context, copy);
}
