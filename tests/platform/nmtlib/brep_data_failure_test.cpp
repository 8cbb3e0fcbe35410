/*
 * Checks that IwBrep::MakeTopologyFromData either builds the whole B-rep or changes nothing. The
 * tests start from the sound cube of WriteCube and then damage one record, pass an option the call
 * refuses, or make one allocation fail. Where state is compared, a Snapshot is taken after any
 * damage and just before the call, then set against a second one afterwards. Until a call succeeds
 * the attribute remains the test's to delete; after success it must be left alone.
 */
#include "kit_test.h"
#include "topology_fixtures.h"

#include "IwBrep.h"
#include "IwFace.h"
#include "IwLongAttribute.h"
#include "IwRegion.h"

#include <functional>
#include <vector>

namespace {

using topotest::RecordWriter;

// A cube's records as the shell convertor writes them, with an attribute on its first face and
// a trim curve on its first edge use.
void WriteCube(IwBrepData& data, IwTA<IwAttribute*>& attributes, const IwContext& context) {
    RecordWriter writer(data, context);
    writer.Shell(writer.Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1)), true);
    writer.Region(0, 1, false);
    data.solid = true;
    writer.PairAsWritten();
    // The face's index 0 below refers to this entry, so the array must be empty when the function
    // is called.
    attributes.Add(new (context) IwLongAttribute(9502, IW_AB_COPY, 7));
    data.faces[0].attributeIndices = new (context) IwTA<unsigned long>();
    data.faces[0].attributeIndices->Add(0);
    // The size is read before the curve is added, so it is the index the new curve gets. In the
    // other order the index would point one past the end.
    data.edgeuses[0].uvCurve = data.curves.GetSize();
    data.curves.Add(topotest::NewSegment(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)));
}

// What a failing call must leave as it was: the data's geometry, the attribute array and the
// B-rep.
struct Snapshot {
    // Only addresses are gathered and nothing is dereferenced later. A successful call sets the
    // data's curve and surface entries to null, so geometry taken by a failing call would show as
    // a difference.
    Snapshot(const IwBrepData& data, const IwTA<IwAttribute*>& attributes, const IwBrep& brep) {
        for (unsigned long i = 0; i < data.curves.GetSize(); ++i)
            pointers.push_back(data.curves[i]);
        for (unsigned long i = 0; i < data.surfaces.GetSize(); ++i)
            pointers.push_back(data.surfaces[i]);
        for (unsigned long i = 0; i < attributes.GetSize(); ++i)
            pointers.push_back(attributes[i]);
        IwTA<IwFace*> faces;
        brep.GetFaces(faces);
        IwTA<IwRegion*> regions;
        brep.GetRegions(regions);
        // Faces and regions show whether a half-built B-rep was left behind. Of the records only
        // the number of edge uses is kept, not their contents.
        counts = {faces.GetSize(), regions.GetSize(), data.edgeuses.GetSize()};
    }
    // The defaulted comparison goes through both vectors element by element, so order counts as
    // well as content.
    bool operator==(const Snapshot&) const = default;

    std::vector<const void*> pointers;
    std::vector<unsigned long> counts;
};

using Change = std::function<void(IwBrepData&)>;

// One named change to an otherwise sound cube, so that a refusal can be put down to that change
// alone.
struct BadRecords {
    const char* what;
    Change change;
};

// A use of the cube's edge record e (the first one), for links that stray to another edge.
unsigned long UseOfEdge(const IwBrepData& data, unsigned long edge) {
    for (unsigned long u = 0; u < data.edgeuses.GetSize(); ++u)
        if (data.edgeuses[u].element == edge)
            return u;
    // Also the answer when no use names the edge, so it cannot be told from a match at index 0.
    // Pass an edge that is known to be in use.
    return 0;
}

using BrepDataFailureTest = KitTest;

TEST_F(BrepDataFailureTest, RecordsThatDoNotMakeABrepGive1001AndLeaveEverythingAsItWas) {
    // The cube has one region, one shell, six faces and a single attribute, so even small values
    // such as 5, 3, 9 and 7 overrun their tables. The later cases keep every index in range and
    // break the links between records instead.
    const BadRecords cases[] = {
        {"regions past the table", [](IwBrepData& d) { d.numRegions = 5; }},
        {"shells past the table", [](IwBrepData& d) { d.regions[0].numShells = 3; }},
        {"face uses past the table", [](IwBrepData& d) { d.shells[0].numFaceuses = 9; }},
        {"face past the table", [](IwBrepData& d) { d.faceuses[0].face = 99; }},
        {"surface past the table", [](IwBrepData& d) { d.faces[0].surface = 99; }},
        {"loops past the table", [](IwBrepData& d) { d.faces[0].firstLoop = 99; }},
        {"edge uses past the table", [](IwBrepData& d) { d.loops[0].numEdgeuses = 999; }},
        {"edge past the table", [](IwBrepData& d) { d.edgeuses[0].element = 99; }},
        {"curve past the table", [](IwBrepData& d) { d.edges[0].curve = 99; }},
        {"vertex past the table", [](IwBrepData& d) { d.edges[0].endVertex = 99; }},
        {"trim curve past the table", [](IwBrepData& d) { d.edgeuses[0].uvCurve = 99; }},
        {"partner past the table", [](IwBrepData& d) { d.edgeuses[0].partners[0] = 999; }},
        {"attribute past the table", [](IwBrepData& d) { (*d.faces[0].attributeIndices)[0] = 7; }},
        {"surface named twice", [](IwBrepData& d) { d.faces[1].surface = d.faces[0].surface; }},
        {"curve named twice", [](IwBrepData& d) { d.edges[1].curve = d.edges[0].curve; }},
        {"trim curve that is an edge's",
         [](IwBrepData& d) { d.edgeuses[0].uvCurve = d.edges[3].curve; }},
        {"edge use of another loop", [](IwBrepData& d) { d.edgeuses[0].loop = 1; }},
        {"loop without uses", [](IwBrepData& d) { d.loops[0].numEdgeuses = 0; }},
        {"partner of another edge",
         [](IwBrepData& d) {
             // The index is valid, but the use it names runs along the edge of edge use 4, so only
             // a comparison of the edges can reveal the bad link. The cast is needed because
             // partners are signed.
             d.edgeuses[0].partners[0] = static_cast<long>(UseOfEdge(d, d.edgeuses[4].element));
         }},
        {"two links reaching one use",
         [](IwBrepData& d) { d.edgeuses[0].partners[1] = d.edgeuses[0].partners[0]; }},
        {"an edge's uses in two cycles",
         [](IwBrepData& d) {
             for (unsigned long u = 0; u < d.edgeuses.GetSize(); ++u)
                 if (d.edgeuses[u].element == 0) {
                     // Both links of a use lead back to itself, so the edge's two uses form
                     // separate cycles instead of one. The complement keeps one link negative and
                     // distinct even for index 0, where ~0 is -1.
                     d.edgeuses[u].partners[0] = ~static_cast<long>(u);
                     d.edgeuses[u].partners[1] = static_cast<long>(u);
                 }
         }},
        {"a face turned against its neighbours",
         [](IwBrepData& d) { d.faceuses[0].sense = false; }},
        {"a shell of wires", [](IwBrepData& d) { d.shells[0].shellType = 2; }},
        {"an open region in solid data",
         [](IwBrepData& d) {
             d.regions[0].open = true;
             d.solid = true;
         }},
        {"an enclosing void that is no void",
         [](IwBrepData& d) { d.regions[0].enclosingVoid = 0; }},
    };
    for (const BadRecords& bad : cases) {
        // Data, attributes and B-rep are made afresh for each case, so one damaged record cannot
        // affect the next.
        IwBrepData data(true);
        IwTA<IwAttribute*> attributes;
        WriteCube(data, attributes, m_context);
        // The change must come before the snapshot; otherwise a case that alters what the snapshot
        // holds would be reported as damage done by the call.
        bad.change(data);
        IwBrep brep;
        const Snapshot before(data, attributes, brep);
        EXPECT_EQ(brep.MakeTopologyFromData(data, attributes, 0, 1), IW_ERR_GENERAL) << bad.what;
        EXPECT_TRUE(Snapshot(data, attributes, brep) == before) << bad.what;
        // The refused call did not take the attribute over, so it is freed here.
        delete attributes[0];
    }
}

TEST_F(BrepDataFailureTest, OnlyMergeType0AndTakingOverAreOffered) {
    IwBrepData data(true);
    IwTA<IwAttribute*> attributes;
    WriteCube(data, attributes, m_context);
    IwBrep brep;
    EXPECT_EQ(brep.MakeTopologyFromData(data, attributes, 1, 1), IW_ERR_GENERAL);
    EXPECT_EQ(brep.MakeTopologyFromData(data, attributes, 0, 0), IW_ERR_GENERAL);
    // Makes the next call of that name return 2305 once. The call after it, with the same data,
    // must succeed, which shows that all three refusals left the data fit for use.
    nmtlib::FailCall("IwBrep::MakeTopologyFromData", 1, 2305);
    EXPECT_EQ(brep.MakeTopologyFromData(data, attributes, 0, 1), 2305);
    ASSERT_EQ(brep.MakeTopologyFromData(data, attributes, 0, 1), IW_SUCCESS);
    EXPECT_EQ(brep.ValidatePointers(), IW_SUCCESS);
}

TEST_F(BrepDataFailureTest, EachFailedAllocationGives1002AndLeavesEverythingAsItWas) {
    const unsigned failures = sx::test::ForEachAllocationFailure([this](unsigned n) {
        // The cube and the first snapshot allocate too, so injection stays off until they are
        // complete.
        sx::test::AllocationFailure::Disarm();
        IwBrepData data(true);
        IwTA<IwAttribute*> attributes;
        WriteCube(data, attributes, m_context);
        IwBrep brep;
        const Snapshot before(data, attributes, brep);
        // Kept apart from the array, so the ownership check and the delete below do not depend on
        // what the call leaves in it.
        IwAttribute* attribute = attributes[0];
        sx::test::AllocationFailure::FailNth(n);
        const long status = brep.MakeTopologyFromData(data, attributes, 0, 1);
        // Nothing failed in this round, so the B-rep has taken the attribute and the delete below
        // must not be reached.
        if (!sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, IW_SUCCESS);
            EXPECT_EQ(brep.ValidatePointers(), IW_SUCCESS);
            return;
        }
        EXPECT_EQ(status, IW_ERR_OUT_OF_MEMORY) << "allocation " << n;
        EXPECT_TRUE(Snapshot(data, attributes, brep) == before) << "allocation " << n;
        // An attribute still marked as owned would mean that a half-built element had kept hold of
        // it, and the delete that follows would be wrong.
        EXPECT_FALSE(attribute->IsOwned());
        delete attribute;
    });
    // A floor on the number of injected failures, so that the test cannot pass by exercising
    // almost none.
    EXPECT_GT(failures, 20u);
}

} // namespace
