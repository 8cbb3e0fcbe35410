/*
 * Exercises assemblies, which own their members, and instances, which place a shared assembly by a
 * transform and may themselves be members of another assembly. An assembly lives as long as some
 * instance refers to it, so the tests create it with new, hand it to an instance and never delete
 * it themselves. Walking an instance goes down through nested instances, composing transforms and
 * merging attributes on the way, and the results arrive as copies in a receptacle, as the members
 * themselves in a visitor, or as a count, a box or a printed dump. A cycle stops such a walk with
 * 2325.
 */
#include "cv_test.h"
#include "nlib_matrices.h"
#include "test_identifier.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibObjectAttributes.h"
#include "CvStdAutoPtr.h"

#include "nlib/points.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using sx::test::ForEachAllocationFailure;

// A point that counts its deletions.
class CountedPoint : public CvNlibPoint {
public:
    // The counter is held by reference, so it must outlive the point. Tests declare it before the
    // instance that finally deletes the point.
    CountedPoint(int& deletions, double x) : CvNlibPoint(x, 0, 0), m_deletions(deletions) {}
    ~CountedPoint() override { ++m_deletions; }

private:
    int& m_deletions;
};

// Keeps every entity it is handed, in order.
class KeepingReceptacle : public CvNlibAssemblyEntityReceptacle {
public:
    bool KeepsEntities() const override { return true; }
    // Takes ownership: the pointer goes straight into a unique_ptr, and the entities are freed
    // with the receptacle.
    long ReceiveEntity(CvNlibObject* entity) override {
        entities.emplace_back(entity);
        return 1000;
    }
    std::vector<std::unique_ptr<CvNlibObject>> entities;
};

const point& PositionOf(const std::unique_ptr<CvNlibObject>& entity) {
    // The check precedes the static_cast because the cast itself does not verify the type.
    EXPECT_EQ(entity->GetMajorType(), CvNlibMajorPoint);
    return static_cast<const CvNlibPoint&>(*entity).GetPoint();
}

// The attribute is on the heap because the object it is added to will delete it.
CvNlibColor* Color(double red, double green, double blue) {
    return new CvNlibColor(red, green, blue);
}

// Gives null when the object has no color in its chain.
const CvNlibColor* ColorOf(const CvNlibObject& object) {
    return FindAttribute<CvNlibColor>(object.GetFirstAttribute());
}

class NlibAssemblyTest : public CvTest {};

// MakeCopy shares the assembly instead of duplicating its members, so the count rises to 2.
// Deleting one instance takes it to 1 and leaves the member alone; deleting the other removes the
// assembly and its point.
TEST_F(NlibAssemblyTest, LastInstanceDeletesTheAssemblyWithItsMembers) {
    int deletions = 0;
    auto* assembly = new CvNlibAssembly;
    ASSERT_EQ(assembly->AddObject(new CountedPoint(deletions, 1)), 1000);
    auto* first = new CvNlibAssemblyInstance(assembly);
    CvNlibAssemblyInstance* second = nullptr;
    ASSERT_EQ(first->MakeCopy(second), 1000);
    EXPECT_EQ(assembly->GetInstanceCount(), 2u);

    delete first;
    EXPECT_EQ(assembly->GetInstanceCount(), 1u);
    EXPECT_EQ(deletions, 0);
    // The surviving instance must still reach the member after the first one is gone.
    EXPECT_EQ(second->End() - second->Begin(), 1);

    delete second;
    EXPECT_EQ(deletions, 1);
}

TEST_F(NlibAssemblyTest, MemberThatCannotBeAddedIsDeletedAndTheOthersKept) {
    int deletions = 0;
    CvNlibAssemblyInstance instance(new CvNlibAssembly);
    CvNlibAssembly& assembly = *instance.GetAssembly();
    // Sixteen members fill the first block of the list; the seventeenth needs a larger one.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(assembly.AddObject(new CountedPoint(deletions, i)), 1000);
    // Created before the failure is armed, so that the allocation which fails is the one for the
    // larger list and not the one for this point.
    auto* refused = new CountedPoint(deletions, 16);
    sx::test::AllocationFailure::FailNth(1);
    // AddObject owns its argument even when it fails: it deletes the point, which raises the
    // counter to 1, and the caller must not touch the pointer again.
    EXPECT_EQ(assembly.AddObject(refused), 1002);
    EXPECT_EQ(deletions, 1);
    // The old list has to survive the failed growth in full, with the point of x = 15 still at its
    // end.
    ASSERT_EQ(assembly.End() - assembly.Begin(), 16);
    EXPECT_EQ(static_cast<const CvNlibPoint*>(assembly.End()[-1])->GetPoint().x, 15);
}

// An outer assembly of a point and a placed inner assembly of two points: the inner points move
// by the outer transform after the inner one, and the outer attributes win over the members'.
TEST_F(NlibAssemblyTest, NestedInstanceHandsOverPlacedCopiesWithMergedAttributes) {
    CvNlibStack ws;
    auto* inner = new CvNlibAssembly;
    // Kept as a plain pointer to look at the member later. It stays valid because the assembly
    // lives until the outer instance goes out of scope.
    auto* blue = new CvNlibPoint(1, 1, 1);
    blue->AddAttribute(Color(0, 0, 100));
    ASSERT_EQ(inner->AddObject(blue), 1000);
    ASSERT_EQ(inner->AddObject(new CvNlibPoint(0, 2, 0)), 1000);
    auto* placedInner = new CvNlibAssemblyInstance(inner);
    ASSERT_EQ(placedInner->Transform(MakeScale(ws(), 2, 2, 2)), 1000);

    auto* outer = new CvNlibAssembly;
    ASSERT_EQ(outer->AddObject(new CvNlibPoint(1, 0, 0)), 1000);
    ASSERT_EQ(outer->AddObject(placedInner), 1000);
    // From here one local object keeps the whole tree alive: it holds the outer assembly, whose
    // member placedInner holds the inner one.
    CvNlibAssemblyInstance instance(outer);
    ASSERT_EQ(instance.Transform(MakeTranslation(ws(), 10, 0, 0)), 1000);
    instance.AddAttribute(Color(100, 0, 0));

    KeepingReceptacle receptacle;
    ASSERT_EQ(DisassembleAssemblyInstance(instance, receptacle), 1000);
    ASSERT_EQ(receptacle.entities.size(), 3u);
    // Entities arrive in member order, with a nested instance opened at its own place. The point
    // (1, 1, 1) is doubled to (2, 2, 2) and then moved to (12, 2, 2); the opposite order of
    // transforms would have given (22, 2, 2).
    ExpectPointNear(PositionOf(receptacle.entities[0]), {11, 0, 0});
    ExpectPointNear(PositionOf(receptacle.entities[1]), {12, 2, 2});
    ExpectPointNear(PositionOf(receptacle.entities[2]), {10, 4, 0});
    for (const auto& entity : receptacle.entities) {
        const CvNlibColor* color = ColorOf(*entity);
        ASSERT_NE(color, nullptr);
        // The point that was blue is red in its copy as well, because the color of the enclosing
        // instance replaces that of the member.
        EXPECT_EQ(color->GetRed(), 100);
    }
    // The members themselves are untouched.
    EXPECT_EQ(ColorOf(*blue)->GetBlue(), 100);
    ExpectPointNear(blue->GetPoint(), {1, 1, 1});

    // The count covers the points at the bottom of the tree, one outer and two inner, and not the
    // nested instance.
    unsigned count = 0;
    EXPECT_EQ(CountAssemblyInstanceEntities(instance, count), 1000);
    EXPECT_EQ(count, 3u);
}

TEST_F(NlibAssemblyTest, EmptyTransformsLeaveTheCopiesWhereTheMembersAre) {
    auto* inner = new CvNlibAssembly;
    ASSERT_EQ(inner->AddObject(new CvNlibPoint(1, 2, 3)), 1000);
    auto* outer = new CvNlibAssembly;
    ASSERT_EQ(outer->AddObject(new CvNlibAssemblyInstance(inner)), 1000);
    // Neither instance gets a transform here. The tolerance of 0 below demands that the
    // coordinates pass through such placements without any rounding.
    CvNlibAssemblyInstance instance(outer);

    KeepingReceptacle receptacle;
    ASSERT_EQ(DisassembleAssemblyInstance(instance, receptacle), 1000);
    ASSERT_EQ(receptacle.entities.size(), 1u);
    ExpectPointNear(PositionOf(receptacle.entities[0]), {1, 2, 3}, 0);
    EXPECT_EQ(receptacle.entities[0]->GetFirstAttribute(), nullptr);
}

// The same inner assembly is met twice, but side by side and not inside itself. The test for
// recursion must therefore look only at the path being walked, or this valid arrangement would be
// refused.
TEST_F(NlibAssemblyTest, AssemblyPlacedTwiceSideBySideIsWalkedTwice) {
    CvNlibStack ws;
    auto* inner = new CvNlibAssembly;
    ASSERT_EQ(inner->AddObject(new CvNlibPoint(0, 0, 0)), 1000);
    auto* left = new CvNlibAssemblyInstance(inner);
    CvNlibAssemblyInstance* right = nullptr;
    ASSERT_EQ(left->MakeCopy(right), 1000);
    ASSERT_EQ(right->Transform(MakeTranslation(ws(), 5, 0, 0)), 1000);
    auto* outer = new CvNlibAssembly;
    ASSERT_EQ(outer->AddObject(left), 1000);
    ASSERT_EQ(outer->AddObject(right), 1000);
    CvNlibAssemblyInstance instance(outer);

    unsigned count = 0;
    EXPECT_EQ(CountAssemblyInstanceEntities(instance, count), 1000);
    EXPECT_EQ(count, 2u);
    minmaxbox box{};
    ASSERT_EQ(instance.GetMinMaxBox(box), 1000);
    // The box is given as x, y and z pairs. The placements put the point at x = 0 and x = 5, so
    // only the x range has any width.
    ExpectBox(box, {0, 5, 0, 0, 0, 0});
}

// An inner assembly placed twice in an outer one, itself placed: each placement hands over the
// inner member itself (not a copy), with the composed transform and the outer attributes.
TEST_F(NlibAssemblyTest, PlacedMembersComeAsTheyStandWithTheirPlacements) {
    CvNlibStack ws;
    auto* inner = new CvNlibAssembly;
    auto* member = new CvNlibPoint(1, 2, 3);
    ASSERT_EQ(inner->AddObject(member), 1000);
    auto* left = new CvNlibAssemblyInstance(inner);
    CvNlibAssemblyInstance* right = nullptr;
    ASSERT_EQ(left->MakeCopy(right), 1000);
    ASSERT_EQ(right->Transform(MakeScale(ws(), 2, 2, 2)), 1000);
    auto* outer = new CvNlibAssembly;
    ASSERT_EQ(outer->AddObject(left), 1000);
    ASSERT_EQ(outer->AddObject(right), 1000);
    CvNlibAssemblyInstance instance(outer);
    ASSERT_EQ(instance.Transform(MakeTranslation(ws(), 10, 0, 0)), 1000);
    instance.AddAttribute(Color(100, 0, 0));

    struct Recorder : CvNlibPlacedMemberVisitor {
        // The visitor is handed the member in its own coordinates and has to apply the transform
        // itself. The position and the red value are copied out during the call, not kept as
        // references to the arguments.
        long VisitMember(const CvNlibObject& visited, const rmatrix& transform,
                         const CvNlibAttribute* attributes) override {
            point placed{};
            const point at = static_cast<const CvNlibPoint&>(visited).GetPoint();
            EXPECT_EQ(A_trapoi(&at, &transform, &placed), 0);
            members.push_back(&visited);
            positions.push_back(placed);
            const CvNlibColor* color = FindAttribute<CvNlibColor>(attributes);
            // A value of -1 marks a member that came without a color, which cannot be mistaken for
            // the 100 expected here.
            reds.push_back(color ? color->GetRed() : -1.0);
            return 1000;
        }
        std::vector<const CvNlibObject*> members;
        std::vector<point> positions;
        std::vector<double> reds;
    } recorder;
    ASSERT_EQ(VisitPlacedMembers(instance, recorder), 1000);
    ASSERT_EQ(recorder.members.size(), 2u);
    // Both visits must give the address of the one stored point, which tells this walk apart from
    // disassembly with its copies.
    EXPECT_EQ(recorder.members[0], member);
    EXPECT_EQ(recorder.members[1], member);
    // The left placement only moves (1, 2, 3) by 10 in x. The right one doubles it to (2, 4, 6)
    // first and then moves it to (12, 4, 6).
    ExpectPointNear(recorder.positions[0], {11, 2, 3});
    ExpectPointNear(recorder.positions[1], {12, 4, 6});
    EXPECT_EQ(recorder.reds, (std::vector<double>{100, 100}));
    ExpectPointNear(member->GetPoint(), {1, 2, 3}, 0);
}

// An assembly that contains an instance of itself, through another assembly, is refused by every
// walk; the reference cycle it forms is never freed, so the test keeps it reachable.
TEST_F(NlibAssemblyTest, AssemblyContainingItselfIsRecursive) {
    auto* a = new CvNlibAssembly;
    auto* b = new CvNlibAssembly;
    ASSERT_EQ(a->AddObject(new CvNlibPoint(1, 0, 0)), 1000);
    // Closes the loop in two steps: a holds an instance of b, and b holds an instance of a.
    // Neither assembly contains itself directly, so a check of one level would miss it.
    ASSERT_EQ(a->AddObject(new CvNlibAssemblyInstance(b)), 1000);
    ASSERT_EQ(b->AddObject(new CvNlibAssemblyInstance(a)), 1000);
    static CvNlibAssembly* keptCycle = a;
    auto* instance = new CvNlibAssemblyInstance(keptCycle);

    KeepingReceptacle receptacle;
    EXPECT_EQ(DisassembleAssemblyInstance(*instance, receptacle), 2325);
    // The odd start value shows that a refused count leaves the caller's variable alone.
    unsigned count = 7;
    EXPECT_EQ(CountAssemblyInstanceEntities(*instance, count), 2325);
    EXPECT_EQ(count, 7u);
    minmaxbox box{};
    EXPECT_EQ(instance->GetMinMaxBox(box), 2325);
    // The dump may write some lines before it meets the cycle, so its output is captured and
    // dropped.
    testing::internal::CaptureStdout();
    EXPECT_EQ(DumpAssemblyInstance(*instance), 2325);
    testing::internal::GetCapturedStdout();

    // This lowers the count of the assembly from 2 to 1. The instance inside b still refers to it,
    // so the deletion does not spread into the cycle.
    delete instance;
}

TEST_F(NlibAssemblyTest, DumpWritesNestedInstancesIndented) {
    auto* inner = new CvNlibAssembly;
    auto* named = new CvNlibPoint(0, 0, 0);
    auto* name = new CvNlibNameProperty;
    ASSERT_EQ(name->SetName("bolt"), 1000);
    named->AddAttribute(name);
    named->AddAttribute(Color(10, 20, 30));
    ASSERT_EQ(inner->AddObject(named), 1000);
    auto* outer = new CvNlibAssembly;
    ASSERT_EQ(outer->AddObject(new CvNlibPoint(0, 0, 0)), 1000);
    ASSERT_EQ(outer->AddObject(new CvNlibAssemblyInstance(inner)), 1000);
    CvNlibAssemblyInstance instance(outer);
    // The identifier appears behind the words Assembly Instance in the dump. The inner instance
    // has none and prints just the colon.
    instance.AddAttribute(new CvNlibIdProperty(new TestIdentifier(7)));

    testing::internal::CaptureStdout();
    EXPECT_EQ(DumpAssemblyInstance(instance), 1000);
    // Indentation grows by two spaces per level. A member's attributes follow it at the member's
    // own indent, here the name first and then the color, in chain order.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Assembly Instance 7:\n"
                                                      "  Object:\n"
                                                      "  Assembly Instance:\n"
                                                      "    Object:\n"
                                                      "    ::bolt\n"
                                                      "    ::Color (10, 20, 30)\n");
}

TEST_F(NlibAssemblyTest, ScaleMultipliesTheCoordinatesAndRefusesZero) {
    auto* assembly = new CvNlibAssembly;
    ASSERT_EQ(assembly->AddObject(new CvNlibPoint(1, 2, 3)), 1000);
    CvNlibAssemblyInstance instance(assembly);

    // A factor of zero would flatten the assembly to a point. It is refused with 1001 before the
    // transform is touched, which the next check confirms.
    EXPECT_EQ(instance.Scale(0), 1001);
    EXPECT_TRUE(M_isrman(instance.GetTransform()));

    ASSERT_EQ(instance.Scale(2), 1000);
    minmaxbox box{};
    ASSERT_EQ(instance.GetMinMaxBox(box), 1000);
    // Doubling (1, 2, 3) gives (2, 4, 6), and for a single point the two ends of every pair
    // coincide.
    ExpectBox(box, {2, 2, 4, 4, 6, 6}, 1e-12);
}

TEST_F(NlibAssemblyTest, EmptyAssemblyHasAnAllZeroBox) {
    CvNlibAssemblyInstance instance(new CvNlibAssembly);
    // Filled with other numbers so that the zeros must have been written by the call. An empty
    // assembly counts as success, not as an error.
    minmaxbox box{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(instance.GetMinMaxBox(box), 1000);
    ExpectBox(box, {0, 0, 0, 0, 0, 0});
}

TEST_F(NlibAssemblyTest, FailedAllocationsOfACopyGive1002AndLeakNothing) {
    CvNlibStack ws;
    auto* assembly = new CvNlibAssembly;
    ASSERT_EQ(assembly->AddObject(new CvNlibPoint(1, 2, 3)), 1000);
    CvNlibAssemblyInstance instance(assembly);
    // The transform and the color give the copy more than the bare instance to allocate, so that
    // failures halfway through it are reached.
    ASSERT_EQ(instance.Transform(MakeTranslation(ws(), 1, 0, 0)), 1000);
    instance.AddAttribute(Color(1, 2, 3));

    const unsigned failures = ForEachAllocationFailure([&](unsigned n) {
        CvNlibAssemblyInstance* copy = nullptr;
        const long status = instance.MakeCopy(copy);
        // Deletes the copy of a run that succeeds. Without it that copy would stay registered with
        // the assembly and spoil the count checked at the end.
        CvStdAutoPtr<CvNlibAssemblyInstance> owned(copy);
        if (sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, 1002) << "allocation " << n;
            EXPECT_EQ(copy, nullptr);
        } else {
            EXPECT_EQ(status, 1000);
        }
    });
    EXPECT_GE(failures, 2u);
    // A copy that fails halfway must also withdraw from the assembly's count; a leftover reference
    // would keep the assembly alive for good.
    EXPECT_EQ(assembly->GetInstanceCount(), 1u);
}

} // namespace
