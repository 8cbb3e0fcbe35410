/*
 * Counts destructor calls to show when CvPointerVectorGuard deletes the objects a vector points
 * to. An armed guard does so at the end of its scope, and Disarm leaves them to the caller.
 */
#include "cv_test.h"

#include "CvPointerVectorGuard.h"

namespace {

class DeletionCounted {
public:
    explicit DeletionCounted(unsigned& deletions) : m_deletions(deletions) {}
    // Being virtual, it lets a delete through a base pointer start at ~DerivedCounted, so a
    // derived object raises both counters.
    virtual ~DeletionCounted() { ++m_deletions; }

private:
    unsigned& m_deletions;
};

class DerivedCounted : public DeletionCounted {
public:
    DerivedCounted(unsigned& deletions, unsigned& derivedDeletions)
        : DeletionCounted(deletions), m_derivedDeletions(derivedDeletions) {}
    ~DerivedCounted() override { ++m_derivedDeletions; }

private:
    unsigned& m_derivedDeletions;
};

using PointerVectorGuardTest = CvTest;

TEST_F(PointerVectorGuardTest, ArmedGuardDeletesEveryObjectThroughItsVirtualDestructor) {
    unsigned deletions = 0;
    unsigned derivedDeletions = 0;
    CvStdVector<DeletionCounted*> objects;
    {
        // The guard is set up on the empty vector and must see what is added later, so the vector
        // has to outlive it.
        CvPointerVectorGuard<DeletionCounted> guard(objects);
        objects.push_back(new DeletionCounted(deletions));
        objects.push_back(new DerivedCounted(deletions, derivedDeletions));
        ASSERT_EQ(objects.IsOkay(), 1000);
    }
    EXPECT_EQ(deletions, 2u);
    EXPECT_EQ(derivedDeletions, 1u);
}

TEST_F(PointerVectorGuardTest, DisarmedGuardLeavesTheObjectsToTheirNewOwner) {
    unsigned deletions = 0;
    CvStdVector<DeletionCounted*> objects;
    {
        CvPointerVectorGuard<DeletionCounted> guard(objects);
        objects.push_back(new DeletionCounted(deletions));
        ASSERT_EQ(objects.IsOkay(), 1000);
        guard.Disarm();
    }
    EXPECT_EQ(deletions, 0u);
    delete objects[0];
    EXPECT_EQ(deletions, 1u);
}

} // namespace
