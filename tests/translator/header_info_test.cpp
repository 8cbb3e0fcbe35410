/*
 * Checks how CvHeaderInfo keeps optional items, copies them and owns its notes. Fill sets the
 * items and adds tagged notes, TagsOf reads the tags back in order, and a tally in the fixture
 * counts deleted notes, so a test can tell which notes a header holds and when they die. Tests
 * that count final deletions put their headers in an inner block, because the destructors must run
 * before the tally is read. Allocation failures are armed just before the call under test.
 */
#include "cv_string_text.h"
#include "cv_test.h"

#include "CvHeaderInfo.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using sx::test::AllocationFailure;
using sx::test::ForEachAllocationFailure;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A note that knows its tag and counts its deletions in the test's tally.
class TestNote : public CvGenericNote {
public:
    // The tally is held by reference and shared with copies of the note, so it must outlive them
    // all.
    TestNote(int tag, unsigned& deletions) : m_tag(tag), m_deletions(deletions) {}
    ~TestNote() override { ++m_deletions; }

    CvTranslatorCode GetConcreteType() const override { return CvTranslatorSat; }
    // Any copyStatus other than 1000 is returned as it is and leaves the output pointer untouched.
    // A copy starts with its own copyStatus of 1000, so a forced refusal is not inherited.
    long MakeCopy(CvGenericNote*& copy) const override {
        if (copyStatus != 1000)
            return copyStatus;
        TestNote* made = new TestNote(m_tag, m_deletions);
        if (!made)
            return 1002;
        copy = made;
        return 1000;
    }

    int Tag() const { return m_tag; }
    long copyStatus = 1000;

private:
    int m_tag;
    unsigned& m_deletions;
};

std::vector<int> TagsOf(const CvHeaderInfo& header) {
    std::vector<int> tags;
    const CvStdVector<CvGenericNote*>& notes = header.GetNotes();
    // A list in a failed state gives {-1}, which keeps it apart from an empty list, which gives
    // {}.
    if (notes.IsOkay() != 1000)
        return {-1};
    for (const CvGenericNote* note : notes)
        tags.push_back(static_cast<const TestNote*>(note)->Tag());
    return tags;
}

class HeaderInfoTest : public CvTest {
protected:
    // Fills every item and adds notes with the given tags.
    void Fill(CvHeaderInfo& header, std::vector<int> tags) {
        ASSERT_EQ(header.SetGlobalTolerance(0.001), 1000);
        ASSERT_EQ(header.SetGlobalUnits(CvMillimeters, 1.0), 1000);
        ASSERT_EQ(header.SetSoftwareName(CvStdString("Sender")), 1000);
        ASSERT_EQ(header.SetPreprocessorName(CvStdString("Pre 2")), 1000);
        ASSERT_EQ(header.SetAuthor(CvStdString("Ann")), 1000);
        ASSERT_EQ(header.SetOrganization(CvStdString("Works")), 1000);
        // The header takes over each note, so nothing is deleted here.
        for (int tag : tags)
            ASSERT_EQ(header.AddNote(new TestNote(tag, m_deletions)), 1000);
    }

    unsigned m_deletions = 0;
};

void ExpectAllAbsent(const CvHeaderInfo& header) {
    EXPECT_FALSE(header.IsGlobalTolerancePresent());
    EXPECT_FALSE(header.IsGlobalUnitsPresent());
    EXPECT_FALSE(header.IsSoftwareNamePresent());
    EXPECT_FALSE(header.IsPreprocessorNamePresent());
    EXPECT_FALSE(header.IsAuthorPresent());
    EXPECT_FALSE(header.IsOrganizationPresent());
    EXPECT_FALSE(header.AreNotesPresent());
}

TEST_F(HeaderInfoTest, ItemsAreAbsentUntilSet) {
    CvHeaderInfo header;
    ExpectAllAbsent(header);
    Fill(header, {1});
    EXPECT_EQ(header.GetGlobalTolerance(), 0.001);
    // The starting values differ from the expected ones, so a getter that wrote nothing would be
    // noticed.
    CvUnits units = CvNoUnits;
    double scale = 0;
    header.GetGlobalUnits(units, scale);
    EXPECT_EQ(units, CvMillimeters);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(Text(header.GetSoftwareName()), "Sender");
    EXPECT_EQ(Text(header.GetPreprocessorName()), "Pre 2");
    EXPECT_EQ(Text(header.GetAuthor()), "Ann");
    EXPECT_EQ(Text(header.GetOrganization()), "Works");
    EXPECT_TRUE(header.AreNotesPresent());
    EXPECT_EQ(header.GetNotes()[0]->GetConcreteType(), CvTranslatorSat);
}

TEST_F(HeaderInfoTest, FailedStringsAreReported) {
    CvHeaderInfo header;
    // A string made from a null pointer is in a failed state, which the setters answer with 1002.
    const CvStdString failed(nullptr);
    EXPECT_EQ(header.SetSoftwareName(failed), 1002);
    EXPECT_EQ(header.SetPreprocessorName(failed), 1002);
    EXPECT_EQ(header.SetAuthor(failed), 1002);
    const CvStdString name("Works");
    // The string itself is known to be good, so the 1002 below comes from the allocation inside
    // the setter.
    ASSERT_EQ(name.IsOkay(), 1000);
    AllocationFailure::FailNth(1);
    EXPECT_EQ(header.SetOrganization(name), 1002);
}

TEST_F(HeaderInfoTest, CopyFromMakesItemsAbsentThatTheSourceLacks) {
    CvHeaderInfo destination;
    Fill(destination, {});
    CvHeaderInfo source;
    ASSERT_EQ(source.SetAuthor(CvStdString("Bo")), 1000);
    // The destination had every item and the source only an author: missing items are cleared, not
    // kept from before.
    EXPECT_EQ(destination.CopyFrom(source), 1000);
    EXPECT_TRUE(destination.IsAuthorPresent());
    EXPECT_EQ(Text(destination.GetAuthor()), "Bo");
    EXPECT_FALSE(destination.IsGlobalTolerancePresent());
    EXPECT_FALSE(destination.IsGlobalUnitsPresent());
    EXPECT_FALSE(destination.IsSoftwareNamePresent());
    EXPECT_FALSE(destination.IsPreprocessorNamePresent());
    EXPECT_FALSE(destination.IsOrganizationPresent());

    CvHeaderInfo full;
    Fill(full, {});
    EXPECT_EQ(destination.CopyFrom(full), 1000);
    EXPECT_EQ(Text(destination.GetOrganization()), "Works");
    EXPECT_TRUE(destination.IsGlobalUnitsPresent());
}

TEST_F(HeaderInfoTest, CopyFromAppendsCopiesBehindTheNotesHeld) {
    {
        CvHeaderInfo destination;
        Fill(destination, {1, 2});
        CvHeaderInfo source;
        Fill(source, {3, 4, 5});
        EXPECT_EQ(destination.CopyFrom(source), 1000);
        EXPECT_THAT(TagsOf(destination), ElementsAre(1, 2, 3, 4, 5));
        // Index 2 is the first note behind the destination's own two. It must be a new object, or
        // both headers would delete the same note.
        EXPECT_NE(destination.GetNotes()[2], source.GetNotes()[0]);
        EXPECT_EQ(m_deletions, 0u);
    }
    // Five notes in the destination and three in the source make eight deletions.
    EXPECT_EQ(m_deletions, 8u);
}

TEST_F(HeaderInfoTest, CopiesOwnTheirOwnNotes) {
    {
        CvHeaderInfo original;
        Fill(original, {1, 2});
        const CvHeaderInfo copied(original);
        EXPECT_THAT(TagsOf(copied), ElementsAre(1, 2));
        EXPECT_EQ(Text(copied.GetAuthor()), "Ann");

        CvHeaderInfo assigned;
        Fill(assigned, {7, 8, 9});
        assigned = original;
        // Assignment replaces the notes where CopyFrom appends: 7, 8 and 9 are deleted at once.
        EXPECT_EQ(m_deletions, 3u);
        EXPECT_THAT(TagsOf(assigned), ElementsAre(1, 2));
        // Self-assignment must not delete the notes before reading them.
        assigned = assigned;
        EXPECT_THAT(TagsOf(assigned), ElementsAre(1, 2));
    }
    // The three replaced notes, plus two each in original, copied and assigned.
    EXPECT_EQ(m_deletions, 3u + 6u);
}

TEST_F(HeaderInfoTest, NoteThatCannotBeCopiedStopsTheCopy) {
    CvHeaderInfo source;
    Fill(source, {1, 2, 3});
    // The second of three notes refuses to be copied. The first has been appended by then and
    // stays, and the third is not added.
    static_cast<TestNote*>(source.GetNotes()[1])->copyStatus = 1001;

    CvHeaderInfo destination;
    EXPECT_EQ(destination.CopyFrom(source), 1001);
    EXPECT_THAT(TagsOf(destination), ElementsAre(1));

    // A copy that fails holds no notes and says so.
    const CvHeaderInfo copied(source);
    // A constructor returns no status, so the failure is read from the list. It shows 1002
    // although the note answered 1001.
    EXPECT_EQ(copied.GetNotes().IsOkay(), 1002);
    EXPECT_FALSE(copied.AreNotesPresent());
    EXPECT_THAT(TagsOf(copied), ElementsAre(-1));
}

TEST_F(HeaderInfoTest, NoteThatCannotBeAddedIsDeletedAndTheOthersKept) {
    CvHeaderInfo header;
    std::vector<int> tags;
    for (int tag = 0; tag < 20; ++tag) {
        const unsigned before = m_deletions;
        TestNote* refused = new TestNote(100, m_deletions);
        // Armed only after the note exists, so the allocation that fails is the header's own.
        AllocationFailure::FailNth(1);
        EXPECT_EQ(header.AddNote(refused), 1002);
        // AddNote owns the note even when it fails, so the caller must not delete or use it
        // afterwards.
        EXPECT_EQ(m_deletions, before + 1);
        AllocationFailure::Disarm();
        ASSERT_EQ(header.AddNote(new TestNote(tag, m_deletions)), 1000);
        tags.push_back(tag);
    }
    EXPECT_EQ(TagsOf(header), tags);
    EXPECT_EQ(header.AddNote(nullptr), 1005);
}

TEST_F(HeaderInfoTest, FailedAllocationsLeakNothing) {
    CvHeaderInfo source;
    Fill(source, {1, 2, 3});
    const unsigned copyFrom = ForEachAllocationFailure([&](unsigned n) {
        SCOPED_TRACE(n);
        // Filling the destination must succeed, so the failure is disarmed here and armed again
        // with the same n right before CopyFrom.
        AllocationFailure::Disarm();
        CvHeaderInfo destination;
        Fill(destination, {7});
        AllocationFailure::FailNth(n);
        const long status = destination.CopyFrom(source);
        EXPECT_EQ(status, AllocationFailure::Fired() ? 1002 : 1000);
    });
    // A lower bound on the count shows that the loop really reached allocations inside the copy.
    EXPECT_GT(copyFrom, 4u);
    const unsigned copy = ForEachAllocationFailure([&](unsigned n) {
        SCOPED_TRACE(n);
        // The copy is the first thing done here, so the failure needs no arming again.
        const CvHeaderInfo copied(source);
        EXPECT_EQ(copied.GetNotes().IsOkay(), AllocationFailure::Fired() ? 1002 : 1000);
    });
    EXPECT_GT(copy, 4u);
    EXPECT_THAT(TagsOf(CvHeaderInfo()), IsEmpty());
}

} // namespace
