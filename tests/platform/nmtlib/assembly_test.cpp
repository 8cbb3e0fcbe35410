/*
 * Checks how assemblies, their components and the instances that place them share lifetimes. Each
 * instance counts as a user of its assembly, and when the last user goes the assembly is destroyed
 * with the components it owns. The tests follow this through user counts, a B-rep that counts its
 * destructions and the number of objects left in the context. They also cover insertions that
 * would form a cycle, a context dying with everything still in it, and a refused allocation.
 */
#include "kit_test.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwBrep.h"
#include "IwLine.h"
#include "IwRegion.h"

namespace {

// A B-rep that counts its destructions.
struct CountedBrep : IwBrep {
    // Keeps a reference to the caller's counter, so the counter must be declared before whatever
    // context or assembly will destroy the B-rep.
    explicit CountedBrep(int& deleted) : m_deleted(deleted) {}
    ~CountedBrep() override { ++m_deleted; }
    int& m_deleted;
};

class AssemblyTest : public KitTest {
protected:
    // The new instance already counts as a user of the assembly but belongs to no parent yet. The
    // caller inserts it somewhere, deletes it or leaves it to the context. The result is null when
    // the allocation is refused.
    IwAssemblyInstance* Place(IwAssembly* assembly, const char* name = "instance") {
        return new (*assembly)
            IwAssemblyInstance(name, assembly, IwAxis2Placement(), IwVector3d(1, 1, 1), false);
    }
};

TEST_F(AssemblyTest, AssemblyLivesWhileAnInstanceUsesIt) {
    int deleted = 0;
    // Made with a line as its owning object, as callers do: it lands in the line's context.
    auto* line = new (m_context) IwLine(IwVector3d(), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 3, 1);
    auto* assembly = new (*line) IwAssembly("part");
    // The line goes before the assembly is used, which shows that it only lent its context and
    // does not own the assembly.
    delete line;
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(&assembly->GetContext(), &m_context);
    ASSERT_EQ(assembly->PostInsert(new (m_context) CountedBrep(deleted)), IW_SUCCESS);

    IwAxis2Placement placement;
    placement.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 1, 0), IwVector3d(-1, 0, 0));
    auto* first =
        new (*assembly) IwAssemblyInstance("left", assembly, placement, IwVector3d(2, 2, 2), true);
    IwAssemblyInstance* second = Place(assembly);
    EXPECT_EQ(&first->GetContext(), &m_context);
    EXPECT_STREQ(first->GetName(), "left");
    EXPECT_EQ(first->GetAssembly(), assembly);
    EXPECT_EQ(first->GetPlacement().GetOrigin(), IwVector3d(1, 2, 3));
    EXPECT_EQ(first->GetScale(), IwVector3d(2, 2, 2));
    EXPECT_TRUE(first->IsMirrored());
    EXPECT_EQ(assembly->GetUserCount(), 2u);

    delete first;
    EXPECT_EQ(assembly->GetUserCount(), 1u);
    EXPECT_EQ(deleted, 0);
    // A keeper holds the assembly past its last instance.
    assembly->AddUser();
    // The count goes from 1 to 2 with the added user and back to 1 here, so the B-rep must
    // survive.
    delete second;
    EXPECT_EQ(deleted, 0);
    IwTA<IwSAGObject*> components;
    ASSERT_EQ(assembly->GetComponents(components), IW_SUCCESS);
    EXPECT_EQ(components.GetSize(), 1u);
    assembly->RemoveUser();
    EXPECT_EQ(deleted, 1) << "the last use gone, the assembly went with its component";
    // Zero objects means that the assembly itself was freed too, not just its B-rep.
    EXPECT_EQ(m_context.GetObjectCount(), 0u);
}

TEST_F(AssemblyTest, AssemblyHoldsBrepsAndInstancesButNeverItself) {
    auto* inner = new (m_context) IwAssembly("inner");
    auto* outer = new (m_context) IwAssembly("outer");
    ASSERT_EQ(outer->PostInsert(Place(inner)), IW_SUCCESS);
    // Inserted at the front, so the B-rep comes out at index 0 although the instance was added
    // first.
    ASSERT_EQ(outer->PreInsert(new (m_context) IwBrep()), IW_SUCCESS);
    IwTA<IwSAGObject*> components;
    outer->GetComponents(components);
    ASSERT_EQ(components.GetSize(), 2u);
    EXPECT_EQ(components[0]->GetType(), IW_BREP_TYPE);
    EXPECT_EQ(components[1]->GetType(), IW_ASSEMBLY_INSTANCE_TYPE);
    EXPECT_TRUE(outer->Contains(inner));
    EXPECT_FALSE(inner->Contains(outer));

    // Inner is already reached from outer, so an instance of outer inside inner would close a
    // circle.
    IwAssemblyInstance* loop = Place(outer);
    EXPECT_EQ(inner->PostInsert(loop), IW_ERR_GENERAL) << "outer holds inner";
    IwAssemblyInstance* self = Place(inner);
    EXPECT_EQ(inner->PostInsert(self), IW_ERR_GENERAL);
    auto* region = new (m_context) IwRegion();
    EXPECT_EQ(inner->PostInsert(region), IW_ERR_GENERAL);
    EXPECT_EQ(outer->PostInsert(components[0]), IW_ERR_GENERAL) << "a component has an owner";
    // A refused insertion leaves the object with the caller, so these three are deleted by hand.
    delete region;
    delete self;
    delete loop;
    // Everything still alive goes with the context, each object once.
}

TEST_F(AssemblyTest, DyingContextReleasesInstancesAndTheirAssembliesOnce) {
    int deleted = 0;
    {
        IwContext context(1000, 200, 200, 200);
        auto* inner = new (context) IwAssembly("inner");
        inner->PostInsert(new (context) CountedBrep(deleted));
        auto* outer = new (context) IwAssembly("outer");
        outer->PostInsert(new (*inner) IwAssemblyInstance("a", inner, IwAxis2Placement(),
                                                          IwVector3d(1, 1, 1), false));
        outer->PostInsert(new (*inner) IwAssemblyInstance("b", inner, IwAxis2Placement(),
                                                          IwVector3d(1, 1, 1), false));
        outer->PostInsert(new (context) CountedBrep(deleted));
        // Left outside any parent, so only the context can release it.
        new (*outer)
            IwAssemblyInstance("top", outer, IwAxis2Placement(), IwVector3d(1, 1, 1), false);
        new (context) IwAssembly("unused");
    }
    // One B-rep sits in inner and one in outer. Inner is shared by two instances, yet its B-rep
    // must be counted once, giving 2 and not 3.
    EXPECT_EQ(deleted, 2);
}

TEST_F(AssemblyTest, AllocationWithAnOwningObjectFailsWithNull) {
    auto* assembly = new (m_context) IwAssembly("part");
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(Place(assembly), nullptr);
    // A null result from the allocation means the constructor never ran, so no user was
    // registered.
    EXPECT_EQ(assembly->GetUserCount(), 0u);
    delete assembly;
}

} // namespace
