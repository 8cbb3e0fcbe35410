/*
 * Checks identifiers that carry a number and the numbers of their owners: how owners are recorded,
 * how the name is put together, and what copies and new identifiers keep. The fixture builds the
 * chain 17, 12, 3, and the tests read it back through OwnersOf and IdentifierName. CvNoIdentifier
 * is tested through the same interface, but it has no number and accepts calls that numbered
 * identifiers refuse. Failure tests expect a status of 1002 and, where an object was to be made, a
 * null output pointer.
 */
#include "cv_test.h"
#include "test_identifier.h"

#include "CvIdentifier.h"
#include "CvStdAutoPtr.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using sx::test::AllocationFailure;
using sx::test::ForEachAllocationFailure;
using ::testing::ElementsAre;

namespace {

// A name in a failed state becomes "<error>", so a comparison fails visibly instead of reading its
// text.
std::string IdentifierName(const CvAbstractIdentifier& id) {
    const CvStdString name = id.GetName();
    return name.IsOkay() == 1000 ? name.c_str() : "<error>";
}

std::vector<unsigned> OwnersOf(const CvIdentifierNumbers& id) {
    EXPECT_EQ(id.IsOkay(), 1000);
    const CvStdVector<unsigned>& owners = id.GetOwningDEs();
    return std::vector<unsigned>(owners.begin(), owners.end());
}

class IdentifierTest : public CvTest {
protected:
    // Entity 17, owned by 12, which is owned by 3.
    void SetUp() override {
        CvTest::SetUp();
        // 12 gets its owner first, so that 17 receives both 3 and 12 when it takes 12 as its
        // owner.
        ASSERT_EQ(m_twelve.SetAsOwner(&m_three), 1000);
        ASSERT_EQ(m_seventeen.SetAsOwner(&m_twelve), 1000);
    }

    TestIdentifier m_three{3};
    TestIdentifier m_twelve{12};
    TestIdentifier m_seventeen{17};
};

TEST_F(IdentifierTest, OwnersRunFromTheOutermostAndNameFromTheNearest) {
    EXPECT_THAT(OwnersOf(m_seventeen), ElementsAre(3u, 12u));
    // The name lists owners in the reverse of the stored order: 3, 12 is printed as "12 3" behind
    // the identifier's own number.
    EXPECT_EQ(IdentifierName(m_seventeen), "17 (12 3)");
    EXPECT_EQ(IdentifierName(m_twelve), "12 (3)");
    EXPECT_EQ(IdentifierName(m_three), "3");
    // The largest 32-bit unsigned value must print in full and without a sign.
    EXPECT_EQ(IdentifierName(TestIdentifier(4294967295u)), "4294967295");

    // A second owner goes outside the ones already recorded.
    TestIdentifier forty(40);
    ASSERT_EQ(m_seventeen.SetAsOwner(&forty), 1000);
    EXPECT_THAT(OwnersOf(m_seventeen), ElementsAre(40u, 3u, 12u));
}

TEST_F(IdentifierTest, OnlyAnotherNumberedIdentifierCanOwn) {
    // Three owners are refused: one without a number, a null pointer and the identifier itself.
    for (const CvAbstractIdentifier* owner :
         {static_cast<const CvAbstractIdentifier*>(&CvNoIdentifier::Shared()),
          static_cast<const CvAbstractIdentifier*>(nullptr),
          static_cast<const CvAbstractIdentifier*>(&m_seventeen)}) {
        // Reports are cleared on each round, so the count of one below belongs to this call alone.
        nmtlib::ClearErrorReports();
        EXPECT_EQ(m_seventeen.SetAsOwner(owner), 1005);
        ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
        EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1005);
    }
    // Refused calls must leave the recorded owners as they were.
    EXPECT_THAT(OwnersOf(m_seventeen), ElementsAre(3u, 12u));
}

TEST_F(IdentifierTest, ConstructionAndCopiesKeepNumberAndOwners) {
    CvStdVector<unsigned> owners;
    owners.push_back(5);
    owners.push_back(9);
    // One check after both insertions is enough to show that the list was built.
    ASSERT_EQ(owners.IsOkay(), 1000);
    const TestIdentifier built(30, owners);
    EXPECT_EQ(built.GetDE(), 30u);
    EXPECT_THAT(OwnersOf(built), ElementsAre(5u, 9u));
    EXPECT_EQ(IdentifierName(built), "30 (9 5)");

    const TestIdentifier copied(m_seventeen);
    EXPECT_EQ(IdentifierName(copied), "17 (12 3)");
    TestIdentifier assigned(1);
    assigned = built;
    // Assignment replaces number and owners together; nothing of the earlier 1 remains.
    EXPECT_EQ(IdentifierName(assigned), "30 (9 5)");
    EXPECT_EQ(TestIdentifier().GetDE(), 0u);
}

TEST_F(IdentifierTest, CopiesAndNewIdsAreOfTheSameConcreteType) {
    CvAbstractIdentifier* made = nullptr;
    ASSERT_EQ(m_seventeen.MakeCopy(made), 1000);
    // The raw pointer gets an owner before any check, so a check that ends the test early still
    // frees the object.
    CvStdAutoPtr<CvAbstractIdentifier> copy(made);
    EXPECT_NE(dynamic_cast<TestIdentifier*>(copy.get()), nullptr);
    EXPECT_EQ(IdentifierName(*copy), "17 (12 3)");
    // The copy is independent of its original.
    ASSERT_EQ(m_seventeen.SetAsOwner(&m_three), 1000);
    EXPECT_EQ(IdentifierName(*copy), "17 (12 3)");

    made = nullptr;
    ASSERT_EQ(m_seventeen.MakeSameTypeNewId(99u, made), 1000);
    CvStdAutoPtr<CvAbstractIdentifier> numbered(made);
    EXPECT_EQ(numbered->GetConcreteType(), CvTranslatorIges);
    // The new identifier keeps the type but not the owners, so its name has no bracketed part.
    EXPECT_EQ(IdentifierName(*numbered), "99");

    made = nullptr;
    // A text cannot number this type: the call gives 1001 and leaves the pointer null.
    EXPECT_EQ(m_seventeen.MakeSameTypeNewId(CvStdString("name"), made), 1001);
    EXPECT_EQ(made, nullptr);
}

// The checks read numbers only, since a name takes an allocation of its own.
TEST_F(IdentifierTest, AllocationFailuresLeaveNothingBehind) {
    const unsigned copies = ForEachAllocationFailure([&](unsigned n) {
        SCOPED_TRACE(n);
        CvAbstractIdentifier* made = nullptr;
        const long status = m_seventeen.MakeCopy(made);
        CvStdAutoPtr<CvAbstractIdentifier> copy(made);
        // When the armed failure was hit, there must be no object to inspect, so the round ends
        // here. The final checks run only for a copy made without a failure.
        if (AllocationFailure::Fired()) {
            EXPECT_EQ(status, 1002);
            EXPECT_EQ(made, nullptr);
            return;
        }
        ASSERT_EQ(status, 1000);
        const auto& numbers = dynamic_cast<const CvIdentifierNumbers&>(*copy);
        EXPECT_EQ(numbers.GetDE(), 17u);
        EXPECT_THAT(OwnersOf(numbers), ElementsAre(3u, 12u));
    });
    // The exact count is fixed, so a change in the allocations MakeCopy makes shows up here.
    EXPECT_EQ(copies, 2u);

    ForEachAllocationFailure([&](unsigned n) {
        SCOPED_TRACE(n);
        TestIdentifier id(8);
        const long status = id.SetAsOwner(&m_seventeen);
        if (AllocationFailure::Fired()) {
            EXPECT_EQ(status, 1002);
            // The failure also stays in the identifier, so later users can find it without the
            // returned status.
            EXPECT_EQ(id.IsOkay(), 1002);
            return;
        }
        EXPECT_EQ(status, 1000);
        // The owner's own list comes first and its number last: 3, 12 and then 17 as the nearest.
        EXPECT_THAT(OwnersOf(id), ElementsAre(3u, 12u, 17u));
    });
}

TEST_F(IdentifierTest, NoIdentifierHasNoNameAndNoOwners) {
    const CvNoIdentifier& none = CvNoIdentifier::Shared();
    EXPECT_EQ(&none, &CvNoIdentifier::Shared());
    EXPECT_EQ(IdentifierName(none), "No name available");
    EXPECT_EQ(none.GetConcreteType(), CvTranslatorNone);
    CvNoIdentifier other;
    // Unlike a numbered identifier, this one accepts an owner.
    EXPECT_EQ(other.SetAsOwner(&m_seventeen), 1000);

    using Make = long (*)(const CvNoIdentifier&, CvAbstractIdentifier*&);
    // Lambdas without captures convert to one function pointer type, so the three ways of making
    // an identifier go through the same checks. Whether given a number or a string, each must
    // yield a CvNoIdentifier.
    const Make makers[] = {
        [](const CvNoIdentifier& id, CvAbstractIdentifier*& out) { return id.MakeCopy(out); },
        [](const CvNoIdentifier& id, CvAbstractIdentifier*& out) {
            return id.MakeSameTypeNewId(7u, out);
        },
        [](const CvNoIdentifier& id, CvAbstractIdentifier*& out) {
            return id.MakeSameTypeNewId(CvStdString(), out);
        },
    };
    for (const Make make : makers) {
        CvAbstractIdentifier* made = nullptr;
        ASSERT_EQ(make(none, made), 1000);
        CvStdAutoPtr<CvAbstractIdentifier> owned(made);
        EXPECT_NE(dynamic_cast<CvNoIdentifier*>(made), nullptr);

        // Cleared so that the last report read below comes from the failure armed here.
        nmtlib::ClearErrorReports();
        made = nullptr;
        AllocationFailure::FailNth(1);
        EXPECT_EQ(make(none, made), 1002);
        // Disarmed before the checks, which may allocate themselves.
        AllocationFailure::Disarm();
        EXPECT_EQ(made, nullptr);
        ASSERT_FALSE(nmtlib::ErrorReports().empty());
        EXPECT_EQ(nmtlib::ErrorReports().back().code, 1002);
    }
}

} // namespace
