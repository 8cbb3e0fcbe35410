// Object-model B-reps as polygonal kit B-reps: polygons through the shared vertices, one poly
// shell per shell, sewn.
#include "kit_test.h"
#include "object_solids.h"
#include "recording_logger.h"

#include "CvNlibObjectToTSLib.h"

#include "IwPolyBrep.h"
#include "IwPolyFace.h"
#include "IwPolyLoop.h"
#include "IwPolyShell.h"
#include "IwPolyVertex.h"

#include <memory>

namespace {

// Converts small object-model B-reps to polygonal ones and checks the topology and winding that
// come out. Each test builds its input in store, passes it through Convert, which expects status
// 1000 and hands back an owning pointer, then walks the shells, faces, loops and vertices. The
// logger is declared before toKit because the converter's constructor is given it.
class PolyBrepConversionTest : public KitTest {
protected:
    std::unique_ptr<IwPolyBrep> Convert(const CvNlibBrep& brep) {
        IwPolyBrep* out = nullptr;
        // EXPECT only records a bad status and carries on, so a failed conversion can return an
        // empty pointer; the tests assert the pointer before using it.
        EXPECT_EQ(toKit.ConvertPolyBrep(&brep, out), 1000);
        return std::unique_ptr<IwPolyBrep>(out);
    }

    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
    CvNlibSolidComponents store;
};

TEST_F(PolyBrepConversionTest, CubeIsSixFacesInOneSewnShell) {
    const auto cube =
        Solid(store, AsStored(AddBox(store, CvMakePoint(0, 0, 0), CvMakePoint(1, 1, 1))));
    const auto poly = Convert(*cube);
    ASSERT_TRUE(poly);
    IwTA<IwPolyShell*> shells;
    IwTA<IwPolyFace*> faces;
    IwTA<IwPolyVertex*> vertices;
    ASSERT_EQ(poly->GetPolyShells(shells), IW_SUCCESS);
    ASSERT_EQ(poly->GetPolyFaces(faces), IW_SUCCESS);
    ASSERT_EQ(poly->GetPolyVertices(vertices), IW_SUCCESS);
    ASSERT_EQ(shells.GetSize(), 1u);
    IwTA<IwPolyFace*> shellFaces;
    ASSERT_EQ(shells[0]->GetPolyFaces(shellFaces), IW_SUCCESS);
    EXPECT_EQ(shellFaces.GetSize(), 6u);
    EXPECT_EQ(faces.GetSize(), 6u);
    EXPECT_EQ(vertices.GetSize(), 8u);
    // Six squares have 24 corners between them. Eight vertices, no two within 0.001, show that
    // neighbouring faces share theirs.
    for (unsigned long a = 0; a < vertices.GetSize(); ++a)
        for (unsigned long b = a + 1; b < vertices.GetSize(); ++b)
            EXPECT_GT(vertices[a]->GetPoint().DistanceBetween(vertices[b]->GetPoint()), 0.001);
    // The bottom's polygon runs counterclockwise round its outward normal.
    IwVector3d normal;
    ASSERT_EQ(faces[0]->GetNormal(0, 1, &normal), IW_SUCCESS);
    EXPECT_NEAR(normal.z, -1.0, 1e-12);
}

TEST_F(PolyBrepConversionTest, FaceWithAHoleGivesAPolyFaceOfTwoLoops) {
    const Corners outer = {CvMakePoint(0, 0, 0), CvMakePoint(3, 0, 0), CvMakePoint(3, 3, 0),
                           CvMakePoint(0, 3, 0)};
    // Listed clockwise seen from +z, against the counterclockwise outer loop.
    const Corners hole = {CvMakePoint(1, 1, 0), CvMakePoint(1, 2, 0), CvMakePoint(2, 2, 0),
                          CvMakePoint(2, 1, 0)};
    const unsigned frame = AddFaceOf(store, PlaneOver(outer),
                                     {AddPolygonLoop(store, outer), AddPolygonLoop(store, hole)});
    const auto poly = Convert(*Sheet(store, {frame}));
    ASSERT_TRUE(poly);
    IwTA<IwPolyFace*> faces;
    ASSERT_EQ(poly->GetPolyFaces(faces), IW_SUCCESS);
    ASSERT_EQ(faces.GetSize(), 1u);
    IwTA<IwPolyLoop*> loops;
    ASSERT_EQ(faces[0]->GetPolyLoops(loops), IW_SUCCESS);
    ASSERT_EQ(loops.GetSize(), 2u);
    EXPECT_EQ(loops[0]->GetNumEdges(), 4u);
    EXPECT_EQ(loops[1]->GetNumEdges(), 4u);
    IwVector3d normal;
    // The normal's length is the outer loop's area, 3 x 3 = 9; the hole's 1 is not taken off.
    ASSERT_EQ(faces[0]->GetNormal(0, 0, &normal), IW_SUCCESS);
    // The area the outer loop encloses, round +z.
    EXPECT_NEAR(normal.z, 9.0, 1e-9);
}

} // namespace
