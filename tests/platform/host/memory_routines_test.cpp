// Host memory through the SDK stubs: handles that stay valid when their
// block moves, sizes, locking, blocks, and allocations made to fail.
#include "DrawingFixture.h"

#include "HostRoutines.h"
#include "Vector2D.h"

#include <functional>

#include <cstring>

using namespace simhost;
using namespace simhost::fixtures;

namespace {

// Drives the same kind of memory through the SDK stubs, which reach the simulated host through the
// callback pointer, and checks the outcome through the stubs or in the host's own memory and
// document. CharsOf reads a handle's current block address, so it is called again after each
// resize. The later tests arm an allocation failure in the host, call a routine that allocates,
// and then look for leftovers in the document. A failure has to be armed right before the call
// under test, because it counts allocations from there.
char* CharsOf(intptr_t handle) {
    return *reinterpret_cast<char**>(handle);
}

class MemoryRoutinesTest : public ::testing::Test {
protected:
    SimHost host;
    // Initialised from host, so it must stay declared after it.
    HostCallbackProc cb = host.Callback();
};

TEST_F(MemoryRoutinesTest, HandleStaysValidAcrossAResizeThatMovesItsBlock) {
    const intptr_t handle = HostAllocateHandle(cb, 6);
    ASSERT_NE(handle, 0);
    EXPECT_LT(static_cast<uintptr_t>(handle), uintptr_t{1} << 32);
    // Six bytes take in the terminating zero, which the string comparison after the move relies
    // on.
    std::memcpy(CharsOf(handle), "kept!", 6);
    // A neighbour keeps the block from growing where it is.
    const intptr_t neighbour = HostAllocateBlock(cb, 64);
    ASSERT_NE(neighbour, 0);
    const char* before = CharsOf(handle);

    ASSERT_TRUE(HostSetHandleSize(cb, handle, 100000));
    EXPECT_NE(CharsOf(handle), before);
    EXPECT_STREQ(CharsOf(handle), "kept!");
    uint32_t size = 0;
    HostGetHandleSize(cb, handle, AddressOf(&size));
    EXPECT_EQ(size, 100000u);

    HostResizeHandle(cb, handle, 3);
    HostGetHandleSize(cb, handle, AddressOf(&size));
    EXPECT_EQ(size, 3u);
    // Shrinking to 3 bytes cut off the terminator, so the length is given explicitly.
    EXPECT_EQ(std::string(CharsOf(handle), 3), "kep");
    HostFreeHandle(cb, handle);
    HostFreeBlock(cb, neighbour);
    EXPECT_FALSE(host.Memory().IsHandle(handle));
}

TEST_F(MemoryRoutinesTest, LockedHandleDoesNotMove) {
    const intptr_t handle = HostAllocateHandle(cb, 8);
    // With this block behind it the handle cannot grow in place, so the resize needs a move and
    // the lock decides whether it succeeds.
    const intptr_t neighbour = HostAllocateBlock(cb, 8);
    HostLockHandle(cb, handle);
    EXPECT_FALSE(HostSetHandleSize(cb, handle, 4096));
    HostUnlockHandle(cb, handle);
    EXPECT_TRUE(HostSetHandleSize(cb, handle, 4096));
    HostFreeBlock(cb, neighbour);
}

TEST_F(MemoryRoutinesTest, BadSizesAndBadHandlesAreRefused) {
    // A negative size must be refused and not turn into a huge unsigned one.
    EXPECT_EQ(HostAllocateHandle(cb, -1), 0);
    EXPECT_EQ(HostAllocateBlock(cb, -5), 0);
    const intptr_t handle = HostAllocateHandle(cb, 4);
    EXPECT_FALSE(HostSetHandleSize(cb, handle, -1));
    EXPECT_FALSE(HostSetHandleSize(cb, 4711, 8));
    // The odd start value shows that the size is really set to 0 for an unknown handle and not
    // just left alone.
    uint32_t size = 99;
    HostGetHandleSize(cb, 4711, AddressOf(&size));
    EXPECT_EQ(size, 0u);
    // These calls give no result to check, so the test looks at whether the live handle survived
    // them.
    HostFreeHandle(cb, 4711);
    HostFreeBlock(cb, 4711);
    EXPECT_TRUE(host.Memory().IsHandle(handle));
    // An object's handle goes only with its object.
    const intptr_t layer = HostGetActiveLayer(cb);
    HostFreeHandle(cb, layer);
    HostReleaseResource(cb, layer);
    EXPECT_EQ(HostGetObjectType(cb, layer), 31);
}

// Every routine that allocates gives the caller its neutral result when the
// allocation fails, and the drawing stays as it was.
TEST_F(MemoryRoutinesTest, FailingAllocationGivesTheNeutralResult) {
    struct Case {
        const char* what;
        // The call is deferred so that the loop can arm the failure first.
        std::function<intptr_t()> call;
    };
    PluginDefinition definition;
    definition.name = "Stair";
    definition.fields = {{"Risers", 1}};
    // The plug-in cases name this definition, so it must exist before they run.
    host.DefinePlugin(definition);
    const intptr_t header = host.Doc().Header();
    const Vector2D origin(0, 0);
    const Case cases[] = {
        {"handle", [&] { return HostAllocateHandle(cb, 16); }},
        {"block", [&] { return HostAllocateBlock(cb, 16); }},
        {"data node", [&] { return HostCreateDataNode(cb, header, 0x41424344, 8); }},
        {"plug-in format", [&] { return HostGetPluginFormat(cb, PString("Stair").Address(), 0); }},
        {"plug-in object",
         [&] {
             return HostCreatePluginObject(cb, PString("Stair").Address(), AddressOf(&origin), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The data node case would attach to the header, so an unchanged count shows that nothing
        // was left hanging there.
        const size_t auxBefore = host.Doc().Find(header)->aux.size();
        // Armed anew for each case, as it hits only the next allocation.
        host.Memory().FailAllocation(1);
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(host.Doc().Find(header)->aux.size(), auxBefore);
    }
    // The resource list holds no half-made format.
    EXPECT_EQ(HostGetFirstMember(cb, host.Doc().ResourceList()), 0);
}

TEST_F(MemoryRoutinesTest, SecondAllocationOfAPluginObjectFailingLeavesNoTrace) {
    PluginDefinition definition;
    definition.name = "Stair";
    definition.fields = {{"Risers", 1}};
    host.DefinePlugin(definition);
    const Vector2D origin(0, 0);
    // Moves the failure one allocation further each round. Once n exceeds what the creation needs,
    // nothing fails and the object must be complete.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // An empty layer for each round keeps an object from an earlier round out of the check.
        // The definition is made once, so it has to outlast the document.
        host.NewDocument();
        host.Memory().FailAllocation(n);
        const intptr_t object =
            HostCreatePluginObject(cb, PString("Stair").Address(), AddressOf(&origin), 0);
        // Disarms a failure that the creation did not reach, which could otherwise strike a later
        // allocation.
        host.Memory().FailAllocation(0);
        const intptr_t layer = host.Doc().ActiveLayer();
        // Two outcomes are allowed: no object and an empty layer, or an object that is on the
        // layer with its auxiliary object of type 48 attached.
        if (object == 0) {
            EXPECT_EQ(HostGetFirstMember(cb, layer), 0);
        } else {
            EXPECT_EQ(HostGetFirstMember(cb, layer), object);
            EXPECT_NE(HostFindAuxObjectOfType(cb, object, 48), 0);
        }
    }
}

} // namespace
