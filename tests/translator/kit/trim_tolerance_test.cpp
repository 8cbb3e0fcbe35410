// Tolerance measures and adjustments: the B-rep tolerance follows its edges within limits, edge
// tolerances follow how far the edges lie off their faces, and UV curves that shrink to nothing
// on their surface are found.

#include "CvTSLibTrimmingTools.h"
#include "kit_shapes.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "IwAxis2Placement.h"
#include "IwEdge.h"
#include "IwVertex.h"

#include <cmath>
#include <limits>

namespace {

using sx::test::Owned;
using sx::test::Tools;

IwTA<IwEdge*> EdgesOf(const IwBrep& brep) {
    IwTA<IwEdge*> edges;
    brep.GetEdges(edges);
    return edges;
}

class TrimToleranceTest : public KitTest {};

// The B-rep tolerance stays while the largest edge tolerance is at most 1000 times it, becomes a
// nine-hundredth of it up to 100000 times, and beyond that the B-rep is refused unchanged.
TEST_F(TrimToleranceTest, BrepToleranceFollowsItsLargestEdgeWithinLimits) {
    const double above = std::numeric_limits<double>::infinity();
    struct Case {
        double edge;
        long status;
        double tolerance;
    };
    const Case cases[] = {
        {0.5, 1000, 0.001},
        {1.0, 1000, 0.001},
        {std::nextafter(1.0, above), 1000, std::nextafter(1.0, above) / 900},
        {2.0, 1000, 2.0 / 900},
        {100.0, 1000, 100.0 / 900},
        {std::nextafter(100.0, above), 1001, 0.001},
        {150.0, 1001, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        Owned<IwBrep> brep(sx::test::Sheet(context, 0, 0, 1, 0, 0.001));
        ASSERT_TRUE(brep);
        const IwTA<IwEdge*> edges = EdgesOf(*brep);
        ASSERT_EQ(edges.GetSize(), 4u);
        edges[0]->SetTolerance(0.01, 1);
        edges[2]->SetTolerance(c.edge, 1);
        EXPECT_EQ(Tools::AdjustBrepTolerance(brep.get()), c.status);
        EXPECT_NEAR(brep->GetTolerance(), c.tolerance, 1e-15);
    }
    Owned<IwBrep> bare(sx::test::PointBrep(context, {0, 0, 0}));
    EXPECT_EQ(Tools::AdjustBrepTolerance(bare.get()), 1000);
    EXPECT_EQ(bare->GetTolerance(), 0.001);
    EXPECT_EQ(Tools::AdjustBrepTolerance(nullptr), 1001);
}

// A unit square face whose plane is then turned about the x axis so that the edge at y = 1 lies
// `lift` off it: each edge's tolerance becomes twice its largest distance from the plane, the
// edge on the axis keeps the B-rep tolerance.
TEST_F(TrimToleranceTest, EdgeTolerancesAreTwiceTheirDropDeviation) {
    const double lift = 0.01;
    Owned<IwBrep> brep(new (context) IwBrep(0.001));
    IwFace* face = sx::test::FaceOver(*brep, sx::test::UnitSquare(context));
    IwAxis2Placement turn;
    ASSERT_EQ(turn.SetCanonical({0, 0, 0}, {1, 0, 0}, {0, std::sqrt(1 - lift * lift), lift}), 1000);
    ASSERT_EQ(face->GetSurface()->Transform(turn, nullptr), 1000);
    ASSERT_EQ(Tools::EstimateTolerances(brep.get()), 1000);
    const IwTA<IwEdge*> edges = EdgesOf(*brep);
    ASSERT_EQ(edges.GetSize(), 4u);
    for (unsigned long i = 0; i < edges.GetSize(); ++i) {
        const bool onAxis = edges[i]->GetStartVertex()->GetPoint().y == 0 &&
                            edges[i]->GetEndVertex()->GetPoint().y == 0;
        EXPECT_NEAR(edges[i]->GetTolerance(), onAxis ? 0.001 : 2 * lift, 1e-6) << i;
    }
}

// A unit square face in a B-rep of tolerance 1e-6 whose edges claim 0.5, beyond what the B-rep
// accepts, its plane then turned about the x axis so that the edge at y = 1 lies `lift` off it:
// each claim falls to the least of 1e-6 times a power of 4 within which the edge's trim curve
// runs along it, and stays where that power reaches the claim. Claims the B-rep accepts stay.
TEST_F(TrimToleranceTest, UnneededEdgeClaimsAreLoweredToWhatTheEdgesNeed) {
    struct Case {
        double lift;
        double claim;
        double onAxis;
        double off;
    };
    const Case cases[] = {
        {0.0, 0.5, 1e-6, 1e-6},
        {0.01, 0.5, 1e-6, 1e-6 * std::pow(4.0, 7)},
        {0.3, 0.5, 1e-6, 0.5},
        {0.0, 0.05, 0.05, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lift);
        Owned<IwBrep> brep(new (context) IwBrep(1e-6));
        IwFace* face = sx::test::FaceOver(*brep, sx::test::UnitSquare(context));
        ASSERT_EQ(Tools::CreateUVTrimCurves(brep.get()), 1000);
        IwAxis2Placement turn;
        const double lean = std::sqrt(1 - c.lift * c.lift);
        ASSERT_EQ(turn.SetCanonical({0, 0, 0}, {1, 0, 0}, {0, lean, c.lift}), 1000);
        ASSERT_EQ(face->GetSurface()->Transform(turn, nullptr), 1000);
        const IwTA<IwEdge*> edges = EdgesOf(*brep);
        ASSERT_EQ(edges.GetSize(), 4u);
        for (unsigned long i = 0; i < edges.GetSize(); ++i)
            edges[i]->SetTolerance(c.claim, 1);
        ASSERT_EQ(Tools::LowerUnneededEdgeTolerances(brep.get()), 1000);
        for (unsigned long i = 0; i < edges.GetSize(); ++i) {
            const bool onAxis = edges[i]->GetStartVertex()->GetPoint().y == 0 &&
                                edges[i]->GetEndVertex()->GetPoint().y == 0;
            EXPECT_NEAR(edges[i]->GetTolerance(), onAxis ? c.onAxis : c.off, 1e-12) << i;
        }
    }
    EXPECT_EQ(Tools::LowerUnneededEdgeTolerances(nullptr), 1001);
}

// An edge claiming more than the B-rep accepts keeps its claim while a use of it has no trim
// curve to show what it needs.
TEST_F(TrimToleranceTest, ClaimOfAnEdgeWithoutTrimCurvesStays) {
    Owned<IwBrep> brep(sx::test::Sheet(context, 0, 0, 1, 0, 1e-6));
    ASSERT_TRUE(brep);
    Tools::ClearUVTrimCurves(brep.get());
    const IwTA<IwEdge*> edges = EdgesOf(*brep);
    ASSERT_FALSE(edges.IsEmpty());
    edges[0]->SetTolerance(0.5, 1);
    ASSERT_EQ(Tools::LowerUnneededEdgeTolerances(brep.get()), 1000);
    EXPECT_EQ(edges[0]->GetTolerance(), 0.5);
}

// A face whose surface has lost its owner stops the estimate before any edge changes.
TEST_F(TrimToleranceTest, EstimateRefusesASurfaceWithoutItsFace) {
    Owned<IwBrep> brep(sx::test::Sheet(context, 0, 0, 1, 0, 0.001));
    IwTA<IwFace*> faces;
    brep->GetFaces(faces);
    faces[0]->GetSurface()->SetOwner(nullptr);
    EXPECT_EQ(Tools::EstimateTolerances(brep.get()), 1005);
    EXPECT_TRUE(Reported(1005));
    const IwTA<IwEdge*> edges = EdgesOf(*brep);
    for (unsigned long i = 0; i < edges.GetSize(); ++i)
        EXPECT_EQ(edges[i]->GetTolerance(), 0.0) << i;
    EXPECT_EQ(Tools::EstimateTolerances(nullptr), 1001);
}

// Distances to the unit square: the height above it, none beyond its sides (reported as 0), and
// the largest over a curve's samples.
TEST_F(TrimToleranceTest, DistancesToASurface) {
    Owned<IwSurface> square(sx::test::UnitSquare(context));
    double distance = -1;
    ASSERT_EQ(Tools::FindPointDistanceToSurface({0.5, 0.25, 0.3}, *square, 1e-6, distance), 1000);
    EXPECT_NEAR(distance, 0.3, 1e-12);
    ASSERT_EQ(Tools::FindPointDistanceToSurface({5, 5, 1}, *square, 1e-6, distance), 1000);
    EXPECT_EQ(distance, 0.0);
    Owned<IwCurve> rising(sx::test::Line(context, {0.2, 0.2, 0.1}, {0.8, 0.7, 0.4}));
    ASSERT_EQ(Tools::SampledDistanceToSurface(*rising, *square, 1e-6, 5, distance), 1000);
    EXPECT_NEAR(distance, 0.4, 1e-12);
    EXPECT_EQ(Tools::SampledDistanceToSurface(*rising, *square, 1e-6, 1, distance), 1001);
}

// Lengths through the surface follow the surface, parts outside its domain clamped onto it.
TEST_F(TrimToleranceTest, LengthThroughTheSurface) {
    Owned<IwSurface> cylinder(sx::test::Cylinder(context));
    const IwExtent2d domain = cylinder->GetNaturalUVDomain();
    const IwVector2d a = domain.Evaluate(0, 0.5);
    const IwVector2d b = domain.Evaluate(1, 0.5);
    Owned<IwBSplineCurve> round(sx::test::Line(context, {a.x, a.y, 0}, {b.x, b.y, 0}));
    double length = 0;
    // Seven points once round the circle of radius 2: close to its circumference.
    ASSERT_EQ(Tools::ApproximateLengthThroughSurface(*round, *cylinder, 7, length), 1000);
    EXPECT_NEAR(length, 4 * M_PI, 0.1 * 4 * M_PI);
    EXPECT_LT(length, 4 * M_PI);

    Owned<IwSurface> square(sx::test::UnitSquare(context));
    Owned<IwBSplineCurve> across(sx::test::Line(context, {-1, 0.5, 0}, {1, 0.5, 0}));
    ASSERT_EQ(Tools::ApproximateLengthThroughSurface(*across, *square, 5, length), 1000);
    EXPECT_NEAR(length, 1.0, 1e-12);
    EXPECT_EQ(Tools::ApproximateLengthThroughSurface(*across, *square, 0, length), 1001);
}

// The unit square counting the points asked of it.
class CountingSquare : public IwBSplineSurface {
public:
    explicit CountingSquare(const IwBSplineSurface& square) : IwBSplineSurface(square) {}
    long EvaluatePoint(const IwVector2d& uv, IwVector3d& point) const override {
        ++evaluations;
        return IwBSplineSurface::EvaluatePoint(uv, point);
    }
    mutable int evaluations = 0;
};

// A UV line of length L on the unit square against tolerances on both sides of the two
// thresholds: above 10 x tolerance the quick 3-point measure settles it, at or below the
// 7-point measure decides, degenerate when at most the tolerance (its own measured length
// included).
TEST_F(TrimToleranceTest, DegenerateCurvesAgainstBothThresholds) {
    Owned<IwBSplineSurface> plain(sx::test::UnitSquare(context));
    const double length = 0.125;
    Owned<IwBSplineCurve> line(sx::test::Line(context, {0.25, 0.5, 0}, {0.375, 0.5, 0}));
    double measured = 0;
    ASSERT_EQ(Tools::ApproximateLengthThroughSurface(*line, *plain, 7, measured), 1000);
    struct Case {
        double tolerance;
        int degenerate;
        int evaluations;
    };
    const double slightly = 1e-9;
    const Case cases[] = {
        {length / 10 * (1 - slightly), 0, 3}, {length / 10 * (1 + slightly), 0, 10},
        {length * (1 - slightly), 0, 10},     {measured, 1, 10},
        {length * (1 + slightly), 1, 10},     {length * 2, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        CountingSquare square(*plain);
        int degenerate = -1;
        ASSERT_EQ(Tools::IsCurveOnSurfaceDegenerate(*line, square, c.tolerance, degenerate), 1000);
        EXPECT_EQ(degenerate, c.degenerate);
        EXPECT_EQ(square.evaluations, c.evaluations);
    }
}

} // namespace
