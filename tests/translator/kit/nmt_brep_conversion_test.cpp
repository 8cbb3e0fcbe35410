// Non-manifold B-reps as one kit B-rep: members converted apart with markup and merged along the
// edges and vertices they share, the markup gone afterwards; a failed markup merge falls back on
// adding the next piece beside the rest; nothing made on the way outlives a failure.
#include "converted_brep.h"
#include "kit_test.h"
#include "object_solids.h"
#include "recording_logger.h"

#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibObjectToTSLib.h"
#include "CvTSLibShellConvertor.h"

#include "IwFaceuse.h"

#include <memory>

namespace {

// Each test starts from the same two-cube body, and the arithmetic of the expected counts rests on
// it.
class NMTBrepConversionTest : public KitTest {
protected:
    // Two unit cubes side by side along x, sharing the face at x = 1: the first cube's right
    // face, which the second uses reversed.
    void SetUp() override {
        KitTest::SetUp();
        toKit.Set3DTolerance(0.001);
        const auto left = AddBox(store, CvMakePoint(0, 0, 0), CvMakePoint(1, 1, 1));
        const auto box = BoxFaces(CvMakePoint(1, 0, 0), CvMakePoint(2, 1, 1));
        std::vector<std::pair<unsigned, bool>> right;
        // The fifth face (i = 4) is not added anew: it takes left[5] with its sense false. The
        // store so holds 6 + 5 = 11 faces, and it is this common index that tells the conversion
        // the cubes touch.
        for (unsigned i = 0; i < 6; ++i)
            right.emplace_back(i == 4 ? left[5] : AddPlanarFace(store, box[i]), i != 4);
        const auto a = Solid(store, AsStored(left));
        const auto b = Solid(store, SensedFaces(right));
        CvStdVector<CvNlibBrep*> members;
        members.push_back(a.get());
        members.push_back(b.get());
        // The outcome of both push_back calls is read here, before the list is used.
        ASSERT_EQ(members.IsOkay(), 1000);
        ASSERT_EQ(body.Create(members, CvNlibShellPairs()), 1000);
    }

    // The result may be null after a failure, as the status is checked without stopping; callers
    // assert on the pointer before they read it.
    std::unique_ptr<IwBrep> Convert() {
        IwBrep* out = nullptr;
        EXPECT_EQ(toKit.ConvertNMTBrep(&body, out), 1000);
        return std::unique_ptr<IwBrep>(out);
    }

    // Markup is an attribute the conversion puts on edges and vertices to match them between
    // pieces. One left behind would go out with the finished B-rep.
    static void ExpectNoMarkup(const IwBrep& brep) {
        IwTA<IwEdge*> edges;
        IwTA<IwVertex*> vertices;
        ASSERT_EQ(brep.GetEdges(edges), IW_SUCCESS);
        ASSERT_EQ(brep.GetVertices(vertices), IW_SUCCESS);
        for (unsigned long e = 0; e < edges.GetSize(); ++e)
            EXPECT_EQ(edges[e]->FindAttribute(kCvMarkupAttributeId), nullptr);
        for (unsigned long v = 0; v < vertices.GetSize(); ++v)
            EXPECT_EQ(vertices[v]->FindAttribute(kCvMarkupAttributeId), nullptr);
    }

    sx::test::RecordingLogger logger;
    // Members are built in the order they are declared, so the logger has to stand before the
    // converter that is given it, and the store before the body.
    CvNlibObjectToTSLib toKit{context, logger};
    CvNlibSolidComponents store;
    CvNlibNMTBrep body{store};
};

TEST_F(NMTBrepConversionTest, SolidsSharingAFaceMergeWithTheFaceBetweenThem) {
    const auto brep = Convert();
    ASSERT_TRUE(brep);
    const BrepCounts counts = Count(*brep);
    // Two cubes have 12 faces, 24 edges and 16 vertices. Sharing one square takes away 1 face, 4
    // edges and 4 vertices, which leaves 11, 20 and 12.
    EXPECT_EQ(counts.faces, 11u);
    EXPECT_EQ(counts.edges, 20u);
    EXPECT_EQ(counts.vertices, 12u);
    // Three regions of one shell each: the space outside and the inside of either cube.
    EXPECT_EQ(counts.shells, (std::vector<unsigned long>{1, 1, 1}));
    IwTA<IwFace*> faces;
    ASSERT_EQ(brep->GetFaces(faces), IW_SUCCESS);
    unsigned between = 0;
    for (unsigned long f = 0; f < faces.GetSize(); ++f) {
        const IwFaceuse* up = faces[f]->GetUpwardFaceuse();
        // A face lies between the cubes when the regions on both its sides are finite; an outer
        // face has the infinite region on one side.
        between += !up->GetShell()->GetRegion()->IsInfinite() &&
                           !up->GetOtherFaceuse()->GetShell()->GetRegion()->IsInfinite()
                       ? 1
                       : 0;
    }
    EXPECT_EQ(between, 1u);
    ExpectNoMarkup(*brep);
    ExpectHealed(*brep);
}

TEST_F(NMTBrepConversionTest, FailedMarkupMergeAddsTheNextPieceBesideTheFirst) {
    // Only the first boolean fails, and the conversion as a whole must still give 1000.
    nmtlib::FailCall("IwMerge::NonManifoldBoolean", 1, 1001);
    const auto brep = Convert();
    ASSERT_TRUE(brep);
    const BrepCounts counts = Count(*brep);
    // Nothing is shared now: 6 + 6 faces and 12 + 12 edges. The outside region is bounded by two
    // separate shells, hence the 2.
    EXPECT_EQ(counts.faces, 12u);
    EXPECT_EQ(counts.edges, 24u);
    EXPECT_EQ(counts.shells, (std::vector<unsigned long>{2, 1, 1}));
    ExpectNoMarkup(*brep);
    EXPECT_EQ(brep->ValidatePointers(), IW_SUCCESS);
}

TEST_F(NMTBrepConversionTest, FailureReleasesEveryPieceAndCopy) {
    struct Case {
        const char* operation;
        unsigned call;
        long status;
    };
    // The second member's build, and the fallback after a failed markup merge.
    for (const Case& c : {Case{"IwBrep::MakeTopologyFromData", 2, 4242},
                          Case{"IwMerge::PiecewiseMerge", 1, 4343}}) {
        SCOPED_TRACE(c.operation);
        // Failures set for the previous case must not carry over into this one.
        nmtlib::ClearFailures();
        // The second case needs this failure to reach its own, since PiecewiseMerge is the way
        // taken once the boolean has failed.
        nmtlib::FailCall("IwMerge::NonManifoldBoolean", 1, 1001);
        nmtlib::FailCall(c.operation, c.call, c.status);
        const unsigned long objects = context.GetObjectCount();
        IwBrep* out = nullptr;
        // The made-up statuses 4242 and 4343 must come back unchanged, which also shows that the
        // intended call was the one that failed.
        EXPECT_EQ(toKit.ConvertNMTBrep(&body, out), c.status);
        EXPECT_EQ(out, nullptr);
        // Compared with the count before the call, so the first member's finished piece must be
        // gone as well.
        EXPECT_EQ(context.GetObjectCount(), objects);
    }
}

TEST_F(NMTBrepConversionTest, BodyWithNothingToConvertIsRefused) {
    // Create is not called, so the body has no members.
    CvNlibNMTBrep empty(store);
    IwBrep* out = nullptr;
    EXPECT_EQ(toKit.ConvertNMTBrep(&empty, out), 1001);
    EXPECT_EQ(out, nullptr);
}

} // namespace
