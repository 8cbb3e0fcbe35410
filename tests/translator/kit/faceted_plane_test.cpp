// Planar faces bounded by polygons, and tolerances lowered for narrow faces.

#include "kit_test.h"

#include "CvTSLibIwFaceAssembler.h"
#include "CvTSLibTrimmingTools.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwSurface.h"
#include "IwVertex.h"

#include <memory>
#include <vector>

namespace {

// Holds polygons as separate loops and flattens them into the two arrays CreateFacetedPlane takes:
// all corners in one row, and the number of corners in each loop. Both methods walk the loops in
// the same order, which is what lets the sizes cut the row up again. The tilted square with its
// hole gives 7 points and the sizes 4 and 3.
struct Polygons {
    std::vector<std::vector<IwVector3d>> loops;

    IwTA<IwVector3d> Points() const {
        IwTA<IwVector3d> points;
        for (const auto& loop : loops)
            for (const IwVector3d& p : loop)
                points.Add(p);
        return points;
    }
    IwTA<unsigned int> Sizes() const {
        IwTA<unsigned int> sizes;
        for (const auto& loop : loops)
            sizes.Add(static_cast<unsigned int>(loop.size()));
        return sizes;
    }
};

class FacetedPlaneTest : public KitTest {
protected:
    // The faceted plane of the polygons at tolerance; the B-rep is kept for the test's end.
    long Make(const Polygons& polygons, double tolerance) {
        // Starts as null, so a call that makes nothing leaves the fixture holding no B-rep.
        IwBrep* made = nullptr;
        const long status =
            CreateFacetedPlane(context, tolerance, polygons.Points(), polygons.Sizes(), made);
        // Replaces and deletes the B-rep of an earlier call, so faces and edges fetched from that
        // one must no longer be used.
        brep.reset(made);
        return status;
    }

    // Needs a Make that succeeded, as brep is used unchecked. The faces still belong to the B-rep.
    IwTA<IwFace*> Faces() const {
        IwTA<IwFace*> faces;
        EXPECT_EQ(brep->GetFaces(faces), IW_SUCCESS);
        return faces;
    }

    std::unique_ptr<IwBrep> brep;
};

// A tilted square with a triangular hole: every corner lies on the face's surface.
const Polygons kTiltedSquareWithHole{{
    {{0, 0, 0}, {4, 0, 2}, {4, 4, 2}, {0, 4, 0}},
    {{1, 1, 0.5}, {2, 3, 1}, {3, 1, 1.5}},
}};

TEST_F(FacetedPlaneTest, PolygonsBecomeOnePlanarFaceWithStraightEdges) {
    struct Case {
        const char* name;
        Polygons polygons;
        unsigned long loops;
        unsigned long edges;
    };
    // Each polygon side becomes one edge, so the triangle has 3 and the tilted case 4 + 3 = 7. All
    // seven corners of the tilted case satisfy z = x / 2.
    const Case cases[] = {
        {"triangle", {{{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}}}, 1, 3},
        {"tilted square with a hole", kTiltedSquareWithHole, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Make(c.polygons, 1e-6), 1000);
        const IwTA<IwFace*> faces = Faces();
        ASSERT_EQ(faces.GetSize(), 1u);
        IwTA<IwLoop*> loops;
        ASSERT_EQ(faces[0]->GetLoops(loops), IW_SUCCESS);
        EXPECT_EQ(loops.GetSize(), c.loops);
        IwTA<IwEdge*> edges;
        ASSERT_EQ(faces[0]->GetEdges(edges), IW_SUCCESS);
        ASSERT_EQ(edges.GetSize(), c.edges);
        for (unsigned long i = 0; i < edges.GetSize(); ++i)
            EXPECT_TRUE(edges[i]->GetCurve()->IsLine(9, 1e-9)) << "edge " << i;
        // Every corner lies in the plane of the face's surface.
        const IwSurface* surface = faces[0]->GetSurface();
        IwVector3d origin;
        IwVector3d normal;
        // One point and the normal there are enough to describe the whole surface, since it is
        // flat; the middle of the domain serves for both.
        const IwVector2d middle = surface->GetNaturalUVDomain().Evaluate(0.5, 0.5);
        ASSERT_EQ(surface->EvaluatePoint(middle, origin), IW_SUCCESS);
        ASSERT_EQ(surface->EvaluateNormal(middle, 0, 0, normal), IW_SUCCESS);
        const IwTA<IwVector3d> points = c.polygons.Points();
        // A corner lies in the plane when its offset from the origin point has no part along the
        // normal.
        for (unsigned long i = 0; i < points.GetSize(); ++i)
            EXPECT_NEAR((points[i] - origin).Dot(normal), 0.0, 1e-9) << "corner " << i;
    }
}

TEST_F(FacetedPlaneTest, PointsSpanningNoPlaneOrMiscountedAreRefused) {
    struct Case {
        const char* name;
        Polygons polygons;
        // Given apart from the polygons, because Polygons::Sizes would count correctly every time
        // and could not produce a mismatch.
        std::vector<unsigned int> sizes;
    };
    // Each case breaks one thing. The collinear points are multiples of (1, 1, 1); a size of 3
    // leaves one of four points over; 3 + 2 does match five points, so there only the loop of two
    // is at fault.
    const Case cases[] = {
        {"collinear", {{{{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}}}, {3}},
        {"sizes short of the points", {{{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}}}}, {3}},
        {"a loop of two points",
         {{{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 2, 0}}}},
         {3, 2}},
        {"no points", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IwTA<unsigned int> sizes;
        for (unsigned int size : c.sizes)
            sizes.Add(size);
        IwBrep* made = nullptr;
        EXPECT_EQ(CreateFacetedPlane(context, 1e-6, c.polygons.Points(), sizes, made), 1001);
        // A refusal hands out no B-rep, so there is nothing to delete here.
        EXPECT_EQ(made, nullptr);
    }
}

// A diamond 1 long whose short diagonal is 0.1: its width across the long diagonal is 0.1.
const Polygons kNarrowDiamond{{{{0, 0, 0}, {0.5, -0.05, 0}, {1, 0, 0}, {0.5, 0.05, 0}}}};
// Its width of 1 gives a twentieth of 0.05, which is above the tolerance of 0.01 used with it.
const Polygons kUnitSquare{{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}};

TEST_F(FacetedPlaneTest, NarrowFacesLowerEveryToleranceToATwentiethOfTheirWidth) {
    ASSERT_EQ(Make(kNarrowDiamond, 0.01), 1000);
    // A twentieth of the width 0.1 is 0.005, below the 0.01 the face was made with, so the
    // tolerances have to drop. The B-rep, its face, the four edges and the four vertices are each
    // checked, as each carries a tolerance of its own.
    ASSERT_EQ(AdjustToleranceForLoopWidth(brep.get()), 1000);
    EXPECT_NEAR(brep->GetTolerance(), 0.005, 1e-9);
    const IwTA<IwFace*> faces = Faces();
    ASSERT_EQ(faces.GetSize(), 1u);
    EXPECT_NEAR(faces[0]->GetTolerance(), 0.005, 1e-9);
    IwTA<IwEdge*> edges;
    ASSERT_EQ(brep->GetEdges(edges), IW_SUCCESS);
    ASSERT_EQ(edges.GetSize(), 4u);
    for (unsigned long i = 0; i < edges.GetSize(); ++i)
        EXPECT_NEAR(edges[i]->GetTolerance(), 0.005, 1e-9) << "edge " << i;
    IwTA<IwVertex*> vertices;
    ASSERT_EQ(brep->GetVertices(vertices), IW_SUCCESS);
    ASSERT_EQ(vertices.GetSize(), 4u);
    for (unsigned long i = 0; i < vertices.GetSize(); ++i)
        EXPECT_NEAR(vertices[i]->GetTolerance(), 0.005, 1e-9) << "vertex " << i;
}

TEST_F(FacetedPlaneTest, WideFacesKeepTheirTolerances) {
    ASSERT_EQ(Make(kUnitSquare, 0.01), 1000);
    IwTA<IwEdge*> edges;
    ASSERT_EQ(brep->GetEdges(edges), IW_SUCCESS);
    ASSERT_GT(edges.GetSize(), 0u);
    // Read before the adjustment, because the edges' tolerance after Make is not taken to equal
    // the 0.01 passed in.
    const double edgeTolerance = edges[0]->GetTolerance();
    ASSERT_EQ(AdjustToleranceForLoopWidth(brep.get()), 1000);
    // Compared exactly: 0.05 would be a looser tolerance than 0.01, so the value has to stay
    // untouched and is not raised to it.
    EXPECT_EQ(brep->GetTolerance(), 0.01);
    EXPECT_EQ(edges[0]->GetTolerance(), edgeTolerance);
}

TEST_F(FacetedPlaneTest, LoopWidthOfNoBrepIsRefused) {
    // A null B-rep has to give a status, not a crash.
    EXPECT_EQ(AdjustToleranceForLoopWidth(nullptr), 1001);
}

} // namespace
