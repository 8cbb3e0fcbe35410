// The storage of a model's objects: blocks of the current pool, reused by size, poisoned while
// free under the address sanitizer; and models whose calls nest (a position callback that builds
// in another model) each keep their objects in their own pool, whichever is deleted first.
#include <gtest/gtest.h>

#include <cmath>

#include "qsl/QslModel.h"
#include "qsl/QslPool.h"
#include "qsl/QslTracker.h"
#include "qsl/qsl.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_POISONING 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_POISONING 1
#endif
#ifdef POOL_TEST_POISONING
#include <sanitizer/asan_interface.h>
#endif

namespace {

bool Poisoned(void* block) {
#ifdef POOL_TEST_POISONING
    return __asan_address_is_poisoned(block) != 0;
#else
    (void)block;
    return false;
#endif
}

constexpr bool kPoisons =
#ifdef POOL_TEST_POISONING
    true;
#else
    false;
#endif

TEST(QslPool, FreedBlocksServeTheNextBlockOfTheirSizeOnly) {
    QslPool pool;
    const QslPool::Scope scope(&pool);
    void* small = QslPool::Allocate(40);
    void* other = QslPool::Allocate(40);
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, other);
    QslPool::Free(small);
    EXPECT_EQ(Poisoned(small), kPoisons);

    void* larger = QslPool::Allocate(200);
    EXPECT_NE(larger, small);
    void* again = QslPool::Allocate(33);
    EXPECT_EQ(again, small);
    EXPECT_FALSE(Poisoned(again));

    // Above a kilobyte the sizes step by a quarter of their power of two.
    void* medium = QslPool::Allocate(1500);
    ASSERT_NE(medium, nullptr);
    static_cast<char*>(medium)[1499] = 1;
    QslPool::Free(medium);
    EXPECT_EQ(Poisoned(medium), kPoisons);
    void* smallerMedium = QslPool::Allocate(1100);
    EXPECT_NE(smallerMedium, medium);
    void* sameStep = QslPool::Allocate(1400);
    EXPECT_EQ(sameStep, medium);

    // Beyond the carved sizes a block takes a chunk of its own, and gives it back.
    void* huge = QslPool::Allocate(100000);
    ASSERT_NE(huge, nullptr);
    static_cast<char*>(huge)[99999] = 1;
    for (void* block : {other, larger, again, smallerMedium, sameStep, huge})
        QslPool::Free(block);
}

// A program that makes and deletes models in turn reuses the memory of the deleted ones, large
// blocks included; kept memory is poisoned until it is used again.
TEST(QslPool, TheNextPoolReusesTheMemoryOfADeletedOne) {
    void* first = nullptr;
    void* large = nullptr;
    {
        QslPool pool;
        const QslPool::Scope scope(&pool);
        first = QslPool::Allocate(64);
        large = QslPool::Allocate(300000);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(large, nullptr);
    }
    EXPECT_EQ(Poisoned(large), kPoisons);
    EXPECT_EQ(Poisoned(first), kPoisons);
    QslPool pool;
    const QslPool::Scope scope(&pool);
    void* again = QslPool::Allocate(64);
    void* largeAgain = QslPool::Allocate(299000);
    EXPECT_EQ(again, first);
    EXPECT_EQ(largeAgain, large);
    ASSERT_NE(largeAgain, nullptr);
    EXPECT_FALSE(Poisoned(static_cast<char*>(largeAgain) + 298999));
    QslPool::Free(largeAgain);
}

TEST(QslPool, ScopesNestAndRestoreThePreviousPool) {
    EXPECT_EQ(QslPool::Current(), nullptr);
    QslPool outer;
    QslPool inner;
    {
        const QslPool::Scope first(&outer);
        {
            const QslPool::Scope second(&inner);
            EXPECT_EQ(QslPool::Current(), &inner);
        }
        EXPECT_EQ(QslPool::Current(), &outer);
    }
    EXPECT_EQ(QslPool::Current(), nullptr);
    // Without a pool a block comes from the heap and goes back there.
    void* block = QslPool::Allocate(24);
    ASSERT_NE(block, nullptr);
    QslPool::Free(block);
}

TEST(QslPool, LargeBlocksLeaveWithThePoolAndTheHeapCountsOnlyItsOwn) {
    EXPECT_FALSE(QslPool::HeapHoldsBlocks());
    {
        QslPool pool;
        const QslPool::Scope scope(&pool);
        // Larger than the pool's block sizes: one is freed on its own, the others are left to
        // the pool, which the leak checker then sees release them.
        void* kept = QslPool::Allocate(100000);
        void* freed = QslPool::Allocate(5000);
        void* last = QslPool::Allocate(3000);
        ASSERT_NE(kept, nullptr);
        ASSERT_NE(freed, nullptr);
        ASSERT_NE(last, nullptr);
        static_cast<char*>(kept)[99999] = 1;
        QslPool::Free(freed);
        EXPECT_FALSE(QslPool::HeapHoldsBlocks());
    }
    void* block = QslPool::Allocate(24);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(QslPool::HeapHoldsBlocks());
    QslPool::Free(block);
    EXPECT_FALSE(QslPool::HeapHoldsBlocks());
}

// While the main model resolves, every reported move adds a node and a segment to the side model.
unsigned long gSide = 0;

void BuildInSide(unsigned long, double x, double y) {
    if (gSide == 0)
        return;
    const unsigned long a = qslAddNode(gSide, x, y, nullptr);
    const unsigned long b = qslAddNode(gSide, x + 1, y + 1, nullptr);
    qslAddSegment(gSide, a, b);
}

int CountNodes(unsigned long model) {
    qslRewind(model);
    int count = 0;
    double x = 0;
    double y = 0;
    while (qslGetNextNode(model, x, y) != 0)
        ++count;
    return count;
}

// A distorted rectangle with a fixed corner, a width of 10 and a height of 7; returns the corner
// opposite the fixed one.
unsigned long Rectangle(unsigned long model, void (*callback)(unsigned long, double, double)) {
    const unsigned long a = qslAddNode(model, 0, 0, callback);
    const unsigned long b = qslAddNode(model, 11, 1.5, callback);
    const unsigned long c = qslAddNode(model, 9.5, 8.7, callback);
    const unsigned long d = qslAddNode(model, 1.2, 6.9, callback);
    const unsigned long sides[4] = {qslAddSegment(model, a, b), qslAddSegment(model, b, c),
                                    qslAddSegment(model, c, d), qslAddSegment(model, d, a)};
    for (int i = 0; i < 4; ++i)
        qslAddConstraint(model, sides[i], 0, 0, i % 2 == 0 ? QSL_HORIZONTAL : QSL_VERTICAL, 0);
    qslAddConstraint(model, a, 0, 0, QSL_UNMOVABLE, 0);
    qslSetDimensionValue(model, qslAddDistance(model, sides[0], 0, QSL_DISTANCE, 0), 10, QSL_EQUAL);
    qslSetDimensionValue(model, qslAddDistance(model, sides[1], 0, QSL_DISTANCE, 0), 7, QSL_EQUAL);
    return c;
}

void ExpectCorner(unsigned long model, unsigned long corner, double x, double y) {
    qslRewind(model);
    double cx = 0;
    double cy = 0;
    unsigned long found = 0;
    while ((found = qslGetNextNode(model, cx, cy)) != 0 && found != corner) {
    }
    ASSERT_EQ(found, corner);
    EXPECT_NEAR(cx, x, 1e-6);
    EXPECT_NEAR(cy, y, 1e-6);
}

// A model with rules of every kind that keeps containers, resolved and dragged, then deleted
// while its objects all lie in its pool: the pool takes them with it, their containers'
// storage included, which the leak checker confirms.
TEST(ModelPool, AWholeModelLeavesWithItsPool) {
    const unsigned long m = qslCreateModel();
    const unsigned long corner = Rectangle(m, nullptr);
    const unsigned long p = qslAddNode(m, 30, 0, nullptr);
    const unsigned long q = qslAddNode(m, 40, 2, nullptr);
    const unsigned long r = qslAddNode(m, 31, 9, nullptr);
    const unsigned long s = qslAddNode(m, 42, 12, nullptr);
    const unsigned long first = qslAddSegment(m, p, q);
    const unsigned long second = qslAddSegment(m, r, s);
    qslAddConstraint(m, first, second, 0, QSL_PARALLEL, 0);
    qslSetDimensionValue(m, qslAddDistance(m, first, second, QSL_SS_DISTANCE, 0), 9, QSL_EQUAL);
    qslSetDimensionValue(m, qslAddDistance(m, corner, first, QSL_NS_DISTANCE, 0), 12, QSL_EQUAL);
    const unsigned long centre = qslAddNode(m, 60, 0, nullptr);
    const unsigned long rim = qslAddNode(m, 65, 0, nullptr);
    const unsigned long circle = qslAddCircle(m, centre, rim);
    qslSetDimensionValue(m, qslAddRadial(m, circle, 0), 4, QSL_EQUAL);
    const unsigned long arcEnd = qslAddNode(m, 60, 5, nullptr);
    const unsigned long arc = qslAddArc(m, centre, rim, arcEnd);
    qslSetDimensionValue(m, qslAddAngular(m, arc, 0, 0, 0, 0), 90, QSL_EQUAL);
    const unsigned long tangentSide = qslAddSegment(m, arcEnd, qslAddNode(m, 70, 6, nullptr));
    qslAddConstraint(m, circle, tangentSide, 0, QSL_TANGENT, 0);
    qslSetDimensionValue(m, qslAddAngular(m, first, tangentSide, 0, 0, 0), 30, QSL_EQUAL);
    const unsigned long length = qslAddDistance(m, second, 0, QSL_DISTANCE, 0);
    qslSetDimensionValue(m, length, qslAddDistance(m, tangentSide, 0, QSL_DISTANCE, 0));
    qslResolve(m);
    qslSetDrag(m, true);
    qslSetNodePosition(m, s, 44, 13);
    qslResolve(m);
    qslSetDrag(m, false);

    EXPECT_FALSE(QslPool::HeapHoldsBlocks());
    EXPECT_TRUE(qslDeleteModel(m));
}

// Handles and automatic names restart for the next model, as they do after a model is emptied.
TEST(ModelPool, TheNextModelNumbersItsObjectsAfresh) {
    for (int round = 0; round < 2; ++round) {
        const unsigned long m = qslCreateModel();
        const unsigned long node = qslAddNode(m, 0, 0, nullptr);
        EXPECT_EQ(node, 1u);
        EXPECT_EQ(qslGetEntityName(m, node), "Nod1");
        EXPECT_TRUE(qslDeleteModel(m));
    }
}

// The sets of nodes and trackers that a solving step holds outlive the models: a model deleted
// whole takes its own entities off them and leaves the others'.
TEST(ModelPool, AWholeModelLeavesTheFixedSets) {
    QslTracker::SetFixedNodes(nullptr, nullptr);
    auto* kept = new QslModel;
    auto* deleted = new QslModel;
    auto node = [](QslModel* model, double x) {
        const QslPool::Scope scope(model->GetPool());
        return dynamic_cast<QslNode*>(
            model->GetNamesManager()->GetObjectAddress(model->CreateNode(x, 0, nullptr)));
    };
    QslNode* survivor = node(kept, 1);
    ASSERT_NE(survivor, nullptr);
    QslTracker::SetFixedNodes(node(deleted, 2), survivor);
    ASSERT_EQ(QslTracker::mFixedNodes.size(), 2u);

    delete deleted;
    ASSERT_EQ(QslTracker::mFixedNodes.size(), 1u);
    EXPECT_EQ(*QslTracker::mFixedNodes.begin(), survivor);
    QslTracker::SetFixedNodes(nullptr, nullptr);
    delete kept;
}

TEST(ModelPool, ModelsBuiltFromAnotherModelsCallbackKeepTheirOwnObjects) {
    for (const bool sideGoesFirst : {true, false}) {
        SCOPED_TRACE(sideGoesFirst ? "side model deleted first" : "main model deleted first");
        gSide = qslCreateModel();
        const unsigned long main = qslCreateModel();
        const unsigned long corner = Rectangle(main, BuildInSide);
        ASSERT_TRUE(qslResolve(main));
        const int sideNodes = CountNodes(gSide);
        EXPECT_GT(sideNodes, 0);

        const unsigned long side = gSide;
        gSide = 0;
        const unsigned long survivor = sideGoesFirst ? main : side;
        EXPECT_TRUE(qslDeleteModel(sideGoesFirst ? side : main));

        // The survivor is built on, resolved and emptied: its objects must all be alive.
        const unsigned long moved = Rectangle(survivor, nullptr);
        ASSERT_TRUE(qslResolve(survivor));
        ExpectCorner(survivor, moved, 10, 7);
        if (sideGoesFirst)
            ExpectCorner(survivor, corner, 10, 7);
        else
            EXPECT_EQ(CountNodes(survivor), sideNodes + 4);
        EXPECT_TRUE(qslClear(survivor));
        EXPECT_EQ(CountNodes(survivor), 0);
        EXPECT_TRUE(qslDeleteModel(survivor));
    }
}

} // namespace
