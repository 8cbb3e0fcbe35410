// The shell convertor's records: the working tolerance, face uses of sheets and voids, shared
// edges and vertices written once at the largest tolerance asking for them, edges used by too
// many faces, solids touching along an edge, markup; and the kit's reading of them as solids,
// cavities and sheets.
#include "converted_brep.h"
#include "kit_test.h"
#include "object_solids.h"
#include "recording_logger.h"

#include "CvNlibObjectToTSLib.h"
#include "CvTSLibShellConvertor.h"

#include "IwAttribute.h"
#include "IwBrepData.h"
#include "IwLongAttribute.h"

#include <cmath>
#include <memory>

namespace {

class ShellConvertorRecordsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        toKit.Set3DTolerance(0.001);
    }

    // Converts brep with a new convertor (markup on when asked); the records stay readable in
    // the convertor, the B-rep (null on failure) goes to converted.
    long Convert(const CvNlibBrep& brep, bool markup = false) {
        convertor = std::make_unique<CvTSLibShellConvertor>(toKit, brep.GetComponents());
        if (markup)
            convertor->MarkupEdgesAndVertices();
        IwBrep* out = nullptr;
        const long status = convertor->ConvertBrep(&brep, out);
        converted.reset(out);
        return status;
    }

    const IwBrepData& Records() const { return *convertor->GetBrepData(); }

    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
    CvNlibSolidComponents store;
    std::unique_ptr<CvTSLibShellConvertor> convertor;
    std::unique_ptr<IwBrep> converted;
};

TEST_F(ShellConvertorRecordsTest, WorkingToleranceIsAThousandthOfTheBoxDiagonalAtMost) {
    struct Case {
        double tolerance3d;
        double working;
    };
    // A cube whose box diagonal is 100.
    const double side = 100 / std::sqrt(3.0);
    for (const Case& c : {Case{0.5, 0.1}, Case{0.01, 0.01}}) {
        SCOPED_TRACE(c.tolerance3d);
        CvNlibSolidComponents cubeStore;
        const auto cube =
            Solid(cubeStore,
                  AsStored(AddBox(cubeStore, CvMakePoint(0, 0, 0), CvMakePoint(side, side, side))));
        toKit.Set3DTolerance(c.tolerance3d);
        ASSERT_EQ(Convert(*cube), 1000);
        // The box of the faces may stand a little beyond them.
        EXPECT_NEAR(Records().tolerance, c.working, 1e-5);
        EXPECT_TRUE(Records().solid);
    }
}

TEST_F(ShellConvertorRecordsTest, CubeIsOneSolidWithEachElementRecordedOnce) {
    const auto cube =
        Solid(store, AsStored(AddBox(store, CvMakePoint(0, 0, 0), CvMakePoint(1, 1, 1))));
    ASSERT_EQ(Convert(*cube), 1000);
    const IwBrepData& data = Records();
    EXPECT_EQ(data.vertices.GetSize(), 8u);
    EXPECT_EQ(data.edges.GetSize(), 12u);
    EXPECT_EQ(data.edgeuses.GetSize(), 24u);
    EXPECT_EQ(data.faceuses.GetSize(), 6u);
    ASSERT_EQ(data.regions.GetSize(), 1u);
    EXPECT_FALSE(data.regions[0].open);
    EXPECT_EQ(data.numRegions, 1u);
    // Each edge's two uses run against each other: the first names its own mate next, the
    // second the first.
    for (unsigned long e = 0; e < data.edges.GetSize(); ++e) {
        const long first = static_cast<long>(data.edges[e].firstEdgeuse);
        const IwEUData& use = data.edgeuses[first];
        EXPECT_EQ(use.element, e);
        EXPECT_EQ(use.partners[0], ~first);
        const long second = ~use.partners[1];
        ASSERT_GT(second, first);
        EXPECT_NE(data.edgeuses[second].sense, use.sense);
        EXPECT_EQ(data.edgeuses[second].partners[0], first);
        EXPECT_EQ(data.edgeuses[second].partners[1], second);
    }

    const BrepCounts counts = Count(*converted);
    EXPECT_EQ(counts.faces, 6u);
    EXPECT_EQ(counts.edges, 12u);
    EXPECT_EQ(counts.vertices, 8u);
    EXPECT_EQ(counts.shells, (std::vector<unsigned long>{1, 1}));
    ExpectHealed(*converted);
}

TEST_F(ShellConvertorRecordsTest, VoidShellListedWithFlagFalseHasEverySenseReversed) {
    const auto outer = AddBox(store, CvMakePoint(0, 0, 0), CvMakePoint(3, 3, 3));
    const auto cavity = AddBox(store, CvMakePoint(1, 1, 1), CvMakePoint(2, 2, 2));
    const auto solid = Solid(store, AsStored(outer), {cavity});
    ASSERT_EQ(Convert(*solid), 1000);
    const IwBrepData& data = Records();
    ASSERT_EQ(data.shells.GetSize(), 2u);
    ASSERT_EQ(data.faceuses.GetSize(), 12u);
    for (unsigned long u = 0; u < 12; ++u)
        EXPECT_EQ(data.faceuses[u].sense, u < 6) << "face use " << u;
    ASSERT_EQ(data.regions.GetSize(), 1u);
    EXPECT_EQ(data.regions[0].numShells, 2u);

    // The solid and the cavity inside it beside the infinite region.
    const BrepCounts counts = Count(*converted);
    EXPECT_EQ(counts.faces, 12u);
    EXPECT_EQ(counts.shells, (std::vector<unsigned long>{1, 2, 1}));
    ExpectHealed(*converted);
}

TEST_F(ShellConvertorRecordsTest, OpenShellUsesEveryFaceOnBothSides) {
    const auto box = BoxFaces(CvMakePoint(0, 0, 0), CvMakePoint(1, 1, 1));
    const auto sheet = Sheet(store, {AddPlanarFace(store, box[0]), AddPlanarFace(store, box[2]),
                                     AddPlanarFace(store, box[4])});
    ASSERT_EQ(Convert(*sheet), 1000);
    const IwBrepData& data = Records();
    EXPECT_FALSE(data.solid);
    ASSERT_EQ(data.regions.GetSize(), 1u);
    EXPECT_TRUE(data.regions[0].open);
    ASSERT_EQ(data.faceuses.GetSize(), 6u);
    for (unsigned long pair = 0; pair < 3; ++pair) {
        const IwFaceuseData& first = data.faceuses[2 * pair];
        const IwFaceuseData& second = data.faceuses[2 * pair + 1];
        EXPECT_EQ(first.face, pair);
        EXPECT_EQ(second.face, pair);
        EXPECT_TRUE(first.sense);
        EXPECT_FALSE(second.sense);
    }

    // One sheet in the infinite region.
    const BrepCounts counts = Count(*converted);
    EXPECT_EQ(counts.faces, 3u);
    EXPECT_EQ(counts.edges, 9u);
    EXPECT_EQ(counts.shells, (std::vector<unsigned long>{1}));
    ExpectHealed(*converted);
}

TEST_F(ShellConvertorRecordsTest, SharedEdgeIsRaisedWithItsVerticesToTheLargerFaceTolerance) {
    const auto faces = AddBox(store, CvMakePoint(0, 0, 0), CvMakePoint(1, 1, 1));
    // The front face comes after the bottom face, with which it shares the edge along y = z = 0.
    store.SetFaceTolerance(faces[2], 0.01);
    const auto cube = Solid(store, AsStored(faces));
    ASSERT_EQ(Convert(*cube), 1000);
    const IwBrepData& data = Records();
    ASSERT_EQ(data.edges.GetSize(), 12u);
    const auto at = [&](unsigned long vertex) { return data.vertices[vertex].point; };
    unsigned raised = 0;
    for (unsigned long e = 0; e < data.edges.GetSize(); ++e) {
        const IwEdgeData& edge = data.edges[e];
        const bool onFront = at(edge.startVertex).y == 0 && at(edge.endVertex).y == 0;
        EXPECT_DOUBLE_EQ(edge.tolerance, onFront ? 0.01 : 1e-6) << "edge " << e;
        raised += onFront ? 1 : 0;
    }
    EXPECT_EQ(raised, 4u);
    for (unsigned long v = 0; v < data.vertices.GetSize(); ++v)
        EXPECT_DOUBLE_EQ(data.vertices[v].tolerance, at(v).y == 0 ? 0.01 : 1e-6) << "vertex " << v;
    EXPECT_DOUBLE_EQ(data.faces[2].tolerance, 0.01);
    EXPECT_DOUBLE_EQ(data.faces[0].tolerance, 0.0);
}

TEST_F(ShellConvertorRecordsTest, EdgeOfThreeFacesFailsBeforeAnyTopologyIsBuilt) {
    // Three squares hanging from the edge along the x-axis.
    const point o = CvMakePoint(0, 0, 0);
    const point x = CvMakePoint(1, 0, 0);
    const auto sheet = Sheet(
        store, {AddPlanarFace(store, {o, x, CvMakePoint(1, 1, 0), CvMakePoint(0, 1, 0)}),
                AddPlanarFace(store, {x, o, CvMakePoint(0, 0, 1), CvMakePoint(1, 0, 1)}),
                AddPlanarFace(store, {o, x, CvMakePoint(1, -1, -1), CvMakePoint(0, -1, -1)})});
    nmtlib::FailCall("IwBrep::MakeTopologyFromData", 1, 4242);
    const unsigned long objects = context.GetObjectCount();
    EXPECT_EQ(Convert(*sheet), 1001);
    EXPECT_FALSE(converted);
    convertor.reset();
    EXPECT_EQ(context.GetObjectCount(), objects);
}

// Two boxes touching along the edge x = y = 1 held as one sheet, as a reader keeps a file's shell
// that is not manifold: the faces close up into two solids, each its own solid region, sharing
// the edge. With one face of the second box reversed they close up into no solid and stay a
// sheet, whose edge of four faces is refused as before.
TEST_F(ShellConvertorRecordsTest, SolidsTouchingAlongAnEdgeInASheetBecomeOneSolidRegionEach) {
    const auto first = AddBox(store, CvMakePoint(0, 0, 0), CvMakePoint(1, 1, 1));
    const auto second = AddBox(store, CvMakePoint(1, 1, 0), CvMakePoint(2, 2, 1));
    ASSERT_EQ(store.GetNumberEdges(), 23u);
    for (const bool oneReversed : {false, true}) {
        SCOPED_TRACE(oneReversed ? "a face of the second box reversed" : "two boxes");
        std::vector<std::pair<unsigned, bool>> faces;
        for (const unsigned face : first)
            faces.emplace_back(face, true);
        for (const unsigned face : second)
            faces.emplace_back(face, !oneReversed || face != second.back());
        auto sheet = std::make_unique<CvNlibBrep>(store);
        CvNlibShell shell(store);
        ASSERT_EQ(shell.SetFaces(SensedFaces(faces), false, false), 1000);
        CvStdVector<const CvNlibShell*> shells;
        shells.push_back(&shell);
        ASSERT_EQ(shells.IsOkay(), 1000);
        // Split into one-face sheets, as the reader does.
        ASSERT_EQ(sheet->CreateOpenShell(shells), 1000);
        ASSERT_EQ(sheet->GetOpenShells().size(), 12u);
        if (oneReversed) {
            EXPECT_EQ(Convert(*sheet), 1001);
            continue;
        }
        ASSERT_EQ(Convert(*sheet), 1000);
        const IwBrepData& data = Records();
        EXPECT_TRUE(data.solid);
        ASSERT_EQ(data.numRegions, 2u);
        for (unsigned long r = 0; r < 2; ++r) {
            const IwRegionData& region = data.regions[data.firstRegion + r];
            EXPECT_FALSE(region.open);
            ASSERT_EQ(region.numShells, 1u);
            EXPECT_EQ(data.shells[region.firstShell].numFaceuses, 6u);
        }
        // The outsides of both boxes, joined at the edge, and the inside of each.
        const BrepCounts counts = Count(*converted);
        EXPECT_EQ(counts.faces, 12u);
        EXPECT_EQ(counts.edges, 23u);
        EXPECT_EQ(counts.shells, (std::vector<unsigned long>{1, 1, 1}));
        ExpectHealed(*converted);
    }
}

// A square sheet whose every edge has vertices of its own, as some writers store corners: the
// uses of its loop meet at two copies of each corner. Copies at one place become one kit vertex;
// a copy away from its corner leaves the loop open, and the conversion fails naming the loop.
TEST_F(ShellConvertorRecordsTest, CornerCopiesWhereUsesMeetBecomeOneVertexUnlessApart) {
    struct Case {
        double apart;
        long status;
    };
    const Corners corners = {CvMakePoint(0, 0, 0), CvMakePoint(1, 0, 0), CvMakePoint(1, 1, 0),
                             CvMakePoint(0, 1, 0)};
    for (const Case& c : {Case{0.0, 1000}, Case{0.25, 1001}}) {
        SCOPED_TRACE(c.apart);
        CvNlibSolidComponents own;
        unsigned loop = 0;
        ASSERT_EQ(own.AddLoop(loop), 1000);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            point end = corners[(i + 1) % corners.size()];
            if (i + 1 == corners.size())
                end.x += c.apart;
            unsigned from = 0;
            unsigned to = 0;
            unsigned edge = 0;
            bool forward = false;
            ASSERT_EQ(own.AddVertex(corners[i], from), 1000);
            ASSERT_EQ(own.AddVertex(end, to), 1000);
            ASSERT_EQ(own.FindOrAddStraightEdge(from, to, 1e-6, edge, forward), 1000);
            ASSERT_EQ(own.AddLoopEdge(loop, true, edge, forward), 1000);
        }
        CvStdVector<unsigned> loops;
        loops.push_back(loop);
        unsigned face = 0;
        ASSERT_EQ(own.AddNewFace(PlaneOver(corners), true, true, loops, 1e-6, face), 1000);
        const auto sheet = Sheet(own, {face});
        logger.calls.clear();
        ASSERT_EQ(Convert(*sheet), c.status);
        if (c.status != 1000) {
            EXPECT_FALSE(converted);
            ASSERT_FALSE(logger.calls.empty());
            EXPECT_EQ(logger.calls.back().rfind("5 Loop 1 of face 1 does not close", 0), 0u)
                << logger.calls.back();
            continue;
        }
        EXPECT_EQ(own.GetNumberVertices(), 8u);
        EXPECT_EQ(Records().vertices.GetSize(), 4u);
        EXPECT_EQ(Records().edges.GetSize(), 4u);
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->ValidatePointers(), IW_SUCCESS);
    }
}

TEST_F(ShellConvertorRecordsTest, MarkupNamesEveryKitEdgeAndVertexByItsObjectModelIndex) {
    const auto cube =
        Solid(store, AsStored(AddBox(store, CvMakePoint(0, 0, 0), CvMakePoint(1, 1, 1))));
    ASSERT_EQ(Convert(*cube, true), 1000);
    IwTA<IwVertex*> vertices;
    ASSERT_EQ(converted->GetVertices(vertices), IW_SUCCESS);
    ASSERT_EQ(vertices.GetSize(), 8u);
    for (unsigned long v = 0; v < vertices.GetSize(); ++v) {
        const auto* mark =
            static_cast<const IwLongAttribute*>(vertices[v]->FindAttribute(kCvMarkupAttributeId));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(vertices[v]->GetAttributes().GetSize(), 1u);
        const point p = store.GetVertex(static_cast<unsigned>(mark->GetValue()));
        EXPECT_EQ(vertices[v]->GetPoint(), IwVector3d(p.x, p.y, p.z));
    }
    IwTA<IwEdge*> edges;
    ASSERT_EQ(converted->GetEdges(edges), IW_SUCCESS);
    ASSERT_EQ(edges.GetSize(), 12u);
    for (unsigned long e = 0; e < edges.GetSize(); ++e) {
        const auto* mark =
            static_cast<const IwLongAttribute*>(edges[e]->FindAttribute(kCvMarkupAttributeId));
        ASSERT_NE(mark, nullptr);
        const CvNlibSolidEdge& edge = store.GetEdge(static_cast<unsigned>(mark->GetValue()));
        const point s = store.GetVertex(edge.startVertex);
        EXPECT_EQ(edges[e]->GetStartVertex()->GetPoint(), IwVector3d(s.x, s.y, s.z));
    }
}

TEST_F(ShellConvertorRecordsTest, SingleFaceWithoutLoopsGoesThroughTrimmedSurfaceConversion) {
    const unsigned face = AddFaceOf(store, HorizontalPlane(0, true, 1), {});
    ASSERT_EQ(store.GetNumberLoops(), 0u);
    const auto sheet = Sheet(store, {face});
    ASSERT_EQ(Convert(*sheet), 1000);
    ASSERT_TRUE(converted);
    EXPECT_EQ(Count(*converted).faces, 1u);
    // No record was written: the trimmed surface made the face.
    EXPECT_EQ(Records().regions.GetSize(), 0u);
    EXPECT_EQ(Records().faces.GetSize(), 0u);
}

} // namespace
