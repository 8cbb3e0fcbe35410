#pragma once

// Surfaces the intersection, fillet and corner-blend tests meet: flat patches spanned by two
// edge vectors, and a cylinder about z whose normal points out.

#include "../nlib/nurbs_builders.h"
#include "bspline_test.h"
#include "kit_test.h"

namespace meetingtest {

using bsplinetest::SurfacePtr;

class MeetingTest : public KitTest {
protected:
    // The parallelogram origin + u * du + v * dv over [0, 1] x [0, 1]; its normal is du x dv.
    SurfacePtr Flat(const IwVector3d& origin, const IwVector3d& du, const IwVector3d& dv) {
        auto at = [&](double u, double v) {
            const IwVector3d p = origin + du * u + dv * v;
            return nlib_test::weighted(p.x, p.y, p.z, 1);
        };
        return SurfacePtr(new (m_context) IwBSplineSurface(
            nlib_test::makeSurface(m_ws(), 1, 1, {{at(0, 0), at(0, 1)}, {at(1, 0), at(1, 1)}},
                                   {0, 0, 1, 1}, {0, 0, 1, 1})));
    }
    // Radius r from z = z0 to z = z1, u once around from angle 0, v along z.
    SurfacePtr Cylinder(double r, double z0, double z1) {
        std::vector<std::vector<hpoint>> net;
        for (const hpoint& c : nlib_test::unitCircle())
            net.push_back({nlib_test::weighted(r * c.x / c.w, r * c.y / c.w, z0, c.w),
                           nlib_test::weighted(r * c.x / c.w, r * c.y / c.w, z1, c.w)});
        return SurfacePtr(new (m_context) IwBSplineSurface(
            nlib_test::makeSurface(m_ws(), 2, 1, net, nlib_test::circleKnots(), {0, 0, 1, 1})));
    }

    nlib_test::Workspace m_ws;
};

inline IwVector3d PointAt(const IwSurface& s, const IwVector2d& uv) {
    IwVector3d p;
    EXPECT_EQ(s.EvaluatePoint(uv, p), IW_SUCCESS);
    return p;
}

inline IwVector3d PointAt(const IwCurve& c, double t) {
    IwVector3d p;
    EXPECT_EQ(c.EvaluatePoint(t, p), IW_SUCCESS);
    return p;
}

inline IwVector3d NormalAt(const IwSurface& s, const IwVector2d& uv) {
    IwVector3d n;
    EXPECT_EQ(s.EvaluateNormal(uv, 0, 0, n), IW_SUCCESS);
    return n;
}

} // namespace meetingtest
