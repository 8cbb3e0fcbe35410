/*
 * Replaces the global allocation operators with malloc-backed ones that ask a failure gate first,
 * then creates a model repeatedly while the gate makes an allocation fail. A run in which the gate
 * fired must yield handle 0 and the creation error; otherwise the model must exist and be
 * deletable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "alloc_failure.h"
#include "qsl/qsl.h"

// Every allocation of this test binary passes the failure gate, so that a test can make the
// library's n-th allocation fail.
void* operator new(std::size_t size) {
    if (!sx::test::AllocationFailure::Allow())
        throw std::bad_alloc();
    // malloc(0) may return null, which would pass for exhaustion, so an empty request takes one
    // byte.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // Going through the throwing form consults the gate once per request.
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace {

TEST(ModelCreationFailure, EveryFailedAllocationRefusesTheModelWithError1) {
    const unsigned allocations = sx::test::ForEachAllocationFailure([](unsigned n) {
        const unsigned long model = qslCreateModel();
        if (sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(model, 0u) << "allocation " << n;
            EXPECT_EQ(qslGetLastError(0), QSL_MODEL_NOT_CREATED);
        } else {
            EXPECT_TRUE(qslDeleteModel(model));
        }
    });
    EXPECT_GE(allocations, 2u);
}

} // namespace
