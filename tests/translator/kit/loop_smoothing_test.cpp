/*
 * Runs DetectAndSmoothPiecewiseLinearLoop on chains of curves and checks which chains are replaced
 * by fitted curves and which are left alone. A test fills the fixture's vector, usually through
 * Pieces, and Smooth edits that vector in place and returns a status. The result is then judged by
 * the number of curves, their end points, their distance from the source polyline and the logged
 * messages. Where a chain must survive, the pointers are compared before and after. The fixture
 * owns whatever the vector holds at the end.
 */
#include "kit_shapes.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvTSLibLoopSmoothing.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <vector>

using sx::test::RecordingLogger;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr double kSmoothingTolerance = 1e-3;

// The points of a polyline; consecutive points become straight pieces.
using Polyline = std::vector<IwVector3d>;

// count points on the circle of radius about the origin in the XY plane, from angle a0 over
// sweep radians, ends included.
Polyline OnCircle(unsigned count, double radius, double a0, double sweep) {
    // Needs a count of at least 2, since the step is sweep / (count - 1): 9 points over 1 radian
    // lie 1/8 radian apart.
    Polyline points;
    for (unsigned i = 0; i < count; ++i) {
        const double a = a0 + sweep * i / (count - 1);
        points.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0);
    }
    return points;
}

class LoopSmoothingTest : public KitTest {
protected:
    // The curves are deleted here because the KitTest part of the fixture is torn down only after
    // this destructor.
    ~LoopSmoothingTest() override { Release(); }

    void Release() {
        if (curves.IsOkay() != 1000)
            return;
        for (IwBSplineCurve* curve : curves)
            delete curve;
        // Emptying the vector lets Pieces start a new chain in the same test and keeps the
        // destructor from deleting the curves twice.
        curves.clear();
    }

    // The pieces of polyline as straight curves; the first one named "rim".
    void Pieces(const Polyline& polyline) {
        // A polyline of n points gives n - 1 curves, so 30 points give 29. Nothing closes the
        // chain; a closed polyline must repeat its first point.
        for (unsigned i = 1; i < polyline.size(); ++i)
            curves.push_back(sx::test::Line(context, polyline[i - 1], polyline[i]));
        ASSERT_EQ(curves.IsOkay(), 1000);
        auto* name = new (context) CvTSLibStringAttribute(CvTSLibNameId, IW_AB_COPY);
        name->SetValue("rim");
        curves[0]->AddAttribute(name);
    }

    long Smooth() {
        return DetectAndSmoothPiecewiseLinearLoop(context, 3, logger, curves, kSmoothingTolerance);
    }

    // Copies the pointers, so comparing two results tells whether the same curve objects are still
    // there in the same order, not whether their shape changed.
    std::vector<IwBSplineCurve*> Held() {
        curves.IsOkay();
        return {curves.begin(), curves.end()};
    }

    // The largest distance from a point of polyline to the nearest of the curves.
    double LargestDeviation(const Polyline& polyline) {
        curves.IsOkay();
        double largest = 0.0;
        for (const IwVector3d& p : polyline) {
            // If no curve yields a drop point, this large value remains and fails the caller's
            // tolerance check.
            double nearest = 1e9;
            for (const IwBSplineCurve* curve : curves) {
                bool found = false;
                double t = 0.0;
                double distance = 0.0;
                EXPECT_EQ(
                    curve->DropPoint(curve->GetNaturalInterval(), p, 1e-9, found, t, distance),
                    1000);
                if (found)
                    nearest = std::fmin(nearest, distance);
            }
            largest = std::fmax(largest, nearest);
        }
        return largest;
    }

    IwVector3d Start(unsigned i) {
        IwVector3d p;
        curves[i]->EvaluatePoint(curves[i]->GetNaturalInterval().GetMin(), p);
        return p;
    }
    IwVector3d End(unsigned i) {
        IwVector3d p;
        curves[i]->EvaluatePoint(curves[i]->GetNaturalInterval().GetMax(), p);
        return p;
    }

    CvStdVector<IwBSplineCurve*> curves;
    RecordingLogger logger;
};

TEST_F(LoopSmoothingTest, AClosedPolylineOnACircleBecomesOneCurve) {
    // The sweep stops one step short of a full turn, leaving the 60 points 6 degrees apart.
    // Repeating the first point then closes the loop exactly, without rounding in the angle.
    Polyline circle = OnCircle(60, 10.0, 0.0, 2 * std::numbers::pi * 59 / 60);
    circle.push_back(circle.front());
    Pieces(circle);
    EXPECT_EQ(Smooth(), 1000);
    ASSERT_EQ(curves.IsOkay(), 1000);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_THAT(logger.calls, ElementsAre("1 Loop replaced with smooth approximation"));
    EXPECT_LT(LargestDeviation(circle), kSmoothingTolerance);
    // The ends must meet far more closely than the smoothing tolerance, or the loop would have a
    // gap.
    EXPECT_LT(Start(0).DistanceBetween(End(0)), 1e-12);
    EXPECT_EQ(curves[0]->GetDim(), 3u);
    EXPECT_NE(curves[0]->FindAttribute(CvTSLibNameId), nullptr);
}

TEST_F(LoopSmoothingTest, ShortOrCurvedChainsStayAsTheyWere) {
    struct Case {
        const char* what;
        Polyline points;
    };
    const std::vector<Case> cases = {
        {"rectangle", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 0}}},
        {"nine corners", OnCircle(9, 5.0, 0.0, 1.0)},
        {"ten corners of which two coincide",
         [] {
             Polyline p = OnCircle(9, 5.0, 0.0, 1.0);
             // The extra corner lies 0.0005 from its neighbour, half the tolerance, so ten points
             // count as only nine distinct ones.
             p.insert(p.begin() + 4, p[4] + IwVector3d(kSmoothingTolerance / 2, 0, 0));
             return p;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Release();
        Pieces(c.points);
        const std::vector<IwBSplineCurve*> before = Held();
        EXPECT_EQ(Smooth(), 1000);
        EXPECT_EQ(Held(), before);
    }
    Release();
    Pieces(OnCircle(30, 5.0, 0.0, 2.0));
    // One bent cubic is enough to keep all 29 straight pieces from being replaced.
    curves.push_back(sx::test::Spline(context, 3, {{5, 0, 0}, {6, 3, 0}, {7, -3, 0}, {8, 0, 0}}));
    const std::vector<IwBSplineCurve*> before = Held();
    EXPECT_EQ(Smooth(), 1000);
    EXPECT_EQ(Held(), before);
    // The logger is shared by all the chains above, so this covers the loop's cases too.
    EXPECT_THAT(logger.calls, IsEmpty());
}

TEST_F(LoopSmoothingTest, StraightCubicsCountAsStraightPieces) {
    Polyline arc = OnCircle(20, 5.0, 0.0, 1.5);
    for (unsigned i = 1; i < arc.size(); ++i) {
        const IwVector3d a = arc[i - 1];
        const IwVector3d b = arc[i];
        // Control points at thirds of the chord make a curve of degree 3 that is still straight,
        // so degree alone can't decide what a straight piece is.
        curves.push_back(
            sx::test::Spline(context, 3, {a, a + (b - a) * (1.0 / 3), a + (b - a) * (2.0 / 3), b}));
    }
    ASSERT_EQ(curves.IsOkay(), 1000);
    EXPECT_EQ(Smooth(), 1000);
    ASSERT_EQ(curves.IsOkay(), 1000);
    EXPECT_EQ(curves.size(), 1u);
    EXPECT_LT(LargestDeviation(arc), kSmoothingTolerance);
}

TEST_F(LoopSmoothingTest, ALongSegmentStaysStraightBetweenTheFittedRuns) {
    Polyline chain = OnCircle(20, 5.0, 0.0, 1.0);
    const Polyline rest = OnCircle(20, 5.0, 2.0, 1.0);
    // Joining the arcs adds a piece from chain[19] at 1 radian to chain[20] at 2 radians. It is
    // about 4.8 long, against about 0.26 for its neighbours.
    chain.insert(chain.end(), rest.begin(), rest.end());
    Pieces(chain);
    EXPECT_EQ(Smooth(), 1000);
    ASSERT_EQ(curves.IsOkay(), 1000);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[1]->GetDegree(), 1u);
    EXPECT_LT(Start(1).DistanceBetween(chain[19]), 1e-12);
    EXPECT_LT(End(1).DistanceBetween(chain[20]), 1e-12);
    EXPECT_LT(End(0).DistanceBetween(Start(1)), 1e-12);
    EXPECT_LT(End(1).DistanceBetween(Start(2)), 1e-12);
    EXPECT_LT(LargestDeviation(chain), kSmoothingTolerance);
}

TEST_F(LoopSmoothingTest, ASharpCornerSplitsTheFitAtTheCorner) {
    Polyline chain;
    for (unsigned i = 0; i <= 12; ++i)
        chain.emplace_back(i * 0.5, 0.1 * std::sin(i * 0.2), 0.0);
    const IwVector3d corner = chain.back();
    // Starts at 1 because the corner is already in the chain; the path turns there by nearly 90
    // degrees.
    for (unsigned i = 1; i <= 12; ++i)
        chain.push_back(corner + IwVector3d(0.1 * std::sin(i * 0.2), i * 0.5, 0.0));
    Pieces(chain);
    EXPECT_EQ(Smooth(), 1000);
    ASSERT_EQ(curves.IsOkay(), 1000);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_LT(End(0).DistanceBetween(corner), 1e-12);
    EXPECT_LT(Start(1).DistanceBetween(corner), 1e-12);
    EXPECT_LT(LargestDeviation(chain), kSmoothingTolerance);
}

TEST_F(LoopSmoothingTest, AClosedCurveIsNoStraightPiece) {
    // The ends of a full circle coincide, so they give no direction for a straight piece.
    curves.push_back(sx::test::Arc(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0),
                                   IwVector3d(0, 1, 0), 3.0, 0, 360));
    const std::vector<IwBSplineCurve*> before = Held();
    EXPECT_EQ(Smooth(), 1000);
    EXPECT_EQ(Held(), before);
}

TEST_F(LoopSmoothingTest, BadChainsGiveAStatusAndStay) {
    Pieces(OnCircle(30, 5.0, 0.0, 2.0));
    curves.push_back(nullptr);
    const std::vector<IwBSplineCurve*> before = Held();
    EXPECT_EQ(Smooth(), 1001);
    EXPECT_EQ(Held(), before);
    // The null must go before the next steps, which need a valid chain of 29 pieces.
    curves.pop_back();

    nmtlib::FailCall("IwBSplineCurve::GetPolygon", 1, 1001);
    EXPECT_EQ(Smooth(), 1001);
    EXPECT_EQ(Held().size(), 29u);

    // This step comes last because it uses up the chain: the logger's status is returned after the
    // fitted curve has taken its place.
    logger.FailCall(1, 2010);
    EXPECT_EQ(Smooth(), 2010);
    EXPECT_EQ(Held().size(), 1u);
}

TEST_F(LoopSmoothingTest, RunningOutOfMemoryKeepsOneWholeChain) {
    const Polyline arc = OnCircle(30, 5.0, 0.0, 2.0);
    // Fails the first allocation, then the second and so on, until a run finishes before reaching
    // allocation n.
    for (unsigned n = 1;; ++n) {
        Release();
        Pieces(arc);
        const std::vector<IwBSplineCurve*> before = Held();
        // Armed only after the chain and its snapshot exist, so their own allocations are not
        // counted.
        sx::test::AllocationFailure::FailNth(n);
        const long status = Smooth();
        const bool fired = sx::test::AllocationFailure::Fired();
        // Disarmed before the checks, since Held allocates as well.
        sx::test::AllocationFailure::Disarm();
        if (!fired) {
            EXPECT_EQ(Held().size(), 1u);
            break;
        }
        EXPECT_TRUE(status == 1000 || status == 1002) << "allocation " << n;
        // Only the message can fail once the fitted curve has taken the chain's place.
        EXPECT_TRUE(Held() == before || (status == 1002 && Held().size() == 1u))
            << "allocation " << n;
    }
}

} // namespace
