// Curves projected along a direction onto a surface: a piece per sheet the projection lines
// meet, each on the surface above the curve and running with it, cut where the lines leave the
// surface.

#include "bspline_test.h"
#include "kit_test.h"
#include "test_geometry.h"

#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"

#include <cmath>

namespace {

using bsplinetest::ExpectNear;

// Projects straight test curves vertically onto a tube or a flat square and checks the status, the
// number of curves returned, their parameter intervals and their positions. The fixture's helper
// runs each successful projection over the surface's whole domain and collects the results in one
// shared list. A second helper then samples that list against the source curve and a function
// measuring distance from the surface. The list carries over between projections, so a test that
// projects repeatedly has to empty it itself.
constexpr double kProjectionTolerance = 1e-4;
const IwVector3d kUp(0, 0, 1);

// The tube (v, cos u, 0.5 + sin u) along x: a vertical line over |y| < 1 meets it twice.
kittest::FunctionSurface Tube() {
    return kittest::FunctionSurface(
        IwExtent2d(IwVector2d(0, 0), IwVector2d(2 * std::numbers::pi, 4)),
        [](double u, double v, unsigned long i, unsigned long j, bool) {
            // With no v derivative, the ring's i-th u derivative is the answer. The offsets v and
            // 0.5 are constant in u, so they count only at i == 0.
            if (j == 0) {
                const IwVector3d ring = kittest::TurnedCosSin(u, i);
                return IwVector3d(i == 0 ? v : 0.0, ring.x, ring.y + (i == 0 ? 0.5 : 0.0));
            }
            // Position is linear in v, so the first v derivative is the unit x vector, and mixed
            // or higher ones vanish.
            return i == 0 && j == 1 ? IwVector3d(1, 0, 0) : IwVector3d();
        });
}

class SurfaceProjectionTest : public KitTest {
protected:
    ~SurfaceProjectionTest() override {
        // The fixture owns the curves in the list, so a test that deletes one must also take its
        // pointer out.
        for (unsigned long i = 0; i < pieces.GetSize(); ++i)
            delete pieces[i];
    }

    long Project(const IwSurface& surface, const IwCurve& curve) {
        return surface.CreateParallelProjectionCurves(m_context, surface.GetNaturalUVDomain(),
                                                      curve, kUp, nullptr, &kProjectionTolerance,
                                                      nullptr, pieces, nullptr);
    }

    // Every piece runs with curve: at each parameter it lies straight above the curve's point,
    // where onSurface (a distance from the surface) is within the tolerance.
    void ExpectAboveCurve(const IwCurve& curve, double (*onSurface)(const IwVector3d&)) {
        // An empty list passes without a single check, so callers assert the number of pieces
        // first.
        for (unsigned long i = 0; i < pieces.GetSize(); ++i) {
            const IwExtent1d interval = pieces[i]->GetNaturalInterval();
            for (int k = 0; k <= 20; ++k) {
                // The same t goes to both curves, so a piece must keep the source curve's
                // parameters and not start again from 0.
                const double t = interval.Evaluate(k / 20.0);
                IwVector3d above;
                IwVector3d below;
                ASSERT_EQ(pieces[i]->EvaluatePoint(t, above), IW_SUCCESS);
                ASSERT_EQ(curve.EvaluatePoint(t, below), IW_SUCCESS);
                // Only x and y are compared with the curve, because projecting along z is free to
                // change the height.
                EXPECT_NEAR(above.x, below.x, 2 * kProjectionTolerance)
                    << "piece " << i << " at " << t;
                EXPECT_NEAR(above.y, below.y, 2 * kProjectionTolerance)
                    << "piece " << i << " at " << t;
                EXPECT_LE(onSurface(above), 2 * kProjectionTolerance)
                    << "piece " << i << " at " << t;
            }
        }
    }

    IwTA<IwCurve*> pieces;
};

// Distance from the tube's axis (y = 0, z = 0.5) less its radius 1: (2, 0, 1.5) gives |1 - 1| = 0.
// The tube's ends in x are not considered.
double OffTube(const IwVector3d& p) {
    return std::fabs(std::hypot(p.y, p.z - 0.5) - 1.0);
}

// Measures height off the plane only; a point beyond the square's sides still gives 0.
double OffSquare(const IwVector3d& p) {
    return std::fabs(p.z);
}

// y runs from -2 to 2 while x runs from 0.5 to 3.5: the line is over the tube for t in
// [0.25, 0.75], where it gives a piece on the upper and one on the lower half.
TEST_F(SurfaceProjectionTest, ACurveOverAFoldGivesAPiecePerSheetCutWhereItLeaves) {
    const kittest::FunctionSurface tube = Tube();
    const kittest::PiecewiseLinear line({{IwVector3d(0.5, -2, 5), IwVector3d(3.5, 2, 5)}});
    ASSERT_EQ(Project(tube, line), IW_SUCCESS);
    ASSERT_EQ(pieces.GetSize(), 2u);
    int upper = 0;
    for (unsigned long i = 0; i < pieces.GetSize(); ++i) {
        const IwExtent1d interval = pieces[i]->GetNaturalInterval();
        EXPECT_NEAR(interval.GetMin(), 0.25, 1e-3);
        EXPECT_NEAR(interval.GetMax(), 0.75, 1e-3);
        IwVector3d middle;
        ASSERT_EQ(pieces[i]->EvaluatePoint(0.5, middle), IW_SUCCESS);
        // Halfway along, the line is at x = 2, y = 0, where the tube has heights 0.5 + 1 and 0.5 -
        // 1. The expected height follows the piece's own half, so the order of the pieces doesn't
        // matter.
        ExpectNear(middle, IwVector3d(2, 0, middle.z > 0.5 ? 1.5 : -0.5), 2 * kProjectionTolerance);
        upper += middle.z > 0.5;
    }
    // Two pieces on the same half would pass the check above but make this count 0 or 2.
    EXPECT_EQ(upper, 1);
    ExpectAboveCurve(line, OffTube);
}

TEST_F(SurfaceProjectionTest, PiecesFollowTheCurveAndStopAtTheDomainsSide) {
    struct Case {
        const char* name;
        IwVector3d start;
        IwVector3d end;
        // The expected ends of the piece in the line's parameter. In the second case x = 0.2 +
        // 1.6t reaches the side x = 1 at t = 0.5.
        double from;
        double to;
    };
    // The first line climbs from z = -3 to z = 2, through the square's plane, yet must give one
    // unbroken piece: the surface is met both along the direction and against it.
    const Case cases[] = {
        {"inside", IwVector3d(0.1, 0.2, -3), IwVector3d(0.8, 0.9, 2), 0.0, 1.0},
        {"leaving at x = 1", IwVector3d(0.2, 0.5, 1), IwVector3d(1.8, 0.5, 1), 0.0, 0.5},
    };
    const kittest::FunctionSurface square = kittest::UnitSquare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned long i = 0; i < pieces.GetSize(); ++i)
            delete pieces[i];
        // Deleting leaves dangling pointers in the list, which the fixture's destructor would
        // delete again.
        pieces.RemoveAll();
        const kittest::PiecewiseLinear line({{c.start, c.end}});
        ASSERT_EQ(Project(square, line), IW_SUCCESS);
        ASSERT_EQ(pieces.GetSize(), 1u);
        EXPECT_NEAR(pieces[0]->GetNaturalInterval().GetMin(), c.from, kProjectionTolerance);
        EXPECT_NEAR(pieces[0]->GetNaturalInterval().GetMax(), c.to, kProjectionTolerance);
        ExpectAboveCurve(line, OffSquare);
    }
}

TEST_F(SurfaceProjectionTest, CurvesBesideTheSurfaceGiveNoPieces) {
    // In x the line stays within the tube's length, but its y starts at 1.5, past the tube's reach
    // of 1. Missing the surface is a success with an empty list, not an error.
    const kittest::PiecewiseLinear line({{IwVector3d(0.5, 1.5, 0), IwVector3d(3.5, 3, 0)}});
    ASSERT_EQ(Project(Tube(), line), IW_SUCCESS);
    EXPECT_EQ(pieces.GetSize(), 0u);
}

TEST_F(SurfaceProjectionTest, BadArgumentsAreRefusedAndLeaveTheListAlone) {
    const kittest::FunctionSurface square = kittest::UnitSquare();
    const kittest::PiecewiseLinear line({{IwVector3d(0.1, 0.2, 0), IwVector3d(0.8, 0.9, 0)}});
    const IwExtent2d domain = square.GetNaturalUVDomain();
    const double none = 0.0;
    IwTA<IwCurve*> uv;
    // Each refused call spoils one argument: here a zero direction, then a zero tolerance, a
    // missing tolerance and a list for UV curves.
    EXPECT_EQ(square.CreateParallelProjectionCurves(m_context, domain, line, IwVector3d(), nullptr,
                                                    &kProjectionTolerance, nullptr, pieces,
                                                    nullptr),
              IW_ERR_GENERAL);
    EXPECT_EQ(square.CreateParallelProjectionCurves(m_context, domain, line, kUp, nullptr, &none,
                                                    nullptr, pieces, nullptr),
              IW_ERR_GENERAL);
    EXPECT_EQ(square.CreateParallelProjectionCurves(m_context, domain, line, kUp, nullptr, nullptr,
                                                    nullptr, pieces, nullptr),
              IW_ERR_GENERAL);
    EXPECT_EQ(square.CreateParallelProjectionCurves(m_context, domain, line, kUp, nullptr,
                                                    &kProjectionTolerance, nullptr, pieces, &uv),
              IW_ERR_GENERAL);
    // A failure inside the line intersection must come back with its own status, not as the
    // general error.
    nmtlib::FailCall("IwSurface::GlobalLineIntersect", 2, IW_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(Project(square, line), IW_ERR_OUT_OF_MEMORY);
    // Nothing empties the list between the calls, so this covers the refusals as well as the
    // forced failure.
    EXPECT_EQ(pieces.GetSize(), 0u);
}

} // namespace
