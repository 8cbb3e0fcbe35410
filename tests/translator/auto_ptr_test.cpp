/*
 * Uses a deletion counter to check that the smart pointer deletes what it owns once, on
 * replacement or at scope end.
 */
#include "cv_test.h"

#include "CvStdAutoPtr.h"

namespace {

struct Base : CvNewDelete {
    virtual ~Base() = default;
};

// Counts deletions through the base's virtual destructor.
struct Derived : Base {
    explicit Derived(int& deleted) : m_deleted(deleted) {}
    ~Derived() override { ++m_deleted; }
    int& m_deleted;
};

TEST(AutoPtrTest, OwnsUntilReleasedOrReset) {
    int deleted = 0;
    {
        CvStdAutoPtr<Base> owner(new Derived(deleted));
        Base* object = owner.get();
        // Resetting to the pointer already held must not delete it, or owner would be left
        // dangling.
        owner.reset(object);
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(owner.get(), object);

        owner.reset(new Derived(deleted));
        EXPECT_EQ(deleted, 1);

        // Release deletes nothing, so the count stays 1 until the re-owned object dies with the
        // scope.
        Base* released = owner.release();
        EXPECT_EQ(owner.get(), nullptr);
        owner.reset(released);
    }
    EXPECT_EQ(deleted, 2);

    CvStdAutoPtr<Base> empty;
    EXPECT_EQ(empty.get(), nullptr);
    empty.reset(nullptr);
    EXPECT_EQ(empty.release(), nullptr);
}

} // namespace
