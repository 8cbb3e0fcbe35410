// Curved parameter-space curves lifted onto B-spline surfaces: the image is fitted by quintic
// pieces, and the fit must stay within the tolerance everywhere, not only where it was checked.

#include "../nlib/nurbs_builders.h"
#include "bspline_test.h"
#include "kit_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using bsplinetest::CurvePtr;
using bsplinetest::SurfacePtr;

class SurfaceFittedLiftTest : public KitTest {
protected:
    // A bicubic patch of 6 x 6 poles over [0, 1] x [0, 1] spanning 100 by 100, its poles lifted
    // by up to a tenth of their spacing: the layout of trimmed faces other kernels write.
    SurfacePtr Patch() {
        std::vector<std::vector<hpoint>> net;
        for (int i = 0; i < 6; ++i) {
            std::vector<hpoint> row;
            for (int j = 0; j < 6; ++j)
                row.push_back(nlib_test::weighted(20.0 * i, 20.0 * j,
                                                  2.0 * std::sin(1.7 * i + 2.3 * j * j), 1));
            net.push_back(row);
        }
        const std::vector<double> knots = {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1};
        return SurfacePtr(new (m_context) IwBSplineSurface(
            nlib_test::makeSurface(m_ws(), 3, 3, net, knots, knots)));
    }

    // The rational quadratic circle of radius r about (cx, cy) in the parameter plane.
    CurvePtr Circle(double r, double cx, double cy) {
        return CurvePtr(new (m_context)
                            IwBSplineCurve(2, nlib_test::makeCircle(m_ws(), r, cx, cy)));
    }

    // A polynomial cubic of the parameter plane through the given control points.
    CurvePtr Cubic(const std::vector<std::array<double, 2>>& controls) {
        std::vector<hpoint> points;
        for (const auto& c : controls)
            points.push_back(nlib_test::weighted(c[0], c[1], 0, 1));
        std::vector<double> knots(4, 0.0);
        for (std::size_t k = 1; k + 3 < controls.size(); ++k)
            knots.push_back(static_cast<double>(k) / static_cast<double>(controls.size() - 3));
        knots.insert(knots.end(), 4, 1.0);
        return CurvePtr(new (m_context)
                            IwBSplineCurve(2, nlib_test::makeCurve(m_ws(), 3, points, knots)));
    }

    nlib_test::Workspace m_ws;
};

// The largest jumps of the first and second derivatives across the curve's interior knots of
// multiplicity below the degree, each relative to the larger of its sizes on the two sides.
struct DerivativeJumps {
    double first = 0.0;
    double second = 0.0;
};

DerivativeJumps LargestDerivativeJumps(const IwBSplineCurve& curve) {
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    EXPECT_EQ(curve.GetKnots(knots, &multiplicities), IW_SUCCESS);
    DerivativeJumps largest;
    for (unsigned long i = 1; i + 1 < knots.GetSize(); ++i) {
        if (multiplicities[i] >= curve.GetDegree())
            continue;
        IwVector3d below[3];
        IwVector3d above[3];
        EXPECT_EQ(curve.Evaluate(knots[i], 2, 1, below), IW_SUCCESS);
        EXPECT_EQ(curve.Evaluate(knots[i], 2, 0, above), IW_SUCCESS);
        for (int k : {1, 2}) {
            const double size = std::max(below[k].Length(), above[k].Length());
            double& jump = k == 1 ? largest.first : largest.second;
            jump = std::max(jump, below[k].DistanceBetween(above[k]) / size);
        }
    }
    return largest;
}

TEST_F(SurfaceFittedLiftTest, CurvedParameterCurvesLiftWithinTheToleranceEverywhere) {
    const SurfacePtr patch = Patch();
    // Circles across both interior knot lines of either direction and within one knot span;
    // cubics swinging across the patch, one of them with a kink at its interior knot.
    const CurvePtr wide = Circle(0.35, 0.5, 0.52);
    const CurvePtr small = Circle(0.08, 0.5, 0.5);
    const CurvePtr swing = Cubic({{0.05, 0.1}, {0.9, 0.2}, {0.1, 0.5}, {0.3, 0.95}, {0.95, 0.9}});
    const CurvePtr kinked = Cubic(
        {{0.1, 0.1}, {0.3, 0.8}, {0.5, 0.2}, {0.5, 0.2}, {0.5, 0.2}, {0.9, 0.9}, {0.95, 0.1}});
    struct Case {
        const char* name;
        const IwCurve& uvCurve;
        IwExtent1d interval;
        double tolerance;
    };
    const Case cases[] = {
        {"wide circle", *wide, IwExtent1d(0, 1), 1e-6},
        {"wide circle, coarse", *wide, IwExtent1d(0, 1), 1e-3},
        {"wide circle, part", *wide, IwExtent1d(0.1, 0.6), 1e-6},
        {"small circle", *small, IwExtent1d(0, 1), 1e-6},
        {"swinging cubic", *swing, IwExtent1d(0, 1), 1e-6},
        {"kinked cubic", *kinked, IwExtent1d(0, 1), 1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double achieved = -1.0;
        IwBSplineCurve* made = nullptr;
        ASSERT_EQ(patch->LiftCurve(m_context, patch->GetNaturalUVDomain(), c.uvCurve, c.interval,
                                   c.tolerance, achieved, made, 1),
                  IW_SUCCESS);
        const CurvePtr lifted(made);
        EXPECT_EQ(lifted->GetDegree(), 5u);
        EXPECT_EQ(lifted->GetNaturalInterval().GetMin(), c.interval.GetMin());
        EXPECT_EQ(lifted->GetNaturalInterval().GetMax(), c.interval.GetMax());
        EXPECT_GE(achieved, 0.0);
        EXPECT_LE(achieved, c.tolerance);
        EXPECT_LE(bsplinetest::LargestLiftMiss(*patch, c.uvCurve, *lifted, c.interval, 4000),
                  c.tolerance);
        // Where pieces join with a knot below the degree, they join with the same first and
        // second derivatives.
        const DerivativeJumps jumps = LargestDerivativeJumps(*lifted);
        EXPECT_LE(jumps.first, 1e-9);
        EXPECT_LE(jumps.second, 1e-7);
    }
}

TEST_F(SurfaceFittedLiftTest, ShortKinkedSpansKeepTheSmallerCubicFit) {
    // A chain of six short cubic arcs meeting at corners (knots of full multiplicity), lifted at
    // a coarse tolerance: nearly every span between corners and knot lines takes one piece of
    // either degree, and a cubic piece needs fewer control points than a quintic one, so the
    // cubic fit is the one kept.
    const SurfacePtr patch = Patch();
    std::vector<hpoint> points;
    std::vector<double> knots(4, 0.0);
    for (int span = 0; span < 6; ++span) {
        const double x = 0.1 + 0.12 * span;
        const double rise = span % 2 == 0 ? 0.1 : -0.1;
        if (span == 0)
            points.push_back(nlib_test::weighted(x, 0.4, 0, 1));
        points.push_back(nlib_test::weighted(x + 0.04, 0.4 + rise, 0, 1));
        points.push_back(nlib_test::weighted(x + 0.08, 0.4 + rise, 0, 1));
        points.push_back(nlib_test::weighted(x + 0.12, 0.4, 0, 1));
        knots.insert(knots.end(), span < 5 ? 3 : 4, (span + 1) / 6.0);
    }
    const CurvePtr arcs(new (m_context)
                            IwBSplineCurve(2, nlib_test::makeCurve(m_ws(), 3, points, knots)));
    double achieved = -1.0;
    IwBSplineCurve* made = nullptr;
    ASSERT_EQ(patch->LiftCurve(m_context, patch->GetNaturalUVDomain(), *arcs, IwExtent1d(0, 1),
                               0.05, achieved, made, 1),
              IW_SUCCESS);
    const CurvePtr lifted(made);
    EXPECT_EQ(lifted->GetDegree(), 3u);
    EXPECT_LE(achieved, 0.05);
    EXPECT_LE(bsplinetest::LargestLiftMiss(*patch, *arcs, *lifted, IwExtent1d(0, 1), 4000), 0.05);
}

} // namespace
