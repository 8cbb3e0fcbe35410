/*
 * Checks how a tree of kit assembly instances is flattened into placed copies of its B-reps. A
 * test builds the tree with Placement and Instance, and Disassemble sends it through an adapter
 * into the recording receptacle, whose breps and calls then show what arrived and in what order.
 * The copies live in the same kit context as the tree, so both the tree and the receptacle's breps
 * must be gone before the context counts as empty. Later tests cover failing passes, failing
 * allocations and the printed dump of a tree.
 */
#include "attribute_text.h"
#include "kit_shapes.h"
#include "kit_test.h"
#include "recording_receptacle.h"

#include "CvTSLibAssemblyDisassembly.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwVector3dAttribute.h"
#include "IwVertex.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

using sx::test::PointBrep;
using sx::test::RecordingReceptacle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class AssemblyDisassemblyTest : public KitTest {
protected:
    IwAxis2Placement Placement(const IwVector3d& origin, const IwVector3d& x, const IwVector3d& y) {
        IwAxis2Placement placement;
        EXPECT_EQ(placement.SetCanonical(origin, x, y), 1000);
        return placement;
    }

    IwAssemblyInstance* Instance(IwAssembly* assembly, const IwAxis2Placement& placement,
                                 const IwVector3d& scale = IwVector3d(1, 1, 1),
                                 bool mirrored = false) {
        return new (context) IwAssemblyInstance("", assembly, placement, scale, mirrored);
    }

    void Colour(IwAObject& object, const IwVector3d& value) {
        object.AddAttribute(new (context) IwVector3dAttribute(CvTSLibColorId, IW_AB_COPY, value));
    }
    void Name(IwAObject& object, const char* text) {
        auto* name = new (context) CvTSLibStringAttribute(CvTSLibNameId, IW_AB_COPY);
        name->SetValue(text);
        object.AddAttribute(name);
    }

    // Where the shell vertex of the n-th B-rep the receptacle received lies.
    IwVector3d Received(unsigned n) {
        // Only the first shell vertex is read, so this suits the B-reps of PointBrep; a sheet has
        // its corners read with GetVertices instead. at() throws when fewer than n + 1 B-reps
        // arrived.
        IwTA<IwVertex*> vertices;
        receptacle.breps.at(n)->GetShellVertices(vertices);
        return vertices[0]->GetPoint();
    }

    long Disassemble(IwAssemblyInstance* instance) {
        CvTSLibReceptacleInterfaceReceptacle into(nullptr, receptacle);
        return DisassembleAssemblyInstance(instance, into);
    }

    RecordingReceptacle receptacle;
};

TEST_F(AssemblyDisassemblyTest, NestedInstancesPlaceACopyOfEachBrepInnermostFirst) {
    const IwVector3d p(1, 0, 0);
    // inner sends (x, y, z) to (-y, x, z + 5) and outer sends it to (10 - z, y, x). The point (1,
    // 0, 0) therefore goes to (0, 1, 5) and then to (5, 1, 0). Applying outer first would give (0,
    // 10, 6), so the check tells the two orders apart.
    const IwAxis2Placement inner = Placement({0, 0, 5}, {0, 1, 0}, {-1, 0, 0});
    const IwAxis2Placement outer = Placement({10, 0, 0}, {0, 0, 1}, {0, 1, 0});
    auto* part = new (context) IwAssembly("part");
    part->PostInsert(PointBrep(context, p));
    part->PostInsert(sx::test::Sheet(context, 0, 0, 1, 0));
    auto* group = new (context) IwAssembly("group");
    group->PostInsert(Instance(part, inner));
    IwAssemblyInstance* top = Instance(group, outer);

    EXPECT_EQ(Disassemble(top), 1000);
    ASSERT_EQ(receptacle.breps.size(), 2u);
    EXPECT_LT(Received(0).DistanceBetween(IwVector3d(5, 1, 0)), 1e-12);
    // The sheet's corners (x, y, 0) go to (-y, x, 5) inside, then to (5, x, -y).
    std::vector<IwVector3d> corners;
    IwTA<IwVertex*> placed;
    receptacle.breps[1]->GetVertices(placed);
    for (unsigned long i = 0; i < placed.GetSize(); ++i)
        corners.push_back(placed[i]->GetPoint());
    EXPECT_EQ(receptacle.breps[1]->ValidatePointers(), 1000);
    for (const IwVector3d& expected :
         {IwVector3d(5, 0, 0), IwVector3d(5, 1, 0), IwVector3d(5, 0, -1), IwVector3d(5, 1, -1)}) {
        EXPECT_TRUE(
            std::any_of(corners.begin(), corners.end(),
                        [&](const IwVector3d& c) { return c.DistanceBetween(expected) < 1e-12; }))
            << expected.x << " " << expected.y << " " << expected.z;
    }
    // The originals stay where they were.
    IwTA<IwSAGObject*> components;
    // The originals belong to the tree, so they have to be read before it is deleted. The
    // comparison is exact, since an untouched point has no rounding.
    part->GetComponents(components);
    IwTA<IwVertex*> vertices;
    static_cast<IwBrep*>(components[0])->GetShellVertices(vertices);
    EXPECT_EQ(vertices[0]->GetPoint(), p);
    delete top;
}

TEST_F(AssemblyDisassemblyTest, AMirroredInstanceTransformsMirrorsThenScales) {
    auto* part = new (context) IwAssembly("part");
    part->PostInsert(PointBrep(context, IwVector3d(1, 2, 3)));
    // The placement sends (1, 2, 3) to (-2, 1, 4). The mirror turns z about the placement's origin
    // at z = 1, so 4 becomes -2, and the scale then doubles x to give (-4, 1, -2). Scaling before
    // placing would double the local x and end at (-2, 2, -2).
    const IwAxis2Placement placement = Placement({0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
    IwAssemblyInstance* mirrored = Instance(part, placement, IwVector3d(2, 1, 1), true);

    EXPECT_EQ(Disassemble(mirrored), 1000);
    ASSERT_EQ(receptacle.breps.size(), 1u);
    EXPECT_LT(Received(0).DistanceBetween(IwVector3d(-4, 1, -2)), 1e-12);
    delete mirrored;
}

TEST_F(AssemblyDisassemblyTest, CopiesInheritTheInstancesAttributes) {
    auto* part = new (context) IwAssembly("part");
    IwBrep* bolt = PointBrep(context, IwVector3d(0, 0, 0));
    Name(*bolt, "Bolt");
    Colour(*bolt, IwVector3d(0, 1, 0));
    sx::test::MarkIdentifier(*bolt, 17);
    part->PostInsert(bolt);
    IwAssemblyInstance* frame = Instance(part, IwAxis2Placement());
    Name(*frame, "Frame");
    Colour(*frame, IwVector3d(0.5, 0, 0));
    sx::test::MarkIdentifier(*frame, 9);

    EXPECT_EQ(Disassemble(frame), 1000);
    EXPECT_THAT(receptacle.calls, ElementsAre("brep 17 (9) 0"));
    ASSERT_EQ(receptacle.breps.size(), 1u);
    const IwBrep& copy = *receptacle.breps[0];
    // The instance's attributes are merged into the copy's three instead of being added beside
    // them: the names are joined, the instance's colour replaces the component's, and the
    // instance's 9 follows the component's 17 in parentheses.
    ASSERT_EQ(copy.GetAttributes().GetSize(), 3u);
    const auto* name =
        static_cast<const CvTSLibStringAttribute*>(copy.FindAttribute(CvTSLibNameId));
    EXPECT_EQ(sx::test::Text(name->GetValue()), "Frame: Bolt");
    const auto* colour =
        static_cast<const IwVector3dAttribute*>(copy.FindAttribute(CvTSLibColorId));
    EXPECT_EQ(colour->GetValue(), IwVector3d(0.5, 0, 0));
    delete frame;
}

TEST_F(AssemblyDisassemblyTest, MarkedComponentsReachThePassOfTheirKind) {
    auto* part = new (context) IwAssembly("part");
    IwBrep* marked = PointBrep(context, IwVector3d(1, 2, 3));
    sx::test::MarkKind(*marked, 1);
    part->PostInsert(marked);
    part->PostInsert(PointBrep(context, IwVector3d(0, 0, 0)));
    // The placement shifts z by 1, so the marked point (1, 2, 3) has to arrive in the point pass
    // as (1, 2, 4), while the unmarked one goes through the B-rep pass.
    IwAssemblyInstance* instance = Instance(part, Placement({0, 0, 1}, {1, 0, 0}, {0, 1, 0}));
    EXPECT_EQ(Disassemble(instance), 1000);
    EXPECT_THAT(receptacle.calls, ElementsAre("point No name available (1, 2, 4) 1 attributes",
                                              "brep No name available 0"));
    delete instance;
}

TEST_F(AssemblyDisassemblyTest, AnEmptyAssemblyPassesNothing) {
    IwAssemblyInstance* empty = Instance(new (context) IwAssembly("empty"), IwAxis2Placement());
    EXPECT_EQ(Disassemble(empty), 1000);
    // An instance without an assembly is treated like one with an empty assembly: success, with no
    // call.
    IwAssemblyInstance* none = Instance(nullptr, IwAxis2Placement());
    EXPECT_EQ(Disassemble(none), 1000);
    EXPECT_THAT(receptacle.calls, IsEmpty());
    delete empty;
    delete none;
}

TEST_F(AssemblyDisassemblyTest, AFailingPassEndsTheWalkWithTheCopyKept) {
    auto* part = new (context) IwAssembly("part");
    for (double x : {1.0, 2.0, 3.0})
        part->PostInsert(PointBrep(context, IwVector3d(x, 0, 0)));
    IwAssemblyInstance* instance = Instance(part, IwAxis2Placement());
    // The second of the three passes fails. Two B-reps are there afterwards, as the receptacle
    // keeps the one it reports the failure for, and the third is not reached.
    receptacle.FailCall(2, 2010);
    EXPECT_EQ(Disassemble(instance), 2010);
    EXPECT_EQ(receptacle.breps.size(), 2u);
    delete instance;
    receptacle.breps.clear();
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(AssemblyDisassemblyTest, RunningOutOfMemoryLeavesNothingBehind) {
    auto* part = new (context) IwAssembly("part");
    IwBrep* bolt = PointBrep(context, IwVector3d(1, 0, 0));
    Name(*bolt, "Bolt");
    part->PostInsert(bolt);
    auto* group = new (context) IwAssembly("group");
    group->PostInsert(Instance(part, Placement({0, 0, 5}, {0, 1, 0}, {-1, 0, 0})));
    IwAssemblyInstance* top = Instance(group, IwAxis2Placement(), IwVector3d(1, 1, 2), true);
    Name(*top, "Frame");
    const unsigned long before = context.GetObjectCount();
    ExpectEachAllocationFailureReported([&](unsigned n) {
        // A fresh receptacle for each n frees the copies of that try before the next. The failure
        // is armed last, so that setting up the receptacle and the adapter does not use up the
        // count.
        RecordingReceptacle fresh;
        CvTSLibReceptacleInterfaceReceptacle into(nullptr, fresh);
        sx::test::AllocationFailure::FailNth(n);
        const long status = DisassembleAssemblyInstance(top, into);
        EXPECT_LE(fresh.breps.size(), 1u);
        return status;
    });
    EXPECT_EQ(context.GetObjectCount(), before);
    delete top;
}

TEST_F(AssemblyDisassemblyTest, TheDefaultPassReleasesTheInstanceEvenWhenItFails) {
    auto* part = new (context) IwAssembly("part");
    part->PostInsert(PointBrep(context, IwVector3d(1, 0, 0)));
    receptacle.disassembleInstances = true;
    // The pass of the instance itself is call 1, so the failure falls on its B-rep, call 2. The
    // test keeps no pointer to the instance: the pass takes it over and frees it even when it
    // returns 2010, which the empty context at the end confirms.
    receptacle.FailCall(2, 2010);
    EXPECT_EQ(receptacle.PassAssemblyInstance(CvNoIdentifier::Shared(),
                                              Instance(part, IwAxis2Placement())),
              2010);
    EXPECT_THAT(receptacle.calls,
                ElementsAre("assembly instance No name available", "brep No name available 0"));
    receptacle.breps.clear();
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(AssemblyDisassemblyTest, ADumpShowsTheTreeWithNamesAndColours) {
    auto* part = new (context) IwAssembly("part");
    IwBrep* plate = PointBrep(context, IwVector3d(0, 0, 0));
    Colour(*plate, IwVector3d(0, 1, 0));
    part->PostInsert(plate);
    auto* group = new (context) IwAssembly("group");
    IwBrep* bolt = PointBrep(context, IwVector3d(0, 0, 0));
    sx::test::MarkIdentifier(*bolt, 17);
    group->PostInsert(bolt);
    group->PostInsert(Instance(part, IwAxis2Placement()));
    IwAssemblyInstance* top = Instance(group, IwAxis2Placement());
    sx::test::MarkIdentifier(*top, 9);
    Colour(*top, IwVector3d(0.5, 0, 0.25));

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(DumpAssemblyInstance2(top), 1000);
    // Components appear in the order they were inserted, two spaces deeper than their instance. A
    // colour is printed under the heading it belongs to, and an object without an identifier has a
    // bare heading.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Assembly Instance 9:\n"
                                                        "::Color (0.5, 0, 0.25)\n"
                                                        "  Object 17:\n"
                                                        "  Assembly Instance:\n"
                                                        "    Object:\n"
                                                        "    ::Color (0, 1, 0)\n");
    delete top;
}

} // namespace
