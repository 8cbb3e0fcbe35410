/*
 * Projects a curve along a direction onto a plane by moving its control points and building a new
 * three-dimensional curve from them. GetCanonical supplies the points, knots and weights, and
 * CreateCanonical takes them back with only the points changed. This is exact because a parallel
 * projection is affine. The caller's pointer is set only on success.
 */
#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"

#include <cmath>

long IwBSplineCurve::CreatePlaneProjection(const IwContext& context, int type,
                                           const IwVector3d& planePoint,
                                           const IwVector3d& planeNormal,
                                           const IwVector3d& direction,
                                           IwCurve*& projection) const {
    if (const long injected = nmtlib::InjectedStatus("IwBSplineCurve::CreatePlaneProjection");
        injected != IW_SUCCESS)
        return injected;
    const double across = direction.Dot(planeNormal);
    // Measured against both lengths, so a direction nearly parallel to the plane is refused
    // whatever the vectors' scale; NaN fails too.
    if (type != 0 || !(planeNormal.LengthSquared() > 0) ||
        !(std::abs(across) > 1e-12 * direction.Length() * planeNormal.Length()))
        return IW_ERR_GENERAL;
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    IwTA<double> weights;
    if (const long status = GetCanonical(dim, degree, points, knots, multiplicities, &weights);
        status != IW_SUCCESS)
        return status;
    // With normal (0, 0, 1), direction (0, 0, 2) and a point 6 above the plane, across is 2 and
    // the point moves back by 3 directions, to height 0.
    for (unsigned long i = 0; i < points.GetSize(); ++i)
        points[i] -= direction * ((points[i] - planePoint).Dot(planeNormal) / across);
    IwBSplineCurve* made = nullptr;
    if (const long status = CreateCanonical(context, 3, degree, points, knots, multiplicities,
                                            IsRational() ? &weights : nullptr, made);
        status != IW_SUCCESS)
        return status;
    projection = made;
    return IW_SUCCESS;
}
