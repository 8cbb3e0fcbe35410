/*
 * Pins down the context rules the other kit tests lean on: who destroys an object made in a
 * context, which context an object reports, and how the test hooks for failed allocations,
 * injected statuses and captured output behave. Ownership is observed from outside, through a
 * destructor counter and the context's object count. The hooks count calls from the moment they
 * are armed, so the order of statements within a test matters.
 */
#include "kit_test.h"

#include "IwLine.h"
#include "IwLongAttribute.h"

namespace {

using ContextTest = KitTest;

// Counts the destructions of the objects a test makes.
struct Tracked : IwAObject {
    explicit Tracked(int& destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { ++m_destroyed; }
    int& m_destroyed;
};

TEST_F(ContextTest, DyingContextReleasesLiveObjectsAndLeavesOwnedOnesToTheirOwners) {
    int destroyed = 0;
    {
        // The inner scope ends the context before the final check, while the counter, declared
        // outside, is still alive for the destructors to increment.
        IwContext context(1000, 200, 200, 200);
        auto* owner = new (context) Tracked(destroyed);
        new (context) Tracked(destroyed);
        auto* attribute = new (context) IwLongAttribute(9510, IW_AB_COPY, 0);
        ASSERT_EQ(owner->AddAttribute(attribute), IW_SUCCESS);
        auto* deleted = new (context) Tracked(destroyed);
        delete deleted;
        // Three remain: the two live Tracked objects and the attribute, which still counts after
        // being attached.
        EXPECT_EQ(context.GetObjectCount(), 3u);
        EXPECT_EQ(&owner->GetContext(), &context);
    }
    // The deleted one once, the two live ones with the context; the attribute went with its
    // owner only (a second release would be a double free under the sanitizer).
    EXPECT_EQ(destroyed, 3);
}

TEST_F(ContextTest, ObjectsOutsideAnyContextAnswerTheDefaultOne) {
    const IwLine line(IwVector3d(), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 3);
    EXPECT_EQ(&line.GetContext(), &IwContext::Default());
    IwCurve* copy = nullptr;
    ASSERT_EQ(line.Copy(m_context, copy), IW_SUCCESS);
    EXPECT_EQ(&copy->GetContext(), &m_context);
    EXPECT_EQ(m_context.GetObjectCount(), 1u);
    delete copy;
    EXPECT_EQ(m_context.GetObjectCount(), 0u);
}

TEST_F(ContextTest, AllocationGateFailsTheArmedKitAllocation) {
    sx::test::AllocationFailure::FailNth(2);
    auto* first = new (m_context) IwLongAttribute(1, IW_AB_COPY, 1);
    auto* second = new (m_context) IwLongAttribute(2, IW_AB_COPY, 2);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(sx::test::AllocationFailure::Fired());
    EXPECT_EQ(m_context.GetObjectCount(), 1u);
    // Arming again starts a new count, so the very next allocation fails, here a raw one.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(iwos_Allocate(16), nullptr);
}

TEST_F(ContextTest, InjectedFaultAnswersTheChosenStatusOnTheArmedCallOnly) {
    IwLine line(IwVector3d(), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 3);
    nmtlib::FailCall("IwCurve::Trim", 2, 2305);
    EXPECT_EQ(line.Trim(IwExtent1d(0, 0.9)), IW_SUCCESS);
    EXPECT_EQ(line.Trim(IwExtent1d(0, 0.8)), 2305);
    EXPECT_EQ(line.Trim(IwExtent1d(0, 0.7)), IW_SUCCESS);
    // The refused trim to 0.8 does not block the next one, whose end is kept exactly.
    EXPECT_EQ(line.GetNaturalInterval().GetMax(), 0.7);
}

TEST_F(ContextTest, WriteBufferCollectsFormattedText) {
    iwos_WriteBuffer("\t[%ld] = %16.16lf\n", 0L, 0.5);
    IwLongAttribute(9508, IW_AB_COPY, 7).Dump();
    EXPECT_EQ(nmtlib::WrittenText(), "\t[0] = 0.5000000000000000\nIwLongAttribute 9508 - 7\n");
}

} // namespace
