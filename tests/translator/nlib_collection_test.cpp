/*
 * Checks the numbered and the named object collections: what their lookups return, which box they
 * report, and who owns the members after a copy or a transformation. Members are added by address
 * and stay with the test, so a collection starts out sharing them; a successful MakeCopy or
 * Transform yields a collection that owns copies of its own. Kinds supplies the members, and
 * Lookup turns a typed getter into a status plus a sign of whether the out argument was written.
 * Status 1000 is success, 1001 a refused or failed request, 1002 a failed allocation.
 */
#include "cv_test.h"
#include "nlib_matrices.h"
#include "nlib_object_samples.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveConics.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvStdAutoPtr.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using sx::test::AllocationFailure;
using sx::test::ForEachAllocationFailure;

// A point whose copies cannot be made.
class UncopyablePoint : public CvNlibPoint {
public:
    using CvNlibPoint::CvNlibPoint;
    // Gives a failure status without touching the out argument, so a collection that has to copy
    // its members meets an ordinary error here and not a failed allocation.
    long MakeCopy(CvNlibObject*&) const override { return 1001; }
};

// One member of every kind the lookups tell apart, under DE 1 to 8; DE 9 holds null.
struct Kinds {
    CvNlibPoint point{1, 2, 3};
    CvNlibStraight curve{0, 0, 0, 1, 0, 0};
    CvStdAutoPtr<CvNlibPlane> surface{NewPlane()};
    CvNlibTrimLoop loop{new CvNlibStraight(0, 0, 0, 1, 0, 0), nullptr, 0, true};
    CvNlibTrimmedSurface trimmed{NewPlane(), true};
    CvNlibIgesCollection numbered;
    CvNlibVdafsCollection named;
    CvNlibAssemblyInstance instance{new CvNlibAssembly};

    // The position in the list fixes the number: index 0 goes under DE 1 and index 8, the null,
    // under DE 9. The table of lookups below relies on this order. The collection receives bare
    // addresses, so a Kinds has to be declared before the collection it fills and outlive it.
    void FillInto(CvNlibIgesCollection& collection) {
        const std::vector<CvNlibObject*> members = {
            &point, &curve, surface.get(), &loop, &trimmed, &numbered, &named, &instance, nullptr};
        for (unsigned i = 0; i < members.size(); ++i)
            ASSERT_EQ(collection.AddObject(i + 1, members[i]), 1000);
    }
};

// Runs a typed lookup with its out argument preset to a marker; gives the status and whether the
// out argument still holds the marker.
template <class T, class Collection, class Key>
std::pair<long, bool> Lookup(long (Collection::*get)(Key, T*&) const, const Collection& collection,
                             std::type_identity_t<Key> key) {
    // The key type is deduced from the member pointer alone, because type_identity_t keeps the
    // last parameter out of deduction. The marker's address is compared but not read through, and
    // no real member can have it, so a changed pointer proves that the getter wrote to it, even if
    // it wrote null.
    static int marker;
    T* out = reinterpret_cast<T*>(&marker);
    const long status = (collection.*get)(key, out);
    return {status, out == reinterpret_cast<T*>(&marker)};
}

class NlibCollectionTest : public CvTest {};

// Crosses nine getters with ten numbers, so each getter is also tried on the members it must
// refuse. GetSurface has to fail on the trimmed surface at DE 5, and GetCollection on the named
// collection at DE 7.
TEST_F(NlibCollectionTest, TypedLookupsGiveOnlyMembersOfTheirKind) {
    Kinds kinds;
    CvNlibIgesCollection collection;
    kinds.FillInto(collection);
    using C = CvNlibIgesCollection;
    const struct {
        const char* lookup;
        // The one number at which the getter succeeds. 0 lies outside the loop's 1 to 10, so
        // GetShell and GetBrep must fail throughout.
        unsigned de;
        std::function<std::pair<long, bool>(unsigned)> run;
    } cases[] = {
        {"GetPoint", 1, [&](unsigned de) { return Lookup(&C::GetPoint, collection, de); }},
        {"GetCurve", 2,
         [&](unsigned de) {
             // GetCurve has a second overload with a point flag; the cast picks the one without
             // it.
             return Lookup<CvNlibCurve>(
                 static_cast<long (C::*)(unsigned, CvNlibCurve*&) const>(&C::GetCurve), collection,
                 de);
         }},
        {"GetSurface", 3, [&](unsigned de) { return Lookup(&C::GetSurface, collection, de); }},
        {"GetTrimLoop", 4, [&](unsigned de) { return Lookup(&C::GetTrimLoop, collection, de); }},
        {"GetTrimmedSurface", 5,
         [&](unsigned de) { return Lookup(&C::GetTrimmedSurface, collection, de); }},
        {"GetCollection", 6,
         [&](unsigned de) { return Lookup(&C::GetCollection, collection, de); }},
        {"GetAssembly", 8, [&](unsigned de) { return Lookup(&C::GetAssembly, collection, de); }},
        {"GetShell", 0, [&](unsigned de) { return Lookup(&C::GetShell, collection, de); }},
        {"GetBrep", 0, [&](unsigned de) { return Lookup(&C::GetBrep, collection, de); }},
    };
    for (const auto& c : cases) {
        // Every member, the null one and an absent number.
        for (unsigned de = 1; de <= 10; ++de) {
            const auto [status, unchanged] = c.run(de);
            EXPECT_EQ(status, de == c.de ? 1000 : 1001) << c.lookup << " of DE " << de;
            EXPECT_EQ(unchanged, de != c.de) << c.lookup << " of DE " << de;
        }
    }
    CvNlibObject* object = nullptr;
    // A null stored under a number counts as absent, whereas the named collection further down
    // hands it out with 1000.
    EXPECT_EQ(collection.GetObject(9, object), 1001);
    EXPECT_FALSE(collection.IsObjectPresent(9));
    EXPECT_TRUE(collection.IsObjectPresent(8));
    EXPECT_EQ(collection.GetObjectMajorType(5), CvNlibMajorTrimmedSurface);
    EXPECT_EQ(collection.IsOkay(), 1000);
}

TEST_F(NlibCollectionTest, CurveLookupWithPointFlag) {
    Kinds kinds;
    CvNlibIgesCollection collection;
    kinds.FillInto(collection);
    // Preset to a real curve so that the null written for a point can be seen.
    CvNlibCurve* curve = &kinds.curve;
    bool isPoint = true;
    // A point satisfies this overload: it succeeds without a curve, so a caller must test the flag
    // before using the pointer.
    EXPECT_EQ(collection.GetCurve(1, curve, isPoint), 1000);
    EXPECT_TRUE(isPoint);
    EXPECT_EQ(curve, nullptr);

    EXPECT_EQ(collection.GetCurve(2, curve, isPoint), 1000);
    EXPECT_FALSE(isPoint);
    EXPECT_EQ(curve, &kinds.curve);

    // Set back to true to show that a refused member, here a plane, clears the flag yet leaves the
    // curve pointer from the previous call.
    isPoint = true;
    EXPECT_EQ(collection.GetCurve(3, curve, isPoint), 1001);
    EXPECT_FALSE(isPoint);
    EXPECT_EQ(curve, &kinds.curve);
}

TEST_F(NlibCollectionTest, NamedCollectionRefusesOtherKindsAndGivesStoredNulls) {
    Kinds kinds;
    CvNlibVdafsCollection collection;
    ASSERT_EQ(collection.AddObject("numbered", &kinds.numbered), 1000);
    ASSERT_EQ(collection.AddObject("named", &kinds.named), 1000);
    ASSERT_EQ(collection.AddObject("trimmed", &kinds.trimmed), 1000);
    ASSERT_EQ(collection.AddObject("empty", nullptr), 1000);

    EXPECT_EQ(Lookup(&CvNlibVdafsCollection::GetCollection, collection, CvStdString("numbered")),
              std::make_pair(1001L, true));
    EXPECT_EQ(Lookup(&CvNlibVdafsCollection::GetCollection, collection, CvStdString("named")),
              std::make_pair(1000L, false));
    EXPECT_EQ(Lookup(&CvNlibVdafsCollection::GetSurface, collection, CvStdString("trimmed")),
              std::make_pair(1001L, true));
    EXPECT_EQ(Lookup(&CvNlibVdafsCollection::GetTrimmedSurface, collection, CvStdString("trimmed")),
              std::make_pair(1000L, false));

    // Preset to a real object, so the null that comes back is known to have been written. Success
    // alone does not promise a usable pointer here.
    CvNlibObject* object = &kinds.point;
    EXPECT_EQ(collection.GetObject("empty", object), 1000);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(collection.GetObject("absent", object), 1001);

    // Members in name order.
    std::vector<std::string> names;
    for (auto member = collection.Begin(); member != collection.End(); ++member)
        names.push_back(member->first.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"empty", "named", "numbered", "trimmed"}));
}

TEST_F(NlibCollectionTest, AddingUnderAKeyAgainKeepsTheSecondObject) {
    CvNlibPoint first(1, 0, 0);
    CvNlibPoint second(2, 0, 0);
    CvNlibIgesCollection collection;
    ASSERT_EQ(collection.AddObject(4, &first), 1000);
    // The second add replaces the entry instead of being refused. The first point is a local
    // variable, so the collection must not delete it on the way.
    ASSERT_EQ(collection.AddObject(4, &second), 1000);
    CvNlibObject* object = nullptr;
    EXPECT_EQ(collection.GetObject(4, object), 1000);
    EXPECT_EQ(object, &second);
}

TEST_F(NlibCollectionTest, BoxOfMembersSkipsNullsAndIsZeroWithoutMembers) {
    CvNlibIgesCollection collection;
    // Non-zero start values show that a collection without members writes zeros rather than
    // leaving the box alone.
    minmaxbox box{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(collection.GetMinMaxBox(box), 1000);
    ExpectBox(box, {0, 0, 0, 0, 0, 0});

    CvNlibPoint a(1, 2, 3);
    CvNlibPoint b(-1, 5, 0);
    ASSERT_EQ(collection.AddObject(1, nullptr), 1000);
    EXPECT_EQ(collection.GetMinMaxBox(box), 1000);
    ExpectBox(box, {0, 0, 0, 0, 0, 0});
    ASSERT_EQ(collection.AddObject(2, &a), 1000);
    ASSERT_EQ(collection.AddObject(3, &b), 1000);
    EXPECT_EQ(collection.GetMinMaxBox(box), 1000);
    // The values are minimum and maximum for x, y and z in turn. The y minimum of 2 shows that
    // neither the null member nor a zero box has been merged in, since either would pull it down
    // to 0.
    ExpectBox(box, {-1, 1, 2, 5, 0, 3});
}

TEST_F(NlibCollectionTest, CopyOwnsCopiesUnderTheSameKeys) {
    CvNlibPoint a(1, 0, 0);
    CvNlibStraight b(0, 0, 0, 1, 1, 1);
    CvNlibIgesCollection collection;
    ASSERT_EQ(collection.AddObject(3, &a), 1000);
    ASSERT_EQ(collection.AddObject(5, nullptr), 1000);
    ASSERT_EQ(collection.AddObject(7, &b), 1000);

    CvNlibIgesCollection* copy = nullptr;
    ASSERT_EQ(collection.MakeCopy(copy), 1000);
    // Takes over the copy at once, so that a failing ASSERT, which returns from the test, does not
    // leak it.
    CvStdAutoPtr<CvNlibIgesCollection> owned(copy);
    EXPECT_TRUE(copy->OwnsMembers());
    CvNlibPoint* p = nullptr;
    ASSERT_EQ(copy->GetPoint(3, p), 1000);
    EXPECT_NE(p, &a);
    ExpectPointNear(p->GetPoint(), {1, 0, 0}, 0);
    CvNlibCurve* c = nullptr;
    ASSERT_EQ(copy->GetCurve(7, c), 1000);
    EXPECT_NE(c, &b);
    EXPECT_FALSE(copy->IsObjectPresent(5));
}

TEST_F(NlibCollectionTest, TransformOfSharedMembersMovesCopiesAndLeavesTheOriginals) {
    CvNlibStack ws;
    CvNlibPoint a(1, 0, 0);
    CvNlibIgesCollection collection;
    ASSERT_EQ(collection.AddObject(1, &a), 1000);
    ASSERT_EQ(collection.AddObject(2, nullptr), 1000);

    ASSERT_EQ(collection.Transform(MakeTranslation(ws(), 0, 5, 0)), 1000);
    EXPECT_TRUE(collection.OwnsMembers());
    ExpectPointNear(a.GetPoint(), {1, 0, 0}, 0);
    CvNlibPoint* moved = nullptr;
    ASSERT_EQ(collection.GetPoint(1, moved), 1000);
    EXPECT_NE(moved, &a);
    ExpectPointNear(moved->GetPoint(), {1, 5, 0});
}

TEST_F(NlibCollectionTest, FailedTransformKeepsTheOriginalMembers) {
    CvNlibStack ws;
    CvNlibPoint a(1, 0, 0);
    UncopyablePoint b(2, 0, 0);
    CvNlibIgesCollection collection;
    ASSERT_EQ(collection.AddObject(1, &a), 1000);
    ASSERT_EQ(collection.AddObject(2, &b), 1000);

    // The first point could be copied but the second cannot, and the whole call must then have no
    // effect: number 1 still leads to the original, unmoved, and the members are still shared.
    EXPECT_EQ(collection.Transform(MakeTranslation(ws(), 0, 5, 0)), 1001);
    EXPECT_FALSE(collection.OwnsMembers());
    CvNlibObject* object = nullptr;
    ASSERT_EQ(collection.GetObject(1, object), 1000);
    EXPECT_EQ(object, &a);
    ExpectPointNear(a.GetPoint(), {1, 0, 0}, 0);
}

TEST_F(NlibCollectionTest, FailedAllocationsOfCopiesAndTransformsGive1002AndLeakNothing) {
    CvNlibStack ws;
    // Built before any failure is armed, so its own allocations do not count in the runs below.
    const rmatrix* shift = MakeTranslation(ws(), 0, 5, 0);
    CvNlibPoint a(1, 0, 0);
    CvNlibStraight b(0, 0, 0, 1, 1, 1);
    CvNlibPoint c(3, 0, 0);
    const auto fill = [&](CvNlibVdafsCollection& collection) {
        ASSERT_EQ(collection.AddObject("a", &a), 1000);
        ASSERT_EQ(collection.AddObject("b", &b), 1000);
        ASSERT_EQ(collection.AddObject("c", &c), 1000);
    };
    CvNlibVdafsCollection collection;
    fill(collection);
    // Each run has a different allocation fail. Fired tells whether the run got as far as that
    // allocation; if it did not, the copy must have succeeded with 1000.
    EXPECT_GE(ForEachAllocationFailure([&](unsigned n) {
                  CvNlibVdafsCollection* copy = nullptr;
                  const long status = collection.MakeCopy(copy);
                  CvStdAutoPtr<CvNlibVdafsCollection> owned(copy);
                  EXPECT_EQ(status, AllocationFailure::Fired() ? 1002 : 1000) << n;
              }),
              4u);

    EXPECT_GE(ForEachAllocationFailure([&](unsigned n) {
                  // Filling the collection allocates too, so failures stay off until that is done
                  // and are armed just before Transform. Each run needs a fresh collection,
                  // because a successful Transform leaves it owning copies.
                  AllocationFailure::Disarm();
                  CvNlibVdafsCollection shared;
                  fill(shared);
                  AllocationFailure::FailNth(n);
                  const long status = shared.Transform(shift);
                  EXPECT_EQ(status, AllocationFailure::Fired() ? 1002 : 1000) << n;
                  EXPECT_EQ(shared.OwnsMembers(), status == 1000) << n;
              }),
              4u);
    ExpectPointNear(a.GetPoint(), {1, 0, 0}, 0);
}

TEST_F(NlibCollectionTest, MajorTypeOfAnAbsentNumberEndsTheProcess) {
    CvNlibIgesCollection collection;
    // EXPECT_EXIT runs the call in a child process, so the exit does not take the test program
    // with it. A caller has to know that the number is present before asking for its type.
    EXPECT_EXIT(collection.GetObjectMajorType(3), testing::ExitedWithCode(1), "");
}

} // namespace
