#pragma once

// Surfaces and curves for the trim-loop tests: analytic surfaces given by their partial
// derivatives (a cylinder, collapsing patches), B-spline patches with a pole, curves built from
// control points, and the end points of a loop's curves.

#include "clamped_uniform_curve.h"
#include "kit_surfaces.h"

#include "CvStdVector.h"
#include "CvTSLibTrimLoop2d.h"

#include "IwBSplineCurve.h"
#include "IwSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace sx::test {

// A surface given by derivative(u, v, i, j), the derivative of order i in u and j in v.
class AnalyticSurface : public IwSurface {
public:
    using Derivative = std::function<IwVector3d(double u, double v, unsigned i, unsigned j)>;

    AnalyticSurface(IwExtent2d domain, Derivative derivative)
        : m_domain(domain), m_derivative(std::move(derivative)) {}

    long Evaluate(const IwVector2d& uv, unsigned long nu, unsigned long nv, int, int, int,
                  IwVector3d* out) const override {
        for (unsigned long i = 0; i <= nu; ++i)
            for (unsigned long j = 0; j <= nv; ++j)
                out[i * (nv + 1) + j] = m_derivative(uv.x, uv.y, i, j);
        return 1000;
    }
    IwExtent2d GetNaturalUVDomain() const override { return m_domain; }
    unsigned long GetDegree(IwSurfParamType) const override { return 3; }
    long CalculateContinuities(IwSurfParamType, IwContinuityType& value) const override {
        value = IW_CONT_C2;
        return 1000;
    }

private:
    IwExtent2d m_domain;
    Derivative m_derivative;
};

// The k-th derivative of cos (sine false) or sin (sine true) at a.
inline double TrigDerivative(bool sine, double a, unsigned k) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double cosines[4] = {c, -s, -c, s};
    const double sines[4] = {s, c, -s, -c};
    return sine ? sines[k % 4] : cosines[k % 4];
}

// The unit cylinder (cos u, sin u, v), u in [0, 2 pi turns], v in [0, 1]: closed in u for one
// turn.
inline AnalyticSurface* UnitCylinder(const IwContext& context, double turns = 1.0) {
    return new (context)
        AnalyticSurface(IwExtent2d(IwVector2d(0, 0), IwVector2d(turns * 2 * std::numbers::pi, 1)),
                        [](double u, double v, unsigned i, unsigned j) {
                            if (j > 0)
                                return IwVector3d(0, 0, i == 0 && j == 1 ? 1.0 : 0.0);
                            return IwVector3d(TrigDerivative(false, u, i),
                                              TrigDerivative(true, u, i), i == 0 ? v : 0.0);
                        });
}

// (u (1 - u) (1 - v), 0, 0) over the unit square when threeSides, else the point at the origin:
// three, or all four, of its sides collapse.
inline AnalyticSurface* Collapsing(const IwContext& context, bool threeSides) {
    return new (context) AnalyticSurface(IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)),
                                         [threeSides](double u, double v, unsigned i, unsigned j) {
                                             const double g[3] = {u - u * u, 1 - 2 * u, -2};
                                             const double h[2] = {1 - v, -1};
                                             const double x = i < 3 && j < 2 ? g[i] * h[j] : 0.0;
                                             return IwVector3d(threeSides ? x : 0.0, 0, 0);
                                         });
}

// The B-spline plane patch (10 u, 10 v, 0) over the unit square.
inline IwBSplineSurface* PlanePatch(const IwContext& context) {
    return BSplineSurface(context, 1, 1, 2, 2, {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {10, 10, 0}});
}

// A B-spline cone over the unit square whose side v = 0 collapses to its apex at the origin.
inline IwBSplineSurface* PoleAtVMin(const IwContext& context) {
    const IwVector3d apex(0, 0, 0);
    return BSplineSurface(context, 2, 1, 3, 2,
                          {apex, {4, -4, 4}, apex, {0, 4, 4}, apex, {-4, -4, 4}});
}

// The clamped B-spline of dimension dim and degree over the points (z dropped in 2D), uniform
// knots over [0, 1]; of degree 1 it runs through them.
inline IwBSplineCurve* CurveThrough(const IwContext& context, unsigned long degree,
                                    const std::vector<IwVector3d>& points, unsigned dim = 2) {
    IwTA<IwVector3d> control;
    for (const IwVector3d& p : points)
        control.Add(IwVector3d(p.x, p.y, dim == 2 ? 0.0 : p.z));
    IwBSplineCurve* made = nullptr;
    sx::test::MakeClampedUniform(context, dim, degree, control, made);
    return made;
}

// The straight lines of dimension dim through the corners in turn, the last back to the first.
inline CvStdVector<IwBSplineCurve*>
PolygonLoop(const IwContext& context, const std::vector<IwVector3d>& corners, unsigned dim = 2) {
    CvStdVector<IwBSplineCurve*> lines;
    for (std::size_t i = 0; i < corners.size(); ++i)
        lines.push_back(
            CurveThrough(context, 1, {corners[i], corners[(i + 1) % corners.size()]}, dim));
    lines.IsOkay();
    return lines;
}

struct CurveEndPoints {
    IwVector3d start;
    IwVector3d end;
};

// The end points of every curve, in loop order.
inline std::vector<CurveEndPoints> EndsOf(const CvStdVector<IwBSplineCurve*>& curves) {
    std::vector<CurveEndPoints> ends;
    for (const IwBSplineCurve* curve : curves) {
        CurveEndPoints e;
        double t0 = 0.0;
        double t1 = 0.0;
        curve->GetEnds(e.start, t0, e.end, t1);
        ends.push_back(e);
    }
    return ends;
}

inline std::vector<IwVector3d> StartsOf(const CvStdVector<IwBSplineCurve*>& curves) {
    std::vector<IwVector3d> starts;
    for (const CurveEndPoints& e : EndsOf(curves))
        starts.push_back(e.start);
    return starts;
}

// Every curve ends within tolerance of where the next one starts.
inline void ExpectLoopClosed(const CvStdVector<IwBSplineCurve*>& curves, double tolerance) {
    const std::vector<CurveEndPoints> ends = EndsOf(curves);
    for (std::size_t k = 0; k < ends.size(); ++k)
        EXPECT_LE(ends[k].end.DistanceBetween(ends[(k + 1) % ends.size()].start), tolerance)
            << "joint after curve " << k;
}

// A loop running counterclockwise in UV is an outer loop: selecting that keeps it as it is,
// selecting an inner loop turns it round.
template <class Loop> void ExpectOrientationSelected(Loop& loop) {
    CvTTLLoopStatus status = CvTTLInnerLoop;
    ASSERT_EQ(loop.FindOrientation(status), 1000);
    EXPECT_EQ(status, CvTTLOuterLoop);
    ASSERT_EQ(loop.SelectOrientation(CvTTLOuterLoop), 1000);
    EXPECT_FALSE(loop.IsReversed());
    ASSERT_EQ(loop.SelectOrientation(CvTTLInnerLoop), 1000);
    EXPECT_TRUE(loop.IsReversed());
}

} // namespace sx::test
