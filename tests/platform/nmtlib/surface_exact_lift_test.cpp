// Straight parameter-space curves lifted onto polynomial B-spline surfaces: the image is taken
// exactly (a polynomial piece between knot lines), not fitted.

#include "../nlib/nurbs_builders.h"
#include "bspline_test.h"
#include "kit_test.h"

#include "IwLine.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using bsplinetest::CurvePtr;
using bsplinetest::SurfacePtr;

class SurfaceExactLiftTest : public KitTest {
protected:
    // A bicubic (4 x 5 control points) over [0, 1] x [0, 1], uneven knots, a wavy height.
    SurfacePtr Wavy() {
        std::vector<std::vector<hpoint>> net;
        for (int i = 0; i < 4; ++i) {
            std::vector<hpoint> row;
            for (int j = 0; j < 5; ++j)
                row.push_back(nlib_test::weighted(i / 3.0 + 0.05 * j, j / 4.0,
                                                  std::sin(1.3 * i + 0.7 * j * j), 1));
            net.push_back(row);
        }
        return SurfacePtr(new (m_context) IwBSplineSurface(nlib_test::makeSurface(
            m_ws(), 3, 2, net, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0.3, 0.45, 1, 1, 1})));
    }

    CurvePtr Canonical(unsigned long degree, const std::vector<IwVector3d>& controls,
                       const std::vector<double>& knots,
                       const std::vector<unsigned long>& multiplicities) {
        IwTA<IwVector3d> points;
        IwTA<double> values;
        IwTA<unsigned long> counts;
        for (const IwVector3d& p : controls)
            points.Add(p);
        for (const double k : knots)
            values.Add(k);
        for (const unsigned long m : multiplicities)
            counts.Add(m);
        IwBSplineCurve* made = nullptr;
        EXPECT_EQ(IwBSplineCurve::CreateCanonical(m_context, 2, degree, points, values, counts,
                                                  nullptr, made),
                  IW_SUCCESS);
        return CurvePtr(made);
    }

    nlib_test::Workspace m_ws;
};

TEST_F(SurfaceExactLiftTest, StraightParameterCurvesLiftExactlyWithTheImagesDegree) {
    const SurfacePtr wavy = Wavy();
    const IwLine diagonal(IwVector3d(0.05, 0.1, 0), IwVector3d(0.9, 0.8, 0), IwExtent1d(0, 1), 1.0,
                          2);
    // u fixed: the image runs in v only (degree 2); v fixed: in u only (degree 3).
    const IwLine alongV(IwVector3d(0.6, 1, 0), IwVector3d(0, -1, 0), IwExtent1d(0, 2), 0.5, 2);
    const IwLine alongU(IwVector3d(0.25, 0.45, 0), IwVector3d(1, 0, 0), IwExtent1d(-1, 3), 0.25, 2);
    // A cubic running straight at even speed (its control points at the knot averages of a
    // line) over uneven knots, and a polyline with a corner at its interior knot.
    const CurvePtr evenCubic = Canonical(3,
                                         {{0, 0.2, 0},
                                          {0.4 / 3, 0.2 + 0.3 * 0.4 / 3, 0},
                                          {1.4 / 3, 0.2 + 0.3 * 1.4 / 3, 0},
                                          {0.8, 0.44, 0},
                                          {1, 0.5, 0}},
                                         {0, 0.4, 1}, {4, 1, 4});
    const CurvePtr polyline =
        Canonical(1, {{0.1, 0.9, 0}, {0.5, 0.2, 0}, {0.95, 0.95, 0}}, {0, 0.3, 1}, {2, 1, 2});
    struct Case {
        const char* name;
        const IwCurve& uvCurve;
        IwExtent1d interval;
        unsigned long degree;
    };
    const Case cases[] = {
        {"diagonal", diagonal, IwExtent1d(0, 1), 5},
        {"diagonal, part", diagonal, IwExtent1d(0.2, 0.7), 5},
        {"u fixed", alongV, IwExtent1d(0, 2), 2},
        {"v fixed on a knot line", alongU, IwExtent1d(-1, 3), 3},
        {"even cubic", *evenCubic, IwExtent1d(0, 1), 5},
        {"polyline", *polyline, IwExtent1d(0, 1), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double achieved = -1.0;
        IwBSplineCurve* made = nullptr;
        ASSERT_EQ(wavy->LiftCurve(m_context, wavy->GetNaturalUVDomain(), c.uvCurve, c.interval,
                                  1e-4, achieved, made, 1),
                  IW_SUCCESS);
        const CurvePtr lifted(made);
        EXPECT_EQ(lifted->GetDegree(), c.degree);
        EXPECT_EQ(lifted->GetNaturalInterval().GetMin(), c.interval.GetMin());
        EXPECT_EQ(lifted->GetNaturalInterval().GetMax(), c.interval.GetMax());
        // Exact: far within the tolerance asked for, wherever it is checked.
        EXPECT_GE(achieved, 0.0);
        EXPECT_LE(achieved, 1e-12);
        EXPECT_LE(bsplinetest::LargestLiftMiss(*wavy, c.uvCurve, *lifted, c.interval, 500), 1e-12);
    }
}

TEST_F(SurfaceExactLiftTest, CurvesThatOnlyLookStraightAreFittedWithinTheTolerance) {
    const SurfacePtr wavy = Wavy();
    // Straight in the parameter plane, but not at even speed: its control points crowd towards
    // the start, so its image is no polynomial of the surface's degrees.
    const CurvePtr crowded =
        Canonical(3, {{0, 0, 0}, {0.1, 0.08, 0}, {0.2, 0.16, 0}, {1, 0.8, 0}}, {0, 1}, {4, 4});
    double achieved = -1.0;
    IwBSplineCurve* made = nullptr;
    ASSERT_EQ(wavy->LiftCurve(m_context, wavy->GetNaturalUVDomain(), *crowded, IwExtent1d(0, 1),
                              1e-6, achieved, made, 1),
              IW_SUCCESS);
    const CurvePtr lifted(made);
    EXPECT_LE(achieved, 1e-6);
    EXPECT_LE(bsplinetest::LargestLiftMiss(*wavy, *crowded, *lifted, IwExtent1d(0, 1), 500), 1e-6);

    // A straight curve leaving the domain is refused as any other.
    const IwLine leaving(IwVector3d(0.5, 0.5, 0), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 2);
    IwBSplineCurve* none = nullptr;
    EXPECT_EQ(wavy->LiftCurve(m_context, wavy->GetNaturalUVDomain(), leaving, IwExtent1d(0, 1),
                              1e-6, achieved, none, 1),
              IW_ERR_GENERAL);
    EXPECT_EQ(none, nullptr);
}

} // namespace
