#pragma once

// Kit surfaces for the tests of surface analysis and conversion: clamped B-spline surfaces (and
// their NLib records) over a given net, a cone tip, flat strips, and an analytic cone that is not
// a kit B-spline.

#include "CvNlibObject.h"
#include "CvNlibStack.h"

#include "IwBSplineSurface.h"
#include "nlib/builders.h"

#include <cmath>
#include <limits>
#include <vector>

namespace sx::test {

// The NLib record in ws of the clamped non-rational B-spline surface of degrees p (u) and q (v)
// over the net of nu x nv points (u-major), its knots 0, 1, 2, ... so that every span has length
// 1; null when NLib refuses it.
inline surface* BSplineRecord(stacks* ws, short p, short q, int nu, int nv,
                              const std::vector<IwVector3d>& net) {
    const auto knots = [](int count, short degree) {
        std::vector<double> values(degree + 1, 0.0);
        for (int i = 1; i + degree < count; ++i)
            values.push_back(i);
        values.insert(values.end(), degree + 1, double(count - degree));
        return values;
    };
    const std::vector<double> uKnots = knots(nu, p);
    const std::vector<double> vKnots = knots(nv, q);
    std::vector<std::vector<point>> points(nu, std::vector<point>(nv));
    std::vector<std::vector<double>> weights(nu, std::vector<double>(nv, 1.0));
    std::vector<point*> pointRows;
    std::vector<double*> weightRows;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            const IwVector3d& c = net[i * nv + j];
            points[i][j] = {c.x, c.y, c.z};
        }
        pointRows.push_back(points[i].data());
        weightRows.push_back(weights[i].data());
    }
    const double uRange[2] = {0.0, uKnots.back()};
    const double vRange[2] = {0.0, vKnots.back()};
    surface* record = nullptr;
    if (MakeRawSurface(ws, record) != 1000 ||
        N_igs128(nu - 1, nv - 1, p, q, uKnots.data(), vKnots.data(), weightRows.data(),
                 pointRows.data(), uRange, vRange, record, ws) != 0)
        return nullptr;
    return record;
}

// The same as a kit B-spline surface in context.
inline IwBSplineSurface* BSplineSurface(const IwContext& context, short p, short q, int nu, int nv,
                                        const std::vector<IwVector3d>& net) {
    CvNlibStack workspace;
    const surface* record = BSplineRecord(workspace(), p, q, nu, nv, net);
    return record ? new (context) IwBSplineSurface(record) : nullptr;
}

// A surface of degree 1 in u and 2 in v whose u = 0 row collapses to the apex: a cone tip.
inline IwBSplineSurface* ConeTip(const IwContext& context) {
    const IwVector3d apex(0, 0, 1);
    return BSplineSurface(context, 1, 2, 2, 3,
                          {apex, apex, apex, {2, 0, 0}, {0, 2, 0}, {-2, 0, 0}});
}

// A flat strip of degree 1 both ways, length 10 along x (u) and width along y (v), with nu and
// nv distinct knots.
inline IwBSplineSurface* Strip(const IwContext& context, double width, int nu, int nv) {
    std::vector<IwVector3d> net;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            net.emplace_back(10.0 * i / (nu - 1), width * j / (nv - 1), 0.0);
    return BSplineSurface(context, 1, 1, nu, nv, net);
}

// The cone (u cos v, u sin v, u) over [0, 1] x [0, 2 pi], closed in v, that is not a kit
// B-spline. poison makes its points not numbers, so that it fails the validity check; continuity
// is what it reports for both directions.
class AnalyticCone : public IwSurface {
public:
    bool poison = false;
    IwContinuityType continuity = IW_CONT_C2;

    long Evaluate(const IwVector2d& uv, unsigned long uDerivatives, unsigned long vDerivatives, int,
                  int, int, IwVector3d* out) const override {
        const double c = std::cos(uv.y);
        const double s = std::sin(uv.y);
        // The derivatives of cos and sin repeat after four.
        const double dc[4] = {c, -s, -c, s};
        const double ds[4] = {s, c, -s, -c};
        const double bad = poison ? std::numeric_limits<double>::quiet_NaN() : 0.0;
        for (unsigned long i = 0; i <= uDerivatives; ++i) {
            const double f = i == 0 ? uv.x : (i == 1 ? 1.0 : 0.0);
            for (unsigned long j = 0; j <= vDerivatives; ++j)
                out[i * (vDerivatives + 1) + j] =
                    IwVector3d(f * dc[j % 4] + bad, f * ds[j % 4], j == 0 ? f : 0.0);
        }
        return 1000;
    }
    IwExtent2d GetNaturalUVDomain() const override {
        return {IwVector2d(0, 0), IwVector2d(1, 2 * M_PI)};
    }
    unsigned long GetDegree(IwSurfParamType) const override { return 3; }
    long CalculateContinuities(IwSurfParamType, IwContinuityType& value) const override {
        value = continuity;
        return 1000;
    }
};

// The height of the plane z = 0.5 + 0.25 x + 0.1 y.
inline double TiltedHeight(double x, double y) {
    return 0.5 + 0.25 * x + 0.1 * y;
}

// That plane over [-1, 11] x [-1, 11], u along x and v along y: it faces up.
inline IwBSplineSurface* TiltedPlane(const IwContext& context) {
    const auto corner = [](double x, double y) { return IwVector3d(x, y, TiltedHeight(x, y)); };
    IwBSplineSurface* plane = nullptr;
    IwBSplineSurface::CreateBilinearSurface(context, corner(-1, -1), corner(-1, 11), corner(11, -1),
                                            corner(11, 11), plane);
    return plane;
}

// A trough lying on its side along x over [0, 4]: across it y = 1 - 3z + 1.5z² for z in
// [0, 2], so a vertical line over y in (-0.5, 1) meets it twice, at y = 0 at z = 1 ± 1/√3. Its
// lower sheet faces down, its upper one up.
inline IwBSplineSurface* Trough(const IwContext& context) {
    return BSplineSurface(context, 1, 2, 2, 3,
                          {{0, 1, 0}, {0, -2, 1}, {0, 1, 2}, {4, 1, 0}, {4, -2, 1}, {4, 1, 2}});
}

} // namespace sx::test
