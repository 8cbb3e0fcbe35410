// Cleaning through the kit: kit B-reps rebuilt by a pass into the object model and back, curves
// and a solid's edge curves brought back as single NURBS curves.

#include "converted_brep.h"
#include "kit_solids.h"
#include "kit_test.h"
#include "object_solids.h"
#include "recording_logger.h"

#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibStack.h"
#include "CvTSLibClean.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Serves both as the tolerance handed to most cleaning calls and as the largest deviation the
// checks accept.
constexpr double kCleanTolerance = 0.001;

class KitCleanTest : public KitTest {
protected:
    CvNlibStack workspace;
    // Declared before toKit, which is constructed with it, because members are initialised in
    // declaration order.
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
    CvNlibSolidComponents store;
};

TEST_F(KitCleanTest, BoxWithAHoleComesBackWithItsElementsInPlace) {
    // Set before ConvertBrep, so that the kit B-rep is built with the tolerance the cleaning then
    // uses.
    toKit.Set3DTolerance(kCleanTolerance);
    const auto box = Solid(store, AddBoxWithHole(store, 2.0, 1.0, 1.0));
    IwBrep* made = nullptr;
    ASSERT_EQ(toKit.ConvertBrep(box.get(), made), 1000);
    const std::unique_ptr<IwBrep> kit(made);

    IwBrep* out = nullptr;
    ASSERT_EQ(CvTSLibBrepClean(context, kit.get(), kCleanTolerance, out), 1000);
    ASSERT_NE(out, nullptr);
    // The cleaned B-rep is a separate object from its input, so each has its own owner and the two
    // can be compared below.
    const std::unique_ptr<IwBrep> cleaned(out);
    const BrepCounts before = Count(*kit);
    const BrepCounts after = Count(*cleaned);
    EXPECT_EQ(after.faces, before.faces);
    EXPECT_EQ(after.edges, before.edges);
    EXPECT_EQ(after.vertices, before.vertices);
    EXPECT_EQ(after.shells, before.shells);
    IwTA<IwVertex*> vertices;
    ASSERT_EQ(kit->GetVertices(vertices), IW_SUCCESS);
    std::vector<IwVector3d> points;
    // The positions are taken from the B-rep before cleaning. Equal counts alone would not notice
    // a vertex that had moved.
    for (unsigned long v = 0; v < vertices.GetSize(); ++v)
        points.push_back(vertices[v]->GetPoint());
    EXPECT_TRUE(VerticesStayAt(*cleaned, points, kCleanTolerance));
    ExpectHealed(*cleaned);
}

// A solid in another's cavity comes back as a non-manifold B-rep, and still as one kit B-rep.
TEST_F(KitCleanTest, NonManifoldConversionStillGivesOneKitBrep) {
    sx::test::KitSolidWriter writer(context);
    // The cavity runs from 2 to 8 in each direction and the second solid from 4 to 6, so the two
    // solids share no face, edge or vertex.
    const unsigned long outer = writer.Solid(IwVector3d(0, 0, 0), IwVector3d(10, 10, 10),
                                             {{IwVector3d(2, 2, 2), IwVector3d(8, 8, 8)}});
    writer.Solid(IwVector3d(4, 4, 4), IwVector3d(6, 6, 6), {}, outer + 1);
    const std::unique_ptr<IwBrep> kit(writer.Build());
    ASSERT_NE(kit, nullptr);
    IwBrep* out = nullptr;
    ASSERT_EQ(CvTSLibBrepClean(context, kit.get(), 0.0, out), 1000);
    const std::unique_ptr<IwBrep> cleaned(out);
    ASSERT_NE(cleaned, nullptr);
    // Six faces outside, six around the cavity and six on the inner solid: losing any of the three
    // boxes changes the sum.
    EXPECT_EQ(Count(*cleaned).faces, 18u);
    EXPECT_EQ(cleaned->ValidatePointers(), IW_SUCCESS);
}

// Each curve kind comes back as one NURBS curve that runs where the original did.
TEST_F(KitCleanTest, CurvesComeBackAsOneNurbsCurveWithinTolerance) {
    CvCoordinateSystem axes;
    ASSERT_EQ(axes.SetSystem(point{1, 2, 3}, point{1, 0, 0}, point{0, 1, 0}), 1000);
    auto* circle = new CvNlibCircle;
    // Half a circle of radius 2 about (1, 2, 3), from (3, 2, 3) over (1, 4, 3) to (-1, 2, 3).
    ASSERT_EQ(circle->SetCircle(axes, 2.0, 0.0, M_PI), 1000);
    auto* composite = new CvNlibCompositeCurve;
    ASSERT_EQ(composite->AddCurve(new CvNlibStraight(0, 0, 0, 1, 0, 0)), 1000);
    // Starts at (1, 0, 0), where the first straight ends, so the composite is one connected path
    // with a right-angled corner.
    ASSERT_EQ(composite->AddCurve(new CvNlibStraight(1, 0, 0, 1, 1, 0)), 1000);
    // Adds the distance from the radius, the distance from the plane z = 3 and a penalty of 1
    // below y = 2. The point (1, 0, 3) lies on the full circle but gives 1, far over the
    // tolerance, so a curve taking the wrong half fails.
    const auto onCircle = [](const point& p) {
        return std::fabs(std::hypot(p.x - 1, p.y - 2) - 2.0) + std::fabs(p.z - 3) +
               (p.y < 2.0 - 1e-9 ? 1.0 : 0.0);
    };
    // Distance from the x axis plus any overshoot past the ends: x = 1.5 adds nothing, x = 2.5
    // adds 0.5.
    const auto onStraight = [](const point& p) {
        return std::hypot(p.y, p.z) + std::fabs(p.x - std::clamp(p.x, 0.0, 2.0));
    };
    // The smaller of the distances to the two legs. At (1, 0.5, 0) they are 0.5 and 0, giving 0;
    // at (0.5, 0.5, 0) both are 0.5, so a curve that cuts the corner is caught.
    const auto onCorner = [](const point& p) {
        return std::min(std::hypot(p.y, p.z) + std::fabs(p.x - std::clamp(p.x, 0.0, 1.0)),
                        std::hypot(p.x - 1, p.z) + std::fabs(p.y - std::clamp(p.y, 0.0, 1.0)));
    };
    const struct {
        const char* what;
        std::unique_ptr<CvNlibCurve> curve;
        std::function<double(const point&)> distance;
        point start;
        point end;
    } cases[] = {
        {"straight",
         std::make_unique<CvNlibStraight>(0, 0, 0, 2, 0, 0),
         onStraight,
         {0, 0, 0},
         {2, 0, 0}},
        {"circle", std::unique_ptr<CvNlibCurve>(circle), onCircle, {3, 2, 3}, {-1, 2, 3}},
        {"composite", std::unique_ptr<CvNlibCurve>(composite), onCorner, {0, 0, 0}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CvStdAutoPtr<CvNlibCurve> cleaned;
        ASSERT_EQ(CvNlibCurveCleanViaTSLib(c.curve.get(), kCleanTolerance, workspace(), cleaned),
                  1000);
        ASSERT_NE(cleaned.get(), nullptr);
        EXPECT_EQ(cleaned->GetMinorType(), CvNlibCurveMinorNurbs);
        point start{}, end{};
        ASSERT_EQ(cleaned->GetEndPoints(start, end), 1000);
        // Start is compared with start and end with end, so a reversed curve fails. The distance
        // check further down would also accept a curve covering just part of the original, which
        // these two rule out.
        EXPECT_LE(std::hypot(start.x - c.start.x, start.y - c.start.y, start.z - c.start.z),
                  kCleanTolerance);
        EXPECT_LE(std::hypot(end.x - c.end.x, end.y - c.end.y, end.z - c.end.z), kCleanTolerance);
        double t0 = 0.0, t1 = 0.0;
        // The samples use the cleaned curve's own range, so the test does not depend on the
        // original parametrisation being kept.
        ASSERT_EQ(cleaned->GetParameterRange(t0, t1), 1000);
        // Twenty equal steps give 21 samples, both ends included.
        for (int i = 0; i <= 20; ++i) {
            point p{};
            ASSERT_EQ(cleaned->Evaluate(t0 + (t1 - t0) * i / 20.0, p), 1000);
            EXPECT_LE(c.distance(p), kCleanTolerance) << i;
        }
    }
}

TEST_F(KitCleanTest, EdgeCurvesOfASolidAreReplacedInPlace) {
    const auto box =
        Solid(store, AsStored(AddBox(store, CvMakePoint(0, 0, 0), CvMakePoint(1, 1, 1))));
    ASSERT_EQ(CvNlibBrepEdgesCleanViaTSLib(box.get(), kCleanTolerance, workspace()), 1000);
    // The box is the one solid in this store, so its twelve edges are all the store holds, and
    // cleaning must neither add nor drop one.
    ASSERT_EQ(store.GetNumberEdges(), 12u);
    for (unsigned e = 0; e < store.GetNumberEdges(); ++e) {
        const CvNlibSolidEdge& edge = store.GetEdge(e);
        EXPECT_EQ(edge.curve->GetMinorType(), CvNlibCurveMinorNurbs);
        point start{}, end{};
        ASSERT_EQ(edge.curve->GetEndPoints(start, end), 1000);
        // The curve must still run from the edge's start vertex to its end vertex; a replacement
        // in the opposite direction would fail here.
        const point a = store.GetVertex(edge.startVertex);
        const point b = store.GetVertex(edge.endVertex);
        EXPECT_LE(std::hypot(start.x - a.x, start.y - a.y, start.z - a.z), kCleanTolerance);
        EXPECT_LE(std::hypot(end.x - b.x, end.y - b.y, end.z - b.z), kCleanTolerance);
    }

    // A B-rep without edges is a success with nothing to do, not an error.
    CvNlibSolidComponents empty;
    CvNlibBrep edgeless(empty);
    EXPECT_EQ(CvNlibBrepEdgesCleanViaTSLib(&edgeless, kCleanTolerance, workspace()), 1000);
    EXPECT_EQ(empty.GetNumberEdges(), 0u);
    // The shell is refused with 1001 although its store does hold edges: the kind of object passed
    // in decides.
    CvNlibShell shell(store);
    EXPECT_EQ(CvNlibBrepEdgesCleanViaTSLib(&shell, kCleanTolerance, workspace()), 1001);
}

} // namespace
