/*
 * Checks the growth, copying, shifting, error state and slot lifetimes of CvStdVector against
 * exact values and exact allocation counts. A change leaves the vector unchecked until IsOkay is
 * called, which returns 1000 for a sound vector and 1002 for one in error, so the tests put an
 * IsOkay between a change and the reads that follow it. AllocationFailure is state shared by the
 * tests: it counts allocations and can make a chosen one fail. Small element types that count
 * their live objects or carry a status show which slots are constructed and which elements are
 * checked.
 */
#include "container_samples.h"
#include "cv_test.h"

#include "CvStdPair.h"
#include "CvStdVector.h"

#include <gmock/gmock.h>

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

using sx::test::AllocationFailure;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

using Doubles = CvStdVector<double>;

// The IsOkay call does more than test: it settles the appends, so that callers get a vector they
// may read or change at once. EXPECT is used because the ASSERT macros cannot return from a
// function that has a value to return.
Doubles Make(std::initializer_list<double> values) {
    Doubles v;
    for (double value : values)
        v.push_back(value);
    EXPECT_EQ(v.IsOkay(), 1000);
    return v;
}

class VectorTest : public CvTest {};

TEST_F(VectorTest, DefaultVectorReadsAtOnceAndAChangeMustBeCheckedFirst) {
    Doubles v;
    EXPECT_TRUE(v.NotDirty());
    EXPECT_EQ(v.size(), 0u);
    // No buffer exists before the first element, so begin() is null here. A copy of an empty
    // vector differs, as a later test shows.
    EXPECT_EQ(v.begin(), nullptr);
    EXPECT_FALSE(v.InError());

    v.push_back(1.5);
    v.push_back(2.5);
    // Both appends are still unchecked here; the IsOkay on the next line is what turns NotDirty
    // back to true.
    EXPECT_FALSE(v.NotDirty());
    EXPECT_EQ(v.IsOkay(), 1000);
    EXPECT_TRUE(v.NotDirty());
    EXPECT_THAT(Contents(v), ElementsAre(1.5, 2.5));
}

TEST_F(VectorTest, GrowsToSixteenSlotsThenDoubles) {
    // An allocation happens when an append reaches or passes the capacity: 16 slots at the
    // first element, again 16 when the 16th fills them, 32 at the 17th, 64 at the 33rd.
    Doubles v;
    std::vector<unsigned> allocatingAppends;
    for (unsigned i = 1; i <= 70; ++i) {
        // Disarm also sets the count back to zero, so Count() below speaks of this one append
        // only.
        AllocationFailure::Disarm();
        v.push_back(i);
        if (AllocationFailure::Count() != 0)
            allocatingAppends.push_back(i);
    }
    EXPECT_THAT(allocatingAppends, ElementsAre(1, 16, 17, 32, 33, 64, 65));
    ASSERT_EQ(v.IsOkay(), 1000);
    ASSERT_EQ(v.size(), 70u);
    for (unsigned i = 0; i < 70; ++i)
        EXPECT_EQ(v[i], i + 1);
}

TEST_F(VectorTest, ExactReserveTakesOneAllocationForTheCountAndGrowsOnPastIt) {
    // Counts around the doubling steps, where a rounded reserve would leave most slots unused.
    for (const unsigned count : {1u, 15u, 16u, 17u, 75u}) {
        Doubles v;
        AllocationFailure::Disarm();
        v.reserve_exactly(count);
        EXPECT_EQ(AllocationFailure::Count(), 1u) << count;
        ASSERT_EQ(v.IsOkay(), 1000);
        // The extra slot follows from the growth rule: an append that reaches the capacity
        // allocates. With 16 reserved there are 17 slots, so the 16th append still stays below the
        // capacity.
        EXPECT_EQ(v.capacity(), count + 1) << count;
        // Reserving again for as many or fewer, and filling the count, allocate nothing.
        AllocationFailure::Disarm();
        v.reserve_exactly(count);
        // For a count of 1 this asks for 0, which must leave the existing buffer alone.
        v.reserve_exactly(count - 1);
        for (unsigned i = 0; i < count; ++i)
            v.push_back(i);
        EXPECT_EQ(AllocationFailure::Count(), 0u) << count;
        ASSERT_EQ(v.IsOkay(), 1000);
        ASSERT_EQ(v.size(), count);
        EXPECT_EQ(v[count - 1], count - 1);
        // Past the count the vector grows on as usual.
        v.push_back(count);
        v.push_back(count + 1);
        ASSERT_EQ(v.IsOkay(), 1000);
        // The vector now holds count + 2 elements and keeps at least one slot beyond them, so the
        // capacity must be count + 3 or more.
        EXPECT_GE(v.capacity(), count + 3) << count;
        EXPECT_EQ(v[count], count);
        EXPECT_EQ(v[count + 1], count + 1);
    }
    // No elements take no buffer.
    Doubles none;
    AllocationFailure::Disarm();
    none.reserve_exactly(0);
    EXPECT_EQ(AllocationFailure::Count(), 0u);
    EXPECT_EQ(none.capacity(), 0u);
}

TEST_F(VectorTest, CopyOfEmptyVectorHasABufferAndIsUnchecked) {
    const Doubles empty;
    Doubles copy(empty);
    // No Disarm comes first, so this relies on the count being zero when the test starts.
    EXPECT_EQ(AllocationFailure::Count(), 1u);
    // The copy took a buffer, and that could have failed, so it has to be checked even though it
    // holds nothing.
    EXPECT_FALSE(copy.NotDirty());
    EXPECT_EQ(copy.IsOkay(), 1000);
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_NE(copy.begin(), nullptr);
    // Sixteen elements fit without a further allocation.
    AllocationFailure::Disarm();
    for (int i = 0; i < 15; ++i)
        copy.push_back(i);
    EXPECT_EQ(AllocationFailure::Count(), 0u);
}

TEST_F(VectorTest, ResizeKeepsTheBufferAndTheSlotsPastTheCount) {
    Doubles v = Make({1, 2, 3});
    const double* buffer = v.begin();
    AllocationFailure::Disarm();
    // Shrinking only lowers the count. The 3 stays in its slot and shows up again when the count
    // goes back to 3.
    v.resize(2);
    EXPECT_THAT(Contents(v), ElementsAre(1, 2));
    v.resize(3);
    EXPECT_THAT(Contents(v), ElementsAre(1, 2, 3));
    EXPECT_EQ(v.begin(), buffer);
    EXPECT_EQ(AllocationFailure::Count(), 0u);
}

TEST_F(VectorTest, InsertEraseAndAssignKeepOrder) {
    Doubles v;
    for (int i = 0; i < 16; ++i)
        v.push_back(i);
    ASSERT_EQ(v.IsOkay(), 1000);
    // The 16 elements fill the 16 slots, so the single insertion below must grow the buffer, and
    // must do so with one allocation.
    AllocationFailure::Disarm();
    v.insert(v.begin(), -1);
    EXPECT_EQ(AllocationFailure::Count(), 1u);
    ASSERT_EQ(v.IsOkay(), 1000);
    ASSERT_EQ(v.size(), 17u);
    // The values run from -1 to 15, so the element at i is i - 1.
    for (unsigned i = 0; i < 17; ++i)
        EXPECT_EQ(v[i], static_cast<double>(i) - 1);

    Doubles w = Make({1, 5});
    const double middle[] = {2, 3, 4};
    w.insert(w.begin() + 1, middle, middle + 3);
    EXPECT_THAT(Contents(w), ElementsAre(1, 2, 3, 4, 5));
    w.erase(w.begin());
    // The first erase leaves w unchecked, and it must be settled before end() and the second erase
    // use it.
    ASSERT_EQ(w.IsOkay(), 1000);
    w.erase(w.end() - 1);
    EXPECT_THAT(Contents(w), ElementsAre(2, 3, 4));
    w.pop_back();
    EXPECT_THAT(Contents(w), ElementsAre(2, 3));
    EXPECT_EQ(w.back(), 3);

    Doubles x = Make({9});
    x = w;
    EXPECT_THAT(Contents(x), ElementsAre(2, 3));
    x.clear();
    // Clearing a checked vector leaves it checked, so size() may follow without an IsOkay.
    EXPECT_TRUE(x.NotDirty());
    EXPECT_EQ(x.size(), 0u);
}

// An element that moves its value out and leaves -1 behind, so that a moved-from element left
// among the contents shows as a lost value; it counts its live objects.
struct Token {
    Token() { ++s_live; }
    explicit Token(int v) : value(v) { ++s_live; }
    Token(const Token& other) : value(other.value) { ++s_live; }
    Token(Token&& other) noexcept : value(std::exchange(other.value, -1)) { ++s_live; }
    Token& operator=(const Token&) = default;
    // The exchange leaves -1 in the source. If a shift moved from a slot and did not refill it,
    // the comparison with the reference would find -1 there.
    Token& operator=(Token&& other) noexcept {
        value = std::exchange(other.value, -1);
        return *this;
    }
    ~Token() { --s_live; }

    // A default-constructed slot holds -1 too, so a slot that was counted but not filled is as
    // visible as a moved-from one.
    int value = -1;
    static inline int s_live = 0;
};

// Copied as plain bytes where the compiler takes the pair's constrained assignment as trivial.
using UnsignedPair = CvStdPair<unsigned, unsigned>;
// This keeps Token an element that must be moved one by one; were it trivially copyable, a plain
// byte copy would be allowed and the moves would go untested.
static_assert(!std::is_trivially_copyable_v<Token>);

// The pair's second half is seven times its first, for example 100 and 700, so that ValueOf can
// tell when the halves come from different elements.
template <class T> T ElementOf(int i) {
    if constexpr (std::is_same_v<T, UnsignedPair>)
        return UnsignedPair(static_cast<unsigned>(i), 7u * static_cast<unsigned>(i));
    else
        return T(i);
}

int ValueOf(int element) {
    return element;
}
int ValueOf(const UnsignedPair& element) {
    EXPECT_EQ(element.second, 7 * element.first);
    return static_cast<int>(element.first);
}
int ValueOf(const Token& element) {
    return element.value;
}

enum class Change { InsertOne, InsertOwn, InsertRange, Erase };

// The position is an index into the vector before the change; for an insertion it may equal size,
// which means the end.
struct ShiftCase {
    const char* name;
    int size;
    Change change;
    int position;
};

// Applies the case to a vector of 0 .. size-1 and to a std::vector as reference; the vector must
// hold the reference's values, each once, in order.
template <class T> void RunShiftCase(const ShiftCase& c) {
    CvStdVector<T> v;
    std::vector<int> expected;
    for (int i = 0; i < c.size; ++i) {
        v.push_back(ElementOf<T>(i));
        expected.push_back(i);
    }
    // The appends must be settled here, because begin() and the change below need a checked
    // vector.
    ASSERT_EQ(v.IsOkay(), 1000);
    const T range[] = {ElementOf<T>(100), ElementOf<T>(101), ElementOf<T>(102)};
    switch (c.change) {
    case Change::InsertOne:
        v.insert(v.begin() + c.position, ElementOf<T>(100));
        expected.insert(expected.begin() + c.position, 100);
        break;
    case Change::InsertOwn: {
        // The source lies behind the position in two cases and before it in one. Size 40 and
        // position 3 give 39 - 1 = 38, an element that the shift itself moves; size 5 and position
        // 5 give 4 - 2 = 2, which stays where it is.
        const int source = c.size - 1 - c.position / 2;
        v.insert(v.begin() + c.position, v[static_cast<unsigned>(source)]);
        expected.insert(expected.begin() + c.position, expected[static_cast<size_t>(source)]);
        break;
    }
    case Change::InsertRange:
        v.insert(v.begin() + c.position, range, range + 3);
        expected.insert(expected.begin() + c.position, {100, 101, 102});
        break;
    case Change::Erase:
        v.erase(v.begin() + c.position);
        expected.erase(expected.begin() + c.position);
        break;
    }
    ASSERT_EQ(v.IsOkay(), 1000);
    std::vector<int> values;
    for (const T& element : v)
        values.push_back(ValueOf(element));
    EXPECT_EQ(values, expected);
}

TEST_F(VectorTest, InsertAndEraseShiftEveryElementOnceWhateverTheElementKind) {
    // Sizes 16 and 15 make the insertions grow the buffer while they shift.
    const ShiftCase cases[] = {
        {"insert into empty", 0, Change::InsertOne, 0},
        {"insert at front", 5, Change::InsertOne, 0},
        {"insert in middle", 5, Change::InsertOne, 2},
        {"insert at end", 5, Change::InsertOne, 5},
        {"insert at front of full buffer", 16, Change::InsertOne, 0},
        {"insert in middle of full buffer", 16, Change::InsertOne, 9},
        {"insert own element before it", 40, Change::InsertOwn, 3},
        {"insert own element after it", 5, Change::InsertOwn, 5},
        {"insert own element growing", 16, Change::InsertOwn, 4},
        {"insert range at front", 5, Change::InsertRange, 0},
        {"insert range in middle, growing", 15, Change::InsertRange, 7},
        {"insert range at end", 40, Change::InsertRange, 40},
        {"erase first", 5, Change::Erase, 0},
        {"erase middle", 40, Change::Erase, 17},
        {"erase last", 5, Change::Erase, 4},
        {"erase only", 1, Change::Erase, 0},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunShiftCase<int>(c);
        RunShiftCase<UnsignedPair>(c);
        // The count is static and shared, so it starts afresh for each case. The vector and the
        // range array are gone when RunShiftCase returns, so anything but 0 means a slot was
        // destroyed too often or not at all.
        Token::s_live = 0;
        RunShiftCase<Token>(c);
        EXPECT_EQ(Token::s_live, 0);
    }
}

TEST_F(VectorTest, AssigningAVectorToItselfChangesNothing) {
    Doubles v = Make({1, 2});
    Doubles& same = v;
    AllocationFailure::Disarm();
    v = same;
    // Self-assignment must not even mark the vector as changed.
    EXPECT_TRUE(v.NotDirty());
    EXPECT_EQ(AllocationFailure::Count(), 0u);
    EXPECT_THAT(Contents(v), ElementsAre(1, 2));
}

TEST_F(VectorTest, AppendingOrInsertingItsOwnElementSurvivesAGrowth) {
    CvStdVector<Doubles> v;
    for (int i = 0; i < 16; ++i)
        v.push_back(Make({static_cast<double>(i)}));
    ASSERT_EQ(v.IsOkay(), 1000);
    // The argument refers into the full buffer that this append replaces, so its value has to
    // outlive the old buffer.
    v.push_back(v[3]);
    ASSERT_EQ(v.IsOkay(), 1000);
    ASSERT_EQ(v.size(), 17u);
    EXPECT_THAT(Contents(v[16]), ElementsAre(3));

    // The source lies behind the insertion point and moves during the shift: the old element 5
    // ends at index 6, and its copy stands at index 1.
    v.insert(v.begin() + 1, v[5]);
    ASSERT_EQ(v.IsOkay(), 1000);
    EXPECT_THAT(Contents(v[1]), ElementsAre(5));
    EXPECT_THAT(Contents(v[6]), ElementsAre(5));
    // Here the source lies before the insertion point. After the first insertion index 2 holds the
    // old element 1, so index 4 must become 1.
    v.insert(v.begin() + 4, v[2]);
    ASSERT_EQ(v.IsOkay(), 1000);
    EXPECT_THAT(Contents(v[4]), ElementsAre(1));
    EXPECT_EQ(v.size(), 19u);
}

TEST_F(VectorTest, AllocationFailureIsALastingErrorState) {
    Doubles v;
    // Only the next allocation fails; the later Make calls in this test have to succeed.
    AllocationFailure::FailNth(1);
    v.push_back(1);
    EXPECT_TRUE(v.InError());
    EXPECT_EQ(v.IsOkay(), 1002);
    EXPECT_EQ(v.begin(), nullptr);
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v.IsOkay(), 1002);

    // Changes to a vector in error are accepted and do nothing, so the owner may make several of
    // them and check once.
    v.push_back(2);
    v.resize(4);
    EXPECT_EQ(v.IsOkay(), 1002);
    v.insert(v.end(), 3);
    EXPECT_EQ(v.IsOkay(), 1002);
    EXPECT_EQ(v.size(), 0u);
    // Neither clearing nor assigning a sound vector lifts the error.
    v.clear();
    EXPECT_EQ(v.IsOkay(), 1002);
    const Doubles sound = Make({5});
    v = sound;
    EXPECT_EQ(v.IsOkay(), 1002);
    const Doubles copy(v);
    EXPECT_EQ(copy.IsOkay(), 1002);
    Doubles target = Make({6});
    // The error travels with the value: the target gives up its own sound content and takes over
    // the error state.
    target = v;
    EXPECT_EQ(target.IsOkay(), 1002);
    // The failure is the owner's to report; the container reports nothing.
    EXPECT_TRUE(nmtlib::ErrorReports().empty());

    Doubles empty;
    // Swapping hands the error to the other vector, and v is usable again.
    v.CvSwap(empty);
    EXPECT_EQ(v.IsOkay(), 1000);
    EXPECT_EQ(empty.IsOkay(), 1002);
    v.push_back(7);
    EXPECT_THAT(Contents(v), ElementsAre(7));
}

TEST_F(VectorTest, FailedGrowthLosesTheElements) {
    Doubles v = Make({1, 2, 3});
    // With 15 elements in 16 slots the next append is the 16th, which asks for a new buffer and
    // meets the armed failure.
    v.resize(15);
    ASSERT_EQ(v.IsOkay(), 1000);
    AllocationFailure::FailNth(1);
    v.push_back(4);
    EXPECT_EQ(v.IsOkay(), 1002);
    EXPECT_EQ(v.size(), 0u);
}

// Changes that leave the vector unchecked, followed by a read or a second such change, and
// the reads outside the elements: each ends the process.
TEST_F(VectorTest, ProgrammingErrorsEndTheProcess) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"size after push_back",
         [] {
             Doubles v;
             v.push_back(1);
             (void)v.size();
         }},
        {"element after resize",
         [] {
             Doubles v = Make({1});
             // Resizing to the count the vector already has still leaves it unchecked.
             v.resize(1);
             (void)v[0];
         }},
        {"second insert",
         [] {
             Doubles v;
             v.insert(v.begin(), 1);
             // Unlike push_back, an insertion needs the change before it to be checked.
             v.insert(v.begin(), 2);
         }},
        {"erase end",
         [] {
             Doubles v = Make({1, 2});
             v.erase(v.end());
         }},
        {"index size",
         [] {
             Doubles v = Make({1, 2});
             (void)v[v.size()];
         }},
        {"back of empty", [] { (void)Doubles().back(); }},
        {"pop_back of empty", [] { Doubles().pop_back(); }},
        {"clear unchecked",
         [] {
             Doubles v;
             v.push_back(1);
             // Clearing would otherwise hide an append whose result nobody looked at.
             v.clear();
         }},
        {"insert own range",
         [] {
             Doubles v = Make({1, 2});
             // The range forms of insert may not take their source from the vector itself, though
             // a single own element is allowed.
             v.insert(v.begin(), v.begin(), v.end());
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        // Each case runs in a child process, so its exit does not stop the loop. The expected text
        // ends before the line number, which may change freely.
        EXPECT_EXIT(run(), ExitedWithCode(1),
                    HasSubstr("Assertation failure in ..\\Include\\CvStdVector, line "));
    }
}

TEST_F(VectorTest, TwoAppendsNeedOnlyOneCheck) {
    Doubles v;
    v.push_back(1);
    v.push_back(2);
    // Appends and a resize may follow one another unchecked, because an error lasts until the
    // single IsOkay at the end.
    v.resize(3);
    EXPECT_EQ(v.IsOkay(), 1000);
    EXPECT_EQ(v.size(), 3u);
}

// A self-checking element that counts its live objects, so that the vector's slot lifetimes
// can be followed.
struct Tracked {
    Tracked() { ++s_live; }
    // The status is copied along, so a failed element stays failed in the vector's slot.
    Tracked(const Tracked& other) : status(other.status) { ++s_live; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --s_live; }
    long IsOkay() const { return status; }

    long status = 1000;
    static inline int s_live = 0;
};

TEST_F(VectorTest, OwningElementsLiveInEverySlotUntilTheBufferGoes) {
    Tracked::s_live = 0;
    {
        CvStdVector<Tracked> v;
        v.push_back(Tracked());
        ASSERT_EQ(v.IsOkay(), 1000);
        // One element is stored, yet all 16 slots are constructed; the temporary is already
        // destroyed.
        EXPECT_EQ(Tracked::s_live, 16);
        for (int i = 0; i < 16; ++i)
            v.push_back(Tracked());
        ASSERT_EQ(v.IsOkay(), 1000);
        // Seventeen elements need 32 slots, and the 16 objects of each earlier buffer must be gone
        // by now.
        EXPECT_EQ(Tracked::s_live, 32);
        v.resize(1);
        ASSERT_EQ(v.IsOkay(), 1000);
        v.pop_back();
        // Neither resize nor pop_back destroys an element; the slots beyond the count stay alive
        // for later use.
        EXPECT_EQ(Tracked::s_live, 32);
    }
    EXPECT_EQ(Tracked::s_live, 0);
}

TEST_F(VectorTest, AFailedElementPutsTheWholeVectorInError) {
    Tracked::s_live = 0;
    {
        Tracked bad;
        bad.status = 1002;
        CvStdVector<Tracked> v;
        v.push_back(Tracked());
        // The sound element before it does not help: one failed copy is enough to put the vector
        // in error.
        v.push_back(bad);
        EXPECT_EQ(v.IsOkay(), 1002);

        CvStdVector<Doubles> nested;
        Doubles inner = Make({1});
        nested.push_back(inner);
        ASSERT_EQ(nested.IsOkay(), 1000);
        Doubles broken;
        broken.MarkInError();
        nested.insert(nested.begin(), broken);
        EXPECT_EQ(nested.IsOkay(), 1002);
    }
    // The vector in error has to destroy its slots like any other, and bad has left its scope as
    // well.
    EXPECT_EQ(Tracked::s_live, 0);
}

// An object behind a checked pointer: its own IsOkay decides.
struct Checked {
    long IsOkay() const { return status; }
    long status = 1000;
};

TEST_F(VectorTest, CheckedPointersAreCheckedWhenCopied) {
    Checked good;
    Checked later;
    CvStdVector<Checked*> v;
    v.push_back(&good);
    // A null pointer has nothing to ask and counts as sound.
    v.push_back(nullptr);
    v.push_back(&later);
    ASSERT_EQ(v.IsOkay(), 1000);

    later.status = 1001;
    CvStdVector<Checked*> copy(v);
    // The element reports 1001, but the vector answers with its own error value, 1002.
    EXPECT_EQ(copy.IsOkay(), 1002);
    // The vector itself does not look at its elements until they are copied again.
    EXPECT_EQ(v.IsOkay(), 1000);
    // Erasing the first pointer copies the other two one slot down, and this copy is where the
    // changed status of later is noticed.
    v.erase(v.begin());
    EXPECT_EQ(v.IsOkay(), 1002);
}

// A type whose slots are constructed on growth but have nothing to destroy.
struct Defaulted {
    int value = 7;
};

TEST_F(VectorTest, ConstructedSlotsHoldDefaultsAfterResize) {
    CvStdVector<Defaulted> v;
    // Nothing was appended, so the values 7 can only come from the constructors run when the
    // buffer was made.
    v.resize(3);
    ASSERT_EQ(v.IsOkay(), 1000);
    ASSERT_EQ(v.size(), 3u);
    for (const Defaulted& d : v)
        EXPECT_EQ(d.value, 7);
}

// Every allocation of building a vector of vectors fails in turn: each run ends either in the
// error state or with the whole result, and nothing leaks or is read after release.
TEST_F(VectorTest, EveryAllocationFailureEndsInTheErrorStateOrTheWholeResult) {
    const unsigned failures = sx::test::ForEachAllocationFailure([](unsigned n) {
        SCOPED_TRACE(testing::Message() << "failing allocation " << n);
        CvStdVector<Doubles> rows;
        bool failed = false;
        for (int r = 0; r < 20 && !failed; ++r) {
            Doubles row;
            for (int c = 0; c <= r; ++c)
                row.push_back(r * 100 + c);
            // A row is checked before it is stored, so a failure inside it ends the run while rows
            // itself is still sound.
            if (row.IsOkay() != 1000) {
                failed = true;
                break;
            }
            rows.push_back(row);
            failed = rows.IsOkay() != 1000;
        }
        // The copy is made after a failed build too, so copying a partial or failed vector is
        // covered as well.
        CvStdVector<Doubles> copy(rows);
        const bool copyFailed = copy.IsOkay() != 1000;
        // An error must be seen exactly when an allocation was made to fail: none may be swallowed
        // and none may be invented.
        EXPECT_EQ(failed || copyFailed, AllocationFailure::Fired());
        if (failed || copyFailed)
            return;
        ASSERT_EQ(copy.size(), 20u);
        for (unsigned r = 0; r < 20; ++r) {
            ASSERT_EQ(copy[r].size(), r + 1);
            // This is the last element of its row, for example 303 in row 3.
            EXPECT_EQ(copy[r][r], r * 100.0 + r);
        }
    });
    // Each of the twenty rows needs at least one buffer of its own, and rows needs one more.
    EXPECT_GT(failures, 20u);
}

} // namespace
