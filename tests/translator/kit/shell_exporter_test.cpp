// Kit B-reps back into the object model: which solids, voids, sheets and leftovers the walk from
// the infinite region inwards makes of them, over one store.

#include "bounded_stack.h"
#include "kit_shapes.h"
#include "kit_solids.h"
#include "kit_test.h"

#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"
#include "CvTSLibToNlibObject.h"

#include "IwBSplineCurve.h"
#include "IwEdge.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using sx::test::KitSolidWriter;

// Holds both sides of a conversion for the test: kit owns the input B-rep, solid the result,
// status the code returned. A further Convert replaces both owners, so references obtained through
// AsBrep or AsNMTBrep end there.
class ShellExporterTest : public KitTest {
protected:
    // The conversion of brep (which the test then deletes); null with the status on failure.
    CvNlibAbstractSolid* Convert(IwBrep* brep) {
        // Taken over before the conversion, so the input is deleted after a failure too. A B-rep
        // that kit already holds must not come through here: reset would delete it and leave the
        // converter a dangling pointer.
        kit.reset(brep);
        CvNlibAbstractSolid* out = nullptr;
        status = converter.ConvertIwBrep(brep, out);
        solid.reset(out);
        return out;
    }

    // The cast holds when the major type matches. The check reports a mismatch without stopping
    // the test, and solid is dereferenced, so call this after asserting that Convert gave a
    // result.
    const CvNlibBrep& AsBrep() const {
        EXPECT_EQ(solid->GetMajorType(), CvNlibMajorBrep);
        return static_cast<const CvNlibBrep&>(*solid);
    }
    const CvNlibNMTBrep& AsNMTBrep() const {
        EXPECT_EQ(solid->GetMajorType(), CvNlibMajorNMTBrep);
        return static_cast<const CvNlibNMTBrep&>(*solid);
    }

    // Declared before the converter, which is built from workspace(); members are destroyed in
    // reverse order, so the converter goes before the stack it uses.
    CvNlibStack workspace;
    CvTSLibToNlibObject converter{workspace(), 0.001};
    KitSolidWriter writer{context};
    std::unique_ptr<IwBrep> kit;
    CvStdAutoPtr<CvNlibAbstractSolid> solid;
    long status = 0;
};

TEST_F(ShellExporterTest, SingleSolidIsOneBrepWithOneOuterShellOverOneRecordPerElement) {
    writer.Solid(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    ASSERT_NE(Convert(writer.Build()), nullptr) << status;
    const CvNlibBrep& brep = AsBrep();
    EXPECT_FALSE(brep.IsOpenShell());
    ASSERT_EQ(brep.GetClosedShells().size(), 1u);
    const CvNlibShell& outer = *brep.GetClosedShells()[0].first;
    EXPECT_TRUE(outer.IsClosed());
    EXPECT_TRUE(outer.IsManifold());
    EXPECT_EQ(outer.CountFaces(), 6u);
    // The shell is listed from inside the solid (flag false), where every face runs against
    // its outward normal.
    for (const auto& face : outer.GetFaces())
        EXPECT_FALSE(face.second);
    const CvNlibSolidComponents& store = brep.GetComponents();
    // Shared elements count once: six faces of four edges make 24 edge uses, two to an edge, hence
    // 12 edges; their 24 corners meet in threes, hence 8 vertices. The loops stay one per face.
    EXPECT_EQ(store.GetNumberFaces(), 6u);
    EXPECT_EQ(store.GetNumberEdges(), 12u);
    EXPECT_EQ(store.GetNumberVertices(), 8u);
    EXPECT_EQ(store.GetNumberLoops(), 6u);
}

TEST_F(ShellExporterTest, SolidWithCavityHasOneVoidShell) {
    writer.Solid(IwVector3d(0, 0, 0), IwVector3d(10, 10, 10),
                 {{IwVector3d(2, 2, 2), IwVector3d(8, 8, 8)}});
    ASSERT_NE(Convert(writer.Build()), nullptr) << status;
    const CvNlibBrep& brep = AsBrep();
    ASSERT_EQ(brep.GetClosedShells().size(), 2u);
    // The outer shell comes first with flag false, and the void follows with the opposite flag.
    EXPECT_FALSE(brep.GetClosedShells()[0].second);
    EXPECT_TRUE(brep.GetClosedShells()[1].second) << "the void carries the flag";
    EXPECT_EQ(brep.GetClosedShells()[1].first->CountFaces(), 6u);
    EXPECT_EQ(brep.GetComponents().GetNumberFaces(), 12u);
}

TEST_F(ShellExporterTest, SolidInAnothersCavityIsANonManifoldBrepWithTheInnerSolidFirst) {
    const unsigned long outer = writer.Solid(IwVector3d(0, 0, 0), IwVector3d(10, 10, 10),
                                             {{IwVector3d(2, 2, 2), IwVector3d(8, 8, 8)}});
    // The number returned for the outer solid plus one stands for its void, the same sum
    // WriteNestedSolids carries from level to level; it places this box inside the cavity.
    writer.Solid(IwVector3d(4, 4, 4), IwVector3d(6, 6, 6), {}, outer + 1);
    ASSERT_NE(Convert(writer.Build()), nullptr) << status;
    const CvNlibNMTBrep& body = AsNMTBrep();
    ASSERT_EQ(body.GetBreps().size(), 2u);
    EXPECT_EQ(body.GetNMTShells().size(), 0u);
    const CvNlibBrep& inner = *body.GetBreps()[0];
    const CvNlibBrep& enclosing = *body.GetBreps()[1];
    ASSERT_EQ(inner.GetClosedShells().size(), 1u);
    ASSERT_EQ(enclosing.GetClosedShells().size(), 2u);
    minmaxbox box{};
    // The extent tells the two solids apart: 4 to 6 is the inner box, while the enclosing one runs
    // from 0 to 10. The margin of 0.01 leaves room for a box slightly larger than the faces.
    ASSERT_EQ(inner.GetMinMaxBox(box), 1000);
    EXPECT_NEAR(box.xmin, 4.0, 0.01);
    EXPECT_NEAR(box.xmax, 6.0, 0.01);
    EXPECT_TRUE(inner.GetComponents() == enclosing.GetComponents()) << "one shared store";
}

TEST_F(ShellExporterTest, SolidsTouchingAtAFaceShareOneFaceRecordUsedWithBothSenses) {
    topotest::RecordWriter& records = writer.Records();
    IwBrepData& data = writer.Data();
    const std::vector<unsigned long> a = records.Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    const IwVector3d o(1, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // Five faces of the second box, from x = 1 to x = 2; its side at x = 1 is left out because the
    // first box already has it. The order of the two directions matters: their cross product
    // points out of the box, as y × x = −z does for the bottom.
    const std::vector<unsigned long> b{records.Face(o, y, x), records.Face(o + z, x, y),
                                       records.Face(o, x, z), records.Face(o + y, z, x),
                                       records.Face(o + x, y, z)};
    const unsigned long shared = a[5];
    records.Shell(a, true);
    const unsigned long shellB = records.Shell(b, true);
    // The sixth face of the second box is the first box's face used again, with sense false
    // because it was written to point out of the first box and so points into the second. The use
    // goes to the end of the array, so it must follow directly on writing shell B, and that
    // shell's count has to grow with it.
    data.faceuses.Add(IwFaceuseData{shared, false});
    ++data.shells[shellB].numFaceuses;
    // Two regions of one shell each, so the boxes stay two solids although they share a face.
    records.Region(0, 1, false);
    records.Region(1, 1, false);
    ASSERT_NE(Convert(writer.Build(true)), nullptr) << status;

    const CvNlibNMTBrep& body = AsNMTBrep();
    ASSERT_EQ(body.GetBreps().size(), 2u);
    // The shared face and its border count once: 6 + 5 = 11 faces, and 12 + 12 − 4 = 20 edges.
    EXPECT_EQ(body.GetComponents().GetNumberFaces(), 11u);
    EXPECT_EQ(body.GetComponents().GetNumberEdges(), 20u);
    // The face both outer shells use, and the senses they use it with.
    std::vector<std::pair<unsigned, bool>> uses[2];
    for (int i = 0; i < 2; ++i) {
        const CvNlibBrep& member = *body.GetBreps()[i];
        ASSERT_EQ(member.GetClosedShells().size(), 1u);
        for (const auto& face : member.GetClosedShells()[0].first->GetFaces())
            uses[i].emplace_back(face.first, face.second);
    }
    // Face numbers of the two members can be compared because both index the same store. Exactly
    // one match is wanted: none would mean that the face was duplicated, more that faces were
    // mixed up between the boxes.
    int sharedFaces = 0;
    for (const auto& [face, sense] : uses[0])
        for (const auto& [other, otherSense] : uses[1])
            if (face == other) {
                ++sharedFaces;
                EXPECT_NE(sense, otherSense);
            }
    EXPECT_EQ(sharedFaces, 1);
}

TEST_F(ShellExporterTest, LoneSheetIsAnOpenShell) {
    // Two unit squares side by side, meeting along x = 1; being connected, they must come out as
    // one shell of two faces and not as two shells.
    writer.Sheet(
        {writer.Records().Face(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)),
         writer.Records().Face(IwVector3d(1, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0))});
    ASSERT_NE(Convert(writer.Build()), nullptr) << status;
    const CvNlibBrep& brep = AsBrep();
    EXPECT_TRUE(brep.IsOpenShell());
    ASSERT_EQ(brep.GetOpenShells().size(), 1u);
    EXPECT_EQ(brep.GetOpenShells()[0]->CountFaces(), 2u) << "each face once";
    EXPECT_FALSE(brep.GetOpenShells()[0]->IsClosed());
}

TEST_F(ShellExporterTest, FaceHangingOffASolidIsASingleFaceSheetBesideIt) {
    writer.Solid(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    // The square runs from x = 1 to x = 2 at z = 0 and meets the box along one bottom edge. In
    // spite of that contact the box must keep its six faces and the square must form a sheet of
    // its own.
    writer.Sheet(
        {writer.Records().Face(IwVector3d(1, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0))});
    ASSERT_NE(Convert(writer.Build(true)), nullptr) << status;
    const CvNlibNMTBrep& body = AsNMTBrep();
    ASSERT_EQ(body.GetBreps().size(), 2u);
    const CvNlibBrep& box = *body.GetBreps()[0];
    const CvNlibBrep& sheet = *body.GetBreps()[1];
    ASSERT_EQ(box.GetClosedShells().size(), 1u);
    EXPECT_EQ(box.GetClosedShells()[0].first->CountFaces(), 6u);
    ASSERT_TRUE(sheet.IsOpenShell());
    ASSERT_EQ(sheet.GetOpenShells().size(), 1u);
    EXPECT_EQ(sheet.GetOpenShells()[0]->CountFaces(), 1u);
    EXPECT_EQ(body.GetComponents().GetNumberFaces(), 7u);
}

// Solids nested in each other's cavities, level 0 outermost: each box but the innermost has one
// void, which holds the next box.
void WriteNestedSolids(KitSolidWriter& writer, unsigned depth) {
    // The outermost box lies in no void, so the first level passes the value for no record.
    unsigned long enclosingVoid = IW_NO_RECORD;
    // Each level moves in by 3 on every side, and a void's walls lie 1 inside its box, which
    // leaves a gap of 2 before the next box. With depth 100 the outermost box runs from 0 to 600
    // with its void from 1 to 599, the next from 3 to 597, and the innermost from 297 to 303.
    const double size = 6.0 * depth;
    for (unsigned level = 0; level < depth; ++level) {
        const double low = 3.0 * level;
        const double high = size - low;
        std::vector<std::pair<IwVector3d, IwVector3d>> voids;
        if (level + 1 < depth)
            voids.emplace_back(IwVector3d(low + 1, low + 1, low + 1),
                               IwVector3d(high - 1, high - 1, high - 1));
        enclosingVoid = writer.Solid(IwVector3d(low, low, low), IwVector3d(high, high, high), voids,
                                     enclosingVoid) +
                        1;
    }
}

// The walk keeps its work off the call stack: solids nested a hundred deep, which a walk
// recursing for each level overflows on this stack, convert whole, the innermost solid first.
TEST_F(ShellExporterTest, SolidsNestedDeepConvertOnASmallStack) {
    constexpr unsigned kDepth = 100;
    WriteNestedSolids(writer, kDepth);
    // Built on the ordinary stack, so that the small one carries the conversion alone. With 64 KiB
    // for 100 levels, recursion would have about 655 bytes per level.
    IwBrep* brep = writer.Build();
    ASSERT_NE(brep, nullptr);
    ASSERT_TRUE(sx::test::RunOnBoundedStack(64 * 1024, [&] { Convert(brep); }));
    ASSERT_NE(solid.get(), nullptr) << status;
    const CvNlibNMTBrep& body = AsNMTBrep();
    ASSERT_EQ(body.GetBreps().size(), kDepth);
    EXPECT_EQ(body.GetNMTShells().size(), 0u);
    // The innermost solid stands at index 0 and has no cavity, hence one shell; the others have an
    // outer shell and a void.
    for (unsigned i = 0; i < kDepth; ++i)
        ASSERT_EQ(body.GetBreps()[i]->GetClosedShells().size(), i == 0 ? 1u : 2u) << i;
    minmaxbox box{};
    ASSERT_EQ(body.GetBreps()[0]->GetMinMaxBox(box), 1000);
    EXPECT_NEAR(box.xmin, 3.0 * (kDepth - 1), 0.01);
    // 99 boxes with a void have 12 faces and the innermost has 6: 1200 − 6 = 1194.
    EXPECT_EQ(body.GetComponents().GetNumberFaces(), 12 * kDepth - 6);
}

// A sheet whose faces close upon themselves has its two sides in two shells of the infinite
// region, each lying beyond the other, so that the walk comes back to the region it started
// from; it stops there with a report naming the region.
TEST_F(ShellExporterTest, SheetClosedUponItselfIsARegionCycleReportedWithoutASolid) {
    // The six faces of a box written as a sheet instead of a solid: they enclose a space, yet no
    // solid region is declared for it.
    writer.Sheet(writer.Records().Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1)));
    EXPECT_EQ(Convert(writer.Build(true)), nullptr);
    EXPECT_EQ(status, 2325);
    // Must be asserted before back() is read, since an empty list has no last report.
    ASSERT_TRUE(Reported(2325));
    const nmtlib::ErrorReport& report = nmtlib::ErrorReports().back();
    EXPECT_EQ(report.code, 2325);
    ASSERT_TRUE(report.text.has_value());
    EXPECT_NE(report.text->find("Region 0 of the B-rep is reached again"), std::string::npos)
        << *report.text;
}

TEST_F(ShellExporterTest, WireShellsOnlyGiveNoSolid) {
    // A B-rep holding one wire edge and no face, so there is nothing to make a shell of. Convert
    // takes ownership, hence no delete here.
    auto* brep = new (context) IwBrep(0.001);
    IwEdge* edge = nullptr;
    ASSERT_EQ(brep->CreateWireEdgeFromCurve(
                  sx::test::Line(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)),
                  IwExtent1d(0, 1), edge),
              IW_SUCCESS);
    EXPECT_EQ(Convert(brep), nullptr);
    EXPECT_EQ(status, 1001);
}

// A kit B-rep the way back cannot take whole gives its status and nothing made of it.
TEST_F(ShellExporterTest, FaceOnASurfaceOfNoKnownKindGivesNoSolid) {
    IwBrepData data(true);
    // The same kind of box converts when it goes through the fixture's writer. Here the records
    // are turned into topology directly, and this B-rep is refused with 1001.
    topotest::RecordWriter records(data, context);
    records.Shell(records.Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1)), false);
    records.Region(0, 1, false);
    records.PairAsWritten();
    auto* brep = new (context) IwBrep(0.001);
    IwTA<IwAttribute*> attributes;
    ASSERT_EQ(brep->MakeTopologyFromData(data, attributes, 0, 1), IW_SUCCESS);
    EXPECT_EQ(Convert(brep), nullptr);
    EXPECT_EQ(status, 1001);
}

TEST_F(ShellExporterTest, EachAllocationFailureGivesNoSolid) {
    const unsigned long outer = writer.Solid(IwVector3d(0, 0, 0), IwVector3d(10, 10, 10),
                                             {{IwVector3d(2, 2, 2), IwVector3d(8, 8, 8)}});
    writer.Solid(IwVector3d(4, 4, 4), IwVector3d(6, 6, 6), {}, outer + 1);
    // Kept in kit and reused for every run. The runs call the converter directly because the
    // fixture's Convert would delete the B-rep it is given again.
    kit.reset(writer.Build());
    ASSERT_NE(kit, nullptr);
    const unsigned failing = ExpectEachAllocationFailureReported([&](unsigned n) {
        CvNlibAbstractSolid* out = nullptr;
        // Armed right before the conversion, after the input has been built, so that the count
        // starts with the conversion's own allocations.
        sx::test::AllocationFailure::FailNth(n);
        const long result = converter.ConvertIwBrep(kit.get(), out);
        // Holds in both directions: a failure must leave no partial result in out, and a success
        // must set it.
        EXPECT_EQ(out == nullptr, result != 1000) << n;
        delete out;
        return result;
    });
    // Guards against an empty pass: if few allocations were made to fail, the runs would prove
    // little about the conversion.
    EXPECT_GT(failing, 100u);
}

} // namespace
