// B-spline surfaces over the kit's own NLib records: evaluation as NLib evaluates, canonical
// data, exact iso-curves, closedness, poles, continuity, validity, point solves on many-span
// patches and cylinders, trims and the exchange of u and v, and the refusal of bad input.
#include "../nlib/nurbs_builders.h"
#include "bspline_test.h"
#include "kit_test.h"
#include "test_geometry.h"

#include "IwAxis2Placement.h"
#include "src/sampling.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using bsplinetest::CurvePtr;
using bsplinetest::ExpectNear;
using bsplinetest::SurfacePtr;
using nlib_test::weighted;

using Net = std::vector<std::vector<hpoint>>;

// The plane z = 0 over [0, 3] x [0, 2] as a bicubic with three spans by two, its net at the
// knot averages so that (u, v) is the point (u, v, 0).
Net FlatNet(const std::vector<double>& us, const std::vector<double>& vs) {
    Net net;
    for (std::size_t i = 0; i + 4 < us.size(); ++i) {
        net.emplace_back();
        for (std::size_t j = 0; j + 4 < vs.size(); ++j)
            net.back().push_back(weighted((us[i + 1] + us[i + 2] + us[i + 3]) / 3,
                                          (vs[j + 1] + vs[j + 2] + vs[j + 3]) / 3, 0, 1));
    }
    return net;
}
const std::vector<double> kFlatU = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
const std::vector<double> kFlatV = {0, 0, 0, 0, 1, 2, 2, 2, 2};

// The cylinder of radius r about z from z = 0 to z = h: u around the full circle over [0, 1]
// (seam at angle 0), v along the axis over [0, 1].
Net CylinderNet(double r, double h) {
    Net net;
    for (const hpoint& c : nlib_test::unitCircle())
        net.push_back({weighted(r * c.x / c.w, r * c.y / c.w, 0, c.w),
                       weighted(r * c.x / c.w, r * c.y / c.w, h, c.w)});
    return net;
}

// A tube around a unit square, of degree 1 in u: closed, with tangent breaks at the corners.
Net SquareTubeNet() {
    const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    Net net;
    for (const auto& c : corners)
        net.push_back({weighted(c[0], c[1], 0, 1), weighted(c[0], c[1], 1, 1)});
    return net;
}

class BSplineSurfaceTest : public KitTest {
protected:
    SurfacePtr Make(short p, short q, const Net& net, const std::vector<double>& us,
                    const std::vector<double>& vs) {
        return SurfacePtr(new (m_context)
                              IwBSplineSurface(nlib_test::makeSurface(m_ws(), p, q, net, us, vs)));
    }
    SurfacePtr Wavy() {
        return SurfacePtr(new (m_context) IwBSplineSurface(nlib_test::makeWavySurface(m_ws())));
    }
    SurfacePtr Sphere(double r) {
        return SurfacePtr(new (m_context) IwBSplineSurface(nlib_test::makeSphere(m_ws(), r)));
    }
    SurfacePtr Flat() { return Make(3, 3, FlatNet(kFlatU, kFlatV), kFlatU, kFlatV); }
    SurfacePtr Cylinder(double r, double h) {
        return Make(2, 1, CylinderNet(r, h), nlib_test::circleKnots(), {0, 0, 1, 1});
    }
    // The bilinear patch through the corners, p10 at u = 1 and v = 0.
    SurfacePtr Bilinear(const IwVector3d& p00, const IwVector3d& p01, const IwVector3d& p10,
                        const IwVector3d& p11) {
        IwBSplineSurface* made = nullptr;
        EXPECT_EQ(IwBSplineSurface::CreateBilinearSurface(m_context, p00, p01, p10, p11, made),
                  IW_SUCCESS);
        return SurfacePtr(made);
    }

    nlib_test::Workspace m_ws;
};

IwVector3d At(const IwSurface& s, double u, double v) {
    const IwExtent2d domain = s.GetNaturalUVDomain();
    IwVector3d p;
    EXPECT_EQ(
        s.Evaluate(IwVector2d(u, v), 0, 0, u > domain.GetMin().x, v > domain.GetMin().y, 0, &p),
        IW_SUCCESS);
    return p;
}

IwVector3d At(const IwCurve& c, double t) {
    IwVector3d p;
    EXPECT_EQ(c.Evaluate(t, 0, t > c.GetNaturalInterval().GetMin(), &p), IW_SUCCESS);
    return p;
}

IwTA<IwSurfaceSolution> Solve(const IwSurface& s, const IwVector3d& point, double tolerance,
                              IwSolutionRequest request = IW_SR_ALL) {
    IwTA<IwSurfaceSolution> solutions;
    EXPECT_EQ(s.GlobalPointSolve(s.GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET, point, tolerance,
                                 nullptr, request, solutions),
              IW_SUCCESS);
    return solutions;
}

} // namespace

TEST_F(BSplineSurfaceTest, EvaluationAndDerivativesAreNLibs) {
    const surface* record = nlib_test::makeWavySurface(m_ws());
    SurfacePtr s(new (m_context) IwBSplineSurface(record));
    EXPECT_EQ(s->GetType(), IW_BSPLINE_SURFACE_TYPE);
    EXPECT_TRUE(s->IsKindOf(IW_SURFACE_TYPE));
    EXPECT_TRUE(s->IsRational());
    EXPECT_EQ(s->GetDegree(IW_SP_U), 3u);
    EXPECT_EQ(s->GetDegree(IW_SP_V), 2u);
    const IwExtent2d domain = s->GetNaturalUVDomain();
    EXPECT_EQ(domain.GetMin().x, 0.0);
    EXPECT_EQ(domain.GetMax().x, 2.0);
    EXPECT_EQ(domain.GetMin().y, 1.0);
    EXPECT_EQ(domain.GetMax().y, 3.0);
    point cells[3][3];
    point* rows[3] = {cells[0], cells[1], cells[2]};
    // Inside, on knot lines from either side, at the corners.
    for (double u : {0.0, 0.25, 0.4, 1.3, 2.0}) {
        for (double v : {1.0, 1.5, 2.2, 3.0}) {
            for (int below : {0, 1}) {
                ASSERT_EQ(N_surder(record, u, v, below ? 1 : 2, below ? 1 : 2, 0, 2, 2, rows),
                          NLIB_OK);
                IwVector3d out[9];
                ASSERT_EQ(s->Evaluate(IwVector2d(u, v), 2, 2, below, below, 0, out), IW_SUCCESS);
                for (int i = 0; i <= 2; ++i)
                    for (int j = 0; j <= 2; ++j) {
                        const point& e = cells[i][j];
                        ExpectNear(out[i * 3 + j], IwVector3d(e.x, e.y, e.z),
                                   1e-12 * (1 + std::hypot(e.x, e.y, e.z)));
                    }
            }
        }
    }
    // Mixed derivatives left out: their places are not written.
    IwVector3d out[4] = {{}, {}, {}, {7, 7, 7}};
    ASSERT_EQ(s->Evaluate(IwVector2d(0.5, 2), 1, 1, 0, 0, 1, out), IW_SUCCESS);
    ExpectNear(out[3], IwVector3d(7, 7, 7), 0.0);
}

TEST_F(BSplineSurfaceTest, LowerOrderAsksGiveTheFullEvaluationsCellsBitForBit) {
    // Leaving out the mixed cells, or those above total order two, computes the others as the
    // full evaluation does; the point alone is the point of every evaluation with derivatives
    // (the point searches test a trial's point before asking for its derivatives).
    const SurfacePtr s = Wavy();
    auto same = [](const IwVector3d& a, const IwVector3d& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    };
    for (double u : {0.0, 0.25, 0.4, 1.3, 2.0}) {
        for (double v : {1.0, 1.5, 2.2, 3.0}) {
            const IwVector2d uv(u, v);
            IwVector3d full[9];
            ASSERT_EQ(s->Evaluate(uv, 2, 2, 0, 0, 0, full), IW_SUCCESS);
            // At a knot, from either side.
            for (int below : {0, 1}) {
                IwVector3d sided[9];
                ASSERT_EQ(s->Evaluate(uv, 2, 2, below, below, 0, sided), IW_SUCCESS);
                IwVector3d upToTwo[9];
                ASSERT_EQ(s->EvaluateToTotalOrder(uv, 2, below, below, upToTwo), IW_SUCCESS);
                for (int cell : {0, 1, 2, 3, 4, 6})
                    EXPECT_TRUE(same(upToTwo[cell], sided[cell]))
                        << u << ", " << v << ", " << below << ": " << cell;
            }
            IwVector3d firstFull[4];
            IwVector3d firstPure[4];
            ASSERT_EQ(s->Evaluate(uv, 1, 1, 0, 0, 0, firstFull), IW_SUCCESS);
            ASSERT_EQ(s->Evaluate(uv, 1, 1, 0, 0, 1, firstPure), IW_SUCCESS);
            for (int cell : {0, 1, 2})
                EXPECT_TRUE(same(firstPure[cell], firstFull[cell])) << u << ", " << v;
            IwVector3d point;
            ASSERT_EQ(s->EvaluatePoint(uv, point), IW_SUCCESS);
            EXPECT_TRUE(same(point, full[0]) && same(point, firstFull[0])) << u << ", " << v;
        }
    }
    // Each ask counts as one evaluation of the surface.
    IwVector3d out[9];
    nmtlib::FailCall("IwSurface::Evaluate", 2, 1234);
    EXPECT_EQ(s->EvaluateToTotalOrder(IwVector2d(1, 2), 2, 0, 0, out), IW_SUCCESS);
    EXPECT_EQ(s->EvaluateToTotalOrder(IwVector2d(1, 2), 2, 0, 0, out), 1234);
    nmtlib::ClearFailures();
    EXPECT_EQ(s->EvaluateToTotalOrder(IwVector2d(5, 2), 2, 0, 0, out), IW_ERR_GENERAL);
}

TEST_F(BSplineSurfaceTest, GridPointsAreThePointEvaluationsBitForBit) {
    // A rational surface with knots inside both directions; the grid holds its ends, knot values
    // and points between.
    const SurfacePtr s = Wavy();
    const std::vector<double> us = {0.0, 0.25, 0.4, 1.0, 1.3, 2.0};
    const std::vector<double> vs = {1.0, 1.5, 2.0, 2.2, 3.0};
    std::vector<IwVector3d> points;
    ASSERT_EQ(nmtlib::SurfaceGridPoints(*s, us, vs, points), IW_SUCCESS);
    ASSERT_EQ(points.size(), us.size() * vs.size());
    for (std::size_t i = 0; i < us.size(); ++i) {
        for (std::size_t j = 0; j < vs.size(); ++j) {
            IwVector3d expected;
            ASSERT_EQ(s->EvaluatePoint(IwVector2d(us[i], vs[j]), expected), IW_SUCCESS);
            const IwVector3d& p = points[i * vs.size() + j];
            EXPECT_TRUE(p.x == expected.x && p.y == expected.y && p.z == expected.z)
                << us[i] << ", " << vs[j];
        }
    }
    // A parameter outside the domain fails as its point would.
    EXPECT_EQ(nmtlib::SurfaceGridPoints(*s, {0.5, 5.0}, vs, points), IW_ERR_GENERAL);
    EXPECT_EQ(nmtlib::SurfaceGridPoints(*s, us, {2.0, -1.0}, points), IW_ERR_GENERAL);
    // Each point counts as one evaluation, so that a failure armed for the n-th one comes there.
    nmtlib::FailCall("IwSurface::Evaluate", 7, 1234);
    EXPECT_EQ(nmtlib::SurfaceGridPoints(*s, us, vs, points), 1234);
    nmtlib::FailCall("IwSurface::Evaluate", 2, 1234);
    EXPECT_EQ(nmtlib::SurfaceGridPoints(*s, {0.5}, vs, points), 1234);
    EXPECT_EQ(nmtlib::SurfaceGridPoints(*s, {0.5}, vs, points), IW_SUCCESS);
}

TEST_F(BSplineSurfaceTest, KnotsChangedThroughTheHandedOutRecordAreCheckedAgain) {
    SurfacePtr s = Wavy();
    IwVector3d out[4];
    ASSERT_EQ(s->Evaluate(IwVector2d(0.5, 2), 1, 1, 0, 0, 0, out), IW_SUCCESS);
    surface* own = s->GetGwNurbPointer();
    const double kept = own->knotsV[3];
    own->knotsV[3] = own->knotsV[4] + 1;
    EXPECT_EQ(s->Evaluate(IwVector2d(0.5, 2), 1, 1, 0, 0, 0, out), IW_ERR_GENERAL);
    s->GetGwNurbPointer()->knotsV[3] = kept;
    EXPECT_EQ(s->Evaluate(IwVector2d(0.5, 2), 1, 1, 0, 0, 0, out), IW_SUCCESS);
}

// The affine frame is read from the record as it is now: knots spoiled through the handed-out
// record take it away, and it comes back with them.
TEST_F(BSplineSurfaceTest, AnAffinePatchGivesItsFrameWhileItsRecordIsSound) {
    const SurfacePtr s = Bilinear(IwVector3d(1, 2, 3), IwVector3d(1, 5, 3), IwVector3d(5, 2, 4),
                                  IwVector3d(5, 5, 4));
    ASSERT_NE(s, nullptr);
    IwVector3d origin;
    IwVector3d uStep;
    IwVector3d vStep;
    ASSERT_TRUE(s->GetAffineFrame(origin, uStep, vStep));
    ExpectNear(origin, IwVector3d(1, 2, 3), 0.0);
    ExpectNear(uStep, IwVector3d(4, 0, 1), 0.0);
    ExpectNear(vStep, IwVector3d(0, 3, 0), 0.0);
    surface* own = s->GetGwNurbPointer();
    const double kept = own->knotsU[1];
    own->knotsU[1] = own->knotsU[2] + 1;
    EXPECT_FALSE(s->GetAffineFrame(origin, uStep, vStep));
    s->GetGwNurbPointer()->knotsU[1] = kept;
    EXPECT_TRUE(s->GetAffineFrame(origin, uStep, vStep));
    // A twisted corner is no parallelogram.
    s->GetGwNurbPointer()->net[1][1].z += 1e-3;
    EXPECT_FALSE(s->GetAffineFrame(origin, uStep, vStep));
}

// Closedness is read once for the record as it is: every way of changing the record, and every
// other domain, gets a fresh answer.
TEST_F(BSplineSurfaceTest, ClosednessFollowsTheRecordsChanges) {
    SurfacePtr s = Cylinder(2, 3);
    const IwExtent2d whole = s->GetNaturalUVDomain();
    const IwExtent2d half(IwVector2d(0, 0), IwVector2d(0.5, 1));
    double period = 0.0;
    EXPECT_EQ(s->IsClosed(whole, IW_SP_U, &period), 1);
    EXPECT_DOUBLE_EQ(period, 1.0);
    EXPECT_EQ(s->IsClosed(half, IW_SP_U, nullptr), 0);
    EXPECT_EQ(s->IsClosed(whole, IW_SP_U, &period), 1);

    // The seam's last control point moved in place through the handed-out record opens it.
    surface* own = s->GetGwNurbPointer();
    hpoint& last = own->net[own->maxPointU][0];
    const hpoint kept = last;
    last.x += 0.5 * last.w;
    EXPECT_EQ(s->IsClosed(whole, IW_SP_U, nullptr), 0);
    s->GetGwNurbPointer()->net[own->maxPointU][0] = kept;
    EXPECT_EQ(s->IsClosed(whole, IW_SP_U, nullptr), 1);
    // Moved at the other end of the seam by a hair: the sides still meet at the first corner.
    hpoint& top = s->GetGwNurbPointer()->net[own->maxPointU][own->maxPointV];
    const hpoint keptTop = top;
    top.x += 1e-6 * top.w;
    EXPECT_EQ(s->IsClosed(whole, IW_SP_U, nullptr), 0);
    s->GetGwNurbPointer()->net[own->maxPointU][own->maxPointV] = keptTop;
    EXPECT_EQ(s->IsClosed(whole, IW_SP_U, nullptr), 1);

    // u and v exchanged: closed along v now.
    ASSERT_EQ(s->SwapUV(), IW_SUCCESS);
    const IwExtent2d swapped = s->GetNaturalUVDomain();
    EXPECT_EQ(s->IsClosed(swapped, IW_SP_U, nullptr), 0);
    EXPECT_EQ(s->IsClosed(swapped, IW_SP_V, nullptr), 1);
    ASSERT_EQ(s->TrimWithDomain(IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 0.5))), IW_SUCCESS);
    EXPECT_EQ(s->IsClosed(s->GetNaturalUVDomain(), IW_SP_V, nullptr), 0);
}

// Continuity too is read once for the record as it is, and read again once it changes; a fault
// injected into the call is answered even when the answer is known.
TEST_F(BSplineSurfaceTest, ContinuityFollowsTheRecordsChanges) {
    SurfacePtr tube = Make(1, 1, SquareTubeNet(), {0, 0, 1, 2, 3, 4, 4}, {0, 0, 1, 1});
    const auto continuity = [&](IwSurfParamType direction) {
        IwContinuityType found = IW_CONT_BROKEN;
        EXPECT_EQ(tube->CalculateContinuities(direction, found), IW_SUCCESS);
        return found;
    };
    EXPECT_EQ(continuity(IW_SP_U), IW_CONT_C0);
    EXPECT_EQ(continuity(IW_SP_U), IW_CONT_C0);

    // The corners straightened in place through the handed-out record: a straight strip.
    surface* own = tube->GetGwNurbPointer();
    const Net kept = SquareTubeNet();
    for (long i = 0; i <= own->maxPointU; ++i)
        for (long j = 0; j <= own->maxPointV; ++j)
            own->net[i][j] = weighted(double(i), double(i), double(j), 1);
    EXPECT_EQ(continuity(IW_SP_U), IW_CONT_C2);
    for (long i = 0; i <= own->maxPointU; ++i)
        for (long j = 0; j <= own->maxPointV; ++j)
            tube->GetGwNurbPointer()->net[i][j] = kept[i][j];
    EXPECT_EQ(continuity(IW_SP_U), IW_CONT_C0);

    ASSERT_EQ(tube->SwapUV(), IW_SUCCESS);
    EXPECT_EQ(continuity(IW_SP_U), IW_CONT_C2);
    EXPECT_EQ(continuity(IW_SP_V), IW_CONT_C0);

    nmtlib::FailCall("IwSurface::CalculateContinuities", 1, 2203);
    IwContinuityType found = IW_CONT_BROKEN;
    EXPECT_EQ(tube->CalculateContinuities(IW_SP_V, found), 2203);
    EXPECT_EQ(continuity(IW_SP_V), IW_CONT_C0);
}

// Poles too are read once for the record, point and tolerance as they are.
TEST_F(BSplineSurfaceTest, PolesFollowTheRecordsChanges) {
    SurfacePtr sphere = Sphere(2);
    IwSurfParamType direction = IW_SP_U;
    EXPECT_TRUE(sphere->IsSingularity(IwVector2d(0.3, 0.0), 1e-9, direction));
    EXPECT_EQ(direction, IW_SP_V);
    // The middle line is no pole, except for a tolerance longer than it.
    EXPECT_FALSE(sphere->IsSingularity(IwVector2d(0.3, 0.5), 1e-9, direction));
    EXPECT_TRUE(sphere->IsSingularity(IwVector2d(0.3, 0.5), 100.0, direction));
    EXPECT_FALSE(sphere->IsSingularity(IwVector2d(0.3, 0.5), 1e-9, direction));

    // The pole's control points spread apart in place through the handed-out record.
    surface* own = sphere->GetGwNurbPointer();
    std::vector<hpoint> kept;
    for (long i = 0; i <= own->maxPointU; ++i) {
        kept.push_back(own->net[i][0]);
        own->net[i][0].x += 0.1 * i * own->net[i][0].w;
    }
    EXPECT_FALSE(sphere->IsSingularity(IwVector2d(0.3, 0.0), 1e-9, direction));
    for (long i = 0; i <= own->maxPointU; ++i)
        sphere->GetGwNurbPointer()->net[i][0] = kept[i];
    direction = IW_SP_U;
    EXPECT_TRUE(sphere->IsSingularity(IwVector2d(0.3, 0.0), 1e-9, direction));
    EXPECT_EQ(direction, IW_SP_V);
}

// The chords at the middles of the domain's sides are measured between the points of a grid of
// the sides' ends and middles, evaluated once: the answers are those of the general test on the
// same geometry (the surface seen only through evaluation), at the sides, corners and inside,
// for a tolerance below, between and above the lines' lengths, and at the plane's shorter side.
TEST_F(BSplineSurfaceTest, PolesAskedAtTheSidesAgreeWithTheGeneralTest) {
    const SurfacePtr plane = Bilinear(IwVector3d(0, 0, 0), IwVector3d(0, 2, 0), IwVector3d(3, 0, 0),
                                      IwVector3d(3, 2, 0));
    ASSERT_NE(plane, nullptr);
    // A triangle: its side u = 0 collapsed to one corner.
    const SurfacePtr triangle = Bilinear(IwVector3d(1, 1, 1), IwVector3d(1, 1, 1),
                                         IwVector3d(3, 0, 0), IwVector3d(3, 2, 0));
    ASSERT_NE(triangle, nullptr);
    const SurfacePtr sphere = Sphere(2);
    const SurfacePtr cylinder = Cylinder(2, 3);
    const SurfacePtr wavy = Wavy();
    const IwBSplineSurface* surfaces[] = {plane.get(), triangle.get(), sphere.get(), cylinder.get(),
                                          wavy.get()};
    for (std::size_t i = 0; i < std::size(surfaces); ++i) {
        const IwBSplineSurface* surface = surfaces[i];
        const kittest::Opaque general(*surface);
        const IwExtent2d domain = surface->GetNaturalUVDomain();
        for (const double tolerance : {1e-9, 1.0, 2.0, 2.5, 100.0}) {
            for (const auto& [fu, fv] : std::vector<std::pair<double, double>>{
                     {0, 0.5}, {1, 0.5}, {0.5, 0}, {0.5, 1}, {0, 0}, {1, 1}, {0.3, 0.5}}) {
                const IwVector2d uv = domain.ClampPoint2d(domain.Evaluate(fu, fv));
                SCOPED_TRACE(::testing::Message() << "surface " << i << " at " << fu << ", " << fv
                                                  << " within " << tolerance);
                IwSurfParamType found = IW_SP_U;
                IwSurfParamType expected = IW_SP_U;
                const bool singular = surface->IsSingularity(uv, tolerance, found);
                ASSERT_EQ(singular, general.IsSingularity(uv, tolerance, expected));
                if (singular) {
                    EXPECT_EQ(found, expected);
                }
            }
        }
    }
    // The triangle's collapsed side is found where it is, and asked of the four sides the plane
    // is seen to have no pole without a point evaluated one by one.
    IwSurfParamType direction = IW_SP_V;
    EXPECT_TRUE(triangle->IsSingularity(IwVector2d(0, 0.5), 1e-9, direction));
    EXPECT_EQ(direction, IW_SP_U);
    const kittest::Counting counted(*plane);
    for (const auto& uv :
         {IwVector2d(0, 0.5), IwVector2d(1, 0.5), IwVector2d(0.5, 0), IwVector2d(0.5, 1)})
        EXPECT_FALSE(counted.IsSingularity(uv, 1e-6, direction));
    EXPECT_EQ(counted.evaluations, 0);
}

TEST_F(BSplineSurfaceTest, CanonicalDataComeUMajorWithWeightsAndKnotsApart) {
    SurfacePtr s = Wavy();
    unsigned long p = 0, q = 0;
    IwTA<IwVector3d> points;
    IwTA<double> us, vs, weights;
    IwTA<unsigned long> uCounts, vCounts;
    ASSERT_EQ(s->GetCanonical(p, q, points, us, uCounts, vs, vCounts, &weights), IW_SUCCESS);
    EXPECT_EQ(p, 3u);
    EXPECT_EQ(q, 2u);
    ASSERT_EQ(points.GetSize(), 20u); // 5 along u by 4 along v
    ASSERT_EQ(weights.GetSize(), 20u);
    // Point (i, j) = (i, j, sin(i + 2 j)) with weight 1 + 0.25 ((i + j) mod 3).
    ExpectNear(points[2 * 4 + 3], IwVector3d(2, 3, std::sin(8.0)), 1e-15);
    EXPECT_EQ(weights[2 * 4 + 3], 1.5);
    const double uValues[3] = {0, 0.4, 2};
    const unsigned long uMultiplicities[3] = {4, 1, 4};
    ASSERT_EQ(us.GetSize(), 3u);
    for (unsigned long i = 0; i < 3; ++i) {
        EXPECT_EQ(us[i], uValues[i]);
        EXPECT_EQ(uCounts[i], uMultiplicities[i]);
    }
    ASSERT_EQ(vs.GetSize(), 3u);
    EXPECT_EQ(vs[1], 1.5);
    EXPECT_EQ(vCounts[0], 3u);

    SurfacePtr flat = Flat();
    ASSERT_EQ(flat->GetCanonical(p, q, points, us, uCounts, vs, vCounts, &weights), IW_SUCCESS);
    EXPECT_TRUE(weights.IsEmpty());
}

TEST_F(BSplineSurfaceTest, IsoCurvesAgreeWithTheSurface) {
    std::vector<SurfacePtr> surfaces;
    surfaces.push_back(Wavy());
    surfaces.push_back(Sphere(2));
    for (const SurfacePtr& s : surfaces) {
        const IwExtent2d domain = s->GetNaturalUVDomain();
        for (IwSurfParamType type : {IW_SP_U, IW_SP_V}) {
            const IwExtent1d fixed =
                type == IW_SP_U ? domain.GetUInterval() : domain.GetVInterval();
            for (double f : {0.0, 0.2, 0.5, 1.0}) {
                const double value = fixed.Evaluate(f);
                IwBSplineCurve* iso = nullptr;
                ASSERT_EQ(s->CreateIsoParametricCurve(m_context, type, value, 1e-3, iso),
                          IW_SUCCESS);
                CurvePtr owned(iso);
                const IwExtent1d running = iso->GetNaturalInterval();
                const IwExtent1d expected =
                    type == IW_SP_U ? domain.GetVInterval() : domain.GetUInterval();
                EXPECT_EQ(running.GetMin(), expected.GetMin());
                EXPECT_EQ(running.GetMax(), expected.GetMax());
                for (int i = 0; i <= 10; ++i) {
                    const double t = running.Evaluate(i / 10.0);
                    const IwVector3d onSurface =
                        type == IW_SP_U ? At(*s, value, t) : At(*s, t, value);
                    ExpectNear(At(*iso, t), onSurface, 1e-12 * (1 + onSurface.Length()));
                }
            }
        }
        IwBSplineCurve* outside = nullptr;
        EXPECT_EQ(
            s->CreateIsoParametricCurve(m_context, IW_SP_U, domain.GetMax().x + 1, 1e-3, outside),
            IW_ERR_GENERAL);
        EXPECT_EQ(outside, nullptr);
    }
}

TEST_F(BSplineSurfaceTest, AffinePlanesCloseOnlyAcrossSidesThatMeet) {
    // A plane's sides across a domain are that domain's share of its own sides apart: closed
    // where that share is within rounding (a sliver, a sliver of the domain), open elsewhere.
    const auto plane = [&](double uSide, double vSide) {
        Net net;
        for (int i = 0; i < 2; ++i)
            net.push_back(
                {weighted(1 + uSide * i, -2, 10, 1), weighted(1 + uSide * i, vSide - 2, 10, 1)});
        return Make(1, 1, net, {0, 0, 4, 4}, {-1, -1, 1, 1});
    };
    SurfacePtr wide = plane(3, 2);
    SurfacePtr sliver = plane(1e-11, 2);
    struct Case {
        const char* what;
        const IwBSplineSurface& surface;
        IwExtent2d domain;
        int closedU, closedV;
    } cases[] = {
        {"whole plane", *wide, IwExtent2d(IwVector2d(0, -1), IwVector2d(4, 1)), 0, 0},
        {"part of the plane", *wide, IwExtent2d(IwVector2d(1, -0.5), IwVector2d(2, 0)), 0, 0},
        {"sliver of the plane's domain", *wide,
         IwExtent2d(IwVector2d(1, -1), IwVector2d(1 + 1e-12, 1)), 1, 0},
        {"sliver plane", *sliver, IwExtent2d(IwVector2d(0, -1), IwVector2d(4, 1)), 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.surface.IsClosed(k.domain, IW_SP_U, nullptr), k.closedU);
        EXPECT_EQ(k.surface.IsClosed(k.domain, IW_SP_V, nullptr), k.closedV);
    }
}

TEST_F(BSplineSurfaceTest, ClosednessPolesAndContinuity) {
    SurfacePtr sphere = Sphere(2);
    SurfacePtr cylinder = Cylinder(2, 3);
    SurfacePtr tube = Make(1, 1, SquareTubeNet(), {0, 0, 1, 2, 3, 4, 4}, {0, 0, 1, 1});
    SurfacePtr wavy = Wavy();
    struct Case {
        const char* what;
        const IwBSplineSurface& surface;
        int closedU, closedV;
        IwContinuityType continuityU;
    } cases[] = {
        {"sphere", *sphere, 1, 0, IW_CONT_C1},
        {"cylinder", *cylinder, 1, 0, IW_CONT_C1},
        {"square tube", *tube, 2, 0, IW_CONT_C0},
        {"wavy", *wavy, 0, 0, IW_CONT_C2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const IwExtent2d domain = k.surface.GetNaturalUVDomain();
        EXPECT_EQ(k.surface.IsClosed(domain, IW_SP_U, nullptr), k.closedU);
        EXPECT_EQ(k.surface.IsClosed(domain, IW_SP_V, nullptr), k.closedV);
        IwContinuityType continuity = IW_CONT_C2;
        ASSERT_EQ(k.surface.CalculateContinuities(IW_SP_U, continuity), IW_SUCCESS);
        EXPECT_EQ(continuity, k.continuityU);
        EXPECT_TRUE(k.surface.PassesValidityCheck(1));
    }
    // The sphere's boundaries v = 0 and v = 1 collapse to its poles; its middle does not.
    IwSurfParamType direction = IW_SP_U;
    EXPECT_TRUE(sphere->IsSingularity(IwVector2d(0.3, 0.0), 1e-9, direction));
    EXPECT_EQ(direction, IW_SP_V);
    EXPECT_TRUE(sphere->IsSingularity(IwVector2d(0.7, 1.0), 1e-9, direction));
    EXPECT_FALSE(sphere->IsSingularity(IwVector2d(0.3, 0.5), 1e-9, direction));
    EXPECT_FALSE(cylinder->IsSingularity(IwVector2d(0.3, 0.0), 1e-9, direction));
}

TEST_F(BSplineSurfaceTest, PolesDoNotCountAsTangentBreaks) {
    // Placed away from the origin, the sphere's pole rows evaluate to rounding noise in their
    // derivatives; the lines through the poles are left out of the continuity.
    SurfacePtr sphere = Sphere(2);
    IwAxis2Placement placement;
    ASSERT_EQ(
        placement.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0.6, 0.8, 0), IwVector3d(0, 0, 1)),
        IW_SUCCESS);
    ASSERT_EQ(sphere->Transform(placement, nullptr), IW_SUCCESS);
    for (const IwSurfParamType direction : {IW_SP_U, IW_SP_V}) {
        IwContinuityType continuity = IW_CONT_BROKEN;
        ASSERT_EQ(sphere->CalculateContinuities(direction, continuity), IW_SUCCESS);
        EXPECT_GE(continuity, IW_CONT_G1) << direction;
    }
}

TEST_F(BSplineSurfaceTest, PointSolvesOnPatchesAndCylinders) {
    SurfacePtr flat = Flat();
    // Above the patch, across its knot lines: the foot at the exact distance.
    for (const IwVector2d at : {IwVector2d(0.3, 0.7), IwVector2d(1.0, 1.0), IwVector2d(2.6, 1.9)}) {
        const IwTA<IwSurfaceSolution> above =
            Solve(*flat, IwVector3d(at.x, at.y, 2.5), 1e-6, IW_SR_NEAREST);
        ASSERT_EQ(above.GetSize(), 1u);
        EXPECT_NEAR(above[0].uv.x, at.x, 1e-12);
        EXPECT_NEAR(above[0].uv.y, at.y, 1e-12);
        EXPECT_NEAR(above[0].distance, 2.5, 1e-12);
    }
    // Beyond its edge: none.
    EXPECT_EQ(Solve(*flat, IwVector3d(3.2, 1, 1), 1e-3).GetSize(), 0u);

    // On the cylinder's seam: the foot at the domain bound.
    SurfacePtr cylinder = Cylinder(2, 3);
    const IwTA<IwSurfaceSolution> seam = Solve(*cylinder, IwVector3d(2, 0, 1), 1e-6);
    ASSERT_GE(seam.GetSize(), 1u);
    for (unsigned long i = 0; i < seam.GetSize(); ++i) {
        EXPECT_NEAR(std::min(seam[i].uv.x, 1.0 - seam[i].uv.x), 0.0, 1e-12) << seam[i].uv.x;
        EXPECT_NEAR(seam[i].uv.y, 1.0 / 3, 1e-12);
        EXPECT_LE(seam[i].distance, 1e-12);
    }
    // Outside it, the nearest foot lies at the cylinder's radius.
    const IwTA<IwSurfaceSolution> outside =
        Solve(*cylinder, IwVector3d(0, 5, 2), 1e-6, IW_SR_NEAREST);
    ASSERT_EQ(outside.GetSize(), 1u);
    EXPECT_NEAR(outside[0].uv.x, 0.25, 1e-9);
    EXPECT_NEAR(outside[0].distance, 3.0, 1e-12);
}

TEST_F(BSplineSurfaceTest, PointSolvesReachThePolesOfASphere) {
    // The grid rows at v = 0 and v = 1 collapse to the poles; a point whose nearest foot is a
    // pole finds it, and one that falls away from a pole finds its foot on the next ring.
    SurfacePtr sphere = Sphere(2);
    const IwVector3d south = At(*sphere, 0.3, 0.0);
    const IwVector3d north = At(*sphere, 0.3, 1.0);
    const IwVector3d axis = (north - south) * 0.5;
    const IwVector3d centre = south + axis;
    for (const IwVector3d& pole : {south, north}) {
        const IwVector3d above = pole + (pole - centre) * 0.25;
        const IwTA<IwSurfaceSolution> feet = Solve(*sphere, above, 1e-6, IW_SR_NEAREST);
        ASSERT_EQ(feet.GetSize(), 1u);
        EXPECT_NEAR(feet[0].distance, 0.5, 1e-9);
        EXPECT_NEAR(At(*sphere, feet[0].uv.x, feet[0].uv.y).DistanceBetween(pole), 0.0, 1e-9);
    }
    // Off the axis near the north pole, outside the sphere: the foot lies on the ray from the
    // centre, at the radius.
    const IwVector3d side = At(*sphere, 0.3, 0.5) - centre;
    const IwVector3d target = centre + axis * 1.4 + side * 0.15;
    const IwTA<IwSurfaceSolution> feet = Solve(*sphere, target, 1e-6, IW_SR_NEAREST);
    ASSERT_EQ(feet.GetSize(), 1u);
    const IwVector3d ray = target - centre;
    EXPECT_NEAR(feet[0].distance, ray.Length() - 2.0, 1e-9);
    const IwVector3d foot = At(*sphere, feet[0].uv.x, feet[0].uv.y);
    EXPECT_NEAR(foot.DistanceBetween(centre + ray * (2.0 / ray.Length())), 0.0, 1e-8);
}

// A skewed parallelogram (x = 4u + v, y = 2v): one foot per point, kept on the patch; a foot
// beyond a side counts only within the tolerance.
TEST_F(BSplineSurfaceTest, PointSolvesOnParallelograms) {
    const Net net = {{weighted(0, 0, 0, 1), weighted(1, 2, 0, 1)},
                     {weighted(4, 0, 0, 1), weighted(5, 2, 0, 1)}};
    SurfacePtr patch = Make(1, 1, net, {0, 0, 1, 1}, {0, 0, 1, 1});
    const struct {
        IwVector3d point;
        double tolerance;
        bool found;
        IwVector2d uv;
        double distance;
    } cases[] = {
        {{1.5, 1, 3}, 1e-6, true, {0.25, 0.5}, 3},      // above the inside
        {{2, -1e-4, 0}, 1e-3, true, {0.5, 0}, 1e-4},    // beyond a side, within tolerance
        {{2, -1e-4, 0}, 1e-5, false, {}, 0},            // beyond a side, farther
        {{-0.5, -0.5, 0}, 1e-3, false, {}, 0},          // beyond a corner
        {{5.0 + 1e-4, 2, 0}, 1e-3, true, {1, 1}, 1e-4}, // just beyond a corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << ", " << c.point.z);
        const IwTA<IwSurfaceSolution> feet = Solve(*patch, c.point, c.tolerance);
        ASSERT_EQ(feet.GetSize(), c.found ? 1u : 0u);
        if (!c.found)
            continue;
        EXPECT_NEAR(feet[0].uv.x, c.uv.x, 1e-12);
        EXPECT_NEAR(feet[0].uv.y, c.uv.y, 1e-12);
        EXPECT_NEAR(feet[0].distance, c.distance, 1e-12);
    }
}

// The domain is read once for the record as it is, and read again once it changes.
TEST_F(BSplineSurfaceTest, DomainFollowsTheRecordsChanges) {
    SurfacePtr s = Wavy();
    EXPECT_EQ(s->GetNaturalUVDomain().GetMin(), IwVector2d(0, 1));
    const IwExtent2d part(IwVector2d(0.2, 1.2), IwVector2d(1.7, 2.9));
    ASSERT_EQ(s->TrimWithDomain(part), IW_SUCCESS);
    EXPECT_EQ(s->GetNaturalUVDomain().GetMin(), part.GetMin());
    EXPECT_EQ(s->GetNaturalUVDomain().GetMax(), part.GetMax());
    ASSERT_EQ(s->SwapUV(), IW_SUCCESS);
    EXPECT_EQ(s->GetNaturalUVDomain().GetMin(), IwVector2d(1.2, 0.2));
    // Knots shifted in place through the handed-out record.
    surface* own = s->GetGwNurbPointer();
    for (long i = 0; i <= own->maxKnotU; ++i)
        own->knotsU[i] += 10;
    EXPECT_EQ(s->GetNaturalUVDomain().GetMin(), IwVector2d(part.GetMin().y + 10, 0.2));
}

TEST_F(BSplineSurfaceTest, TrimsSwapsAndPlacementsKeepTheShape) {
    const SurfacePtr reference = Wavy();
    SurfacePtr trimmed = Wavy();
    const IwExtent2d part(IwVector2d(0.2, 1.2), IwVector2d(1.7, 2.9));
    ASSERT_EQ(trimmed->TrimWithDomain(part), IW_SUCCESS);
    const IwExtent2d domain = trimmed->GetNaturalUVDomain();
    EXPECT_EQ(domain.GetMin().x, 0.2);
    EXPECT_EQ(domain.GetMax().y, 2.9);
    SurfacePtr swapped = Wavy();
    ASSERT_EQ(swapped->SwapUV(), IW_SUCCESS);
    EXPECT_EQ(swapped->GetDegree(IW_SP_U), 2u);
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const IwVector2d uv = part.Evaluate(i / 8.0, j / 8.0);
            const IwVector3d expected = At(*reference, uv.x, uv.y);
            ExpectNear(At(*trimmed, uv.x, uv.y), expected, 1e-12 * (1 + expected.Length()));
            ExpectNear(At(*swapped, uv.y, uv.x), expected, 1e-12 * (1 + expected.Length()));
        }
    // Carried by a placement after a scaling, every point follows.
    SurfacePtr moved = Wavy();
    IwAxis2Placement placement;
    ASSERT_EQ(
        placement.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 1, 0), IwVector3d(-1, 0, 1)),
        IW_SUCCESS);
    const IwVector3d scale(2, 1, 0.5);
    ASSERT_EQ(moved->Transform(placement, &scale), IW_SUCCESS);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            const IwVector2d uv = reference->GetNaturalUVDomain().Evaluate(i / 4.0, j / 4.0);
            const IwVector3d p = At(*reference, uv.x, uv.y);
            IwVector3d expected;
            placement.TransformPoint(IwVector3d(2 * p.x, p.y, 0.5 * p.z), expected);
            ExpectNear(At(*moved, uv.x, uv.y), expected, 1e-12 * (1 + expected.Length()));
        }
    // A copy in another context is the same surface.
    IwSurface* copy = nullptr;
    IwContext other(1000, 200, 200, 200);
    ASSERT_EQ(trimmed->Copy(other, copy), IW_SUCCESS);
    ExpectNear(At(*copy, 1, 2), At(*trimmed, 1, 2), 0.0);
    EXPECT_TRUE(copy->IsKindOf(IW_BSPLINE_SURFACE_TYPE));
}

TEST_F(BSplineSurfaceTest, BadSurfacesAndArgumentsGiveAStatus) {
    // Malformed records give an empty surface.
    const struct Fault {
        const char* what;
        std::function<void(surface&)> spoil;
    } faults[] = {
        {"decreasing knots", [](surface& s) { s.knotsU[4] = 0.1, s.knotsU[5] = 0.05; }},
        {"degree above the net", [](surface& s) { s.degreeV = 7; }},
        {"no net", [](surface& s) { s.net = nullptr; }},
        {"empty", [](surface& s) { U_inisur(&s); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        surface* record = nlib_test::makeWavySurface(m_ws());
        fault.spoil(*record);
        SurfacePtr s(new (m_context) IwBSplineSurface(record));
        IwVector3d out[4];
        IwTA<double> knots;
        IwBSplineCurve* iso = nullptr;
        EXPECT_TRUE(s->GetNaturalUVDomain().IsEmpty());
        EXPECT_EQ(s->Evaluate(IwVector2d(0.5, 2), 1, 1, 0, 0, 0, out), IW_ERR_GENERAL);
        EXPECT_EQ(s->GetKnots(IW_SP_U, knots, nullptr), IW_ERR_GENERAL);
        EXPECT_EQ(s->CreateIsoParametricCurve(m_context, IW_SP_U, 0.5, 1e-3, iso), IW_ERR_GENERAL);
        EXPECT_EQ(s->TrimWithDomain(IwExtent2d(IwVector2d(0, 1), IwVector2d(1, 2))),
                  IW_ERR_GENERAL);
        EXPECT_EQ(s->SwapUV(), IW_ERR_GENERAL);
        EXPECT_FALSE(s->PassesValidityCheck(1));
    }
    // A weight that is not positive makes an invalid surface; so does an unknown check type.
    surface* record = nlib_test::makeWavySurface(m_ws());
    record->net[1][1].w = -0.5;
    EXPECT_FALSE(SurfacePtr(new (m_context) IwBSplineSurface(record))->PassesValidityCheck(1));
    SurfacePtr s = Wavy();
    EXPECT_FALSE(s->PassesValidityCheck(2));
    // Reversed and outside domains, a parameter outside.
    IwVector3d out;
    EXPECT_EQ(s->TrimWithDomain(IwExtent2d(IwVector2d(1, 1), IwVector2d(0.5, 2))), IW_ERR_GENERAL);
    EXPECT_EQ(s->TrimWithDomain(IwExtent2d(IwVector2d(0, 1), IwVector2d(5, 2))), IW_ERR_GENERAL);
    EXPECT_EQ(s->TrimWithDomain(IwExtent2d()), IW_ERR_GENERAL);
    EXPECT_EQ(s->Evaluate(IwVector2d(2.5, 2), 0, 0, 0, 0, 0, &out), IW_ERR_GENERAL);
    EXPECT_EQ(s->Evaluate(IwVector2d(1, 2), 0, 0, 0, 0, 0, nullptr), IW_ERR_GENERAL);
    // A refused allocation and an injected status leave the surface as it was.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(s->SwapUV(), IW_ERR_OUT_OF_MEMORY);
    nmtlib::FailCall("IwSurface::TrimWithDomain", 1, 2202);
    EXPECT_EQ(s->TrimWithDomain(IwExtent2d(IwVector2d(0, 1), IwVector2d(1, 2))), 2202);
    EXPECT_EQ(s->GetDegree(IW_SP_U), 3u);
    EXPECT_EQ(s->GetNaturalUVDomain().GetMax().x, 2.0);
}
