/*
 * Exercises a list of tagged values: adding, copying, comparing, reading in order and formatting
 * into lines, with its storage on the heap or in shared blocks. The list keeps a tag and a cell
 * for each value and owns copies of its strings. CvFFDIterator reads the values one by one and
 * remembers a wrong kind, while CreateStrings turns them into text through a formatter and hands
 * finished lines to a receiver. Many tests make a numbered allocation fail, so they depend on the
 * order in which an operation allocates.
 */
#include "cv_test.h"
#include "cv_text_lines.h"

#include "CvFFD.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using sx::test::AllocationFailure;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// Plain texts: strings as they are, integers in decimal, reals with "%g".
class PlainFormatter : public CvFFDDataToString {
public:
    // Make chooses among these three by tag. They return a string and no status, so a failed
    // allocation has to travel in the string's error state, which Make turns into 1002.
    CvStdString FormatString(const char* text) override { return CvStdString(text); }
    CvStdString FormatInteger(int value) override {
        return CvStdString(std::to_string(value).c_str());
    }
    CvStdString FormatReal(double value) override {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return CvStdString(text);
    }
};

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns a list.
CvFreeFormattedData Integers(std::initializer_list<int> values) {
    CvFreeFormattedData data;
    for (int value : values)
        EXPECT_EQ(data.AddInteger(value), 1000);
    return data;
}

using FreeFormattedDataTest = CvTest;

TEST_F(FreeFormattedDataTest, ValuesKeepTheirTagsAndTheListOwnsItsStrings) {
    CvFreeFormattedData data;
    // The assembler stores nothing itself: what is added through it is read back from data below.
    CvFFDAssembler assembler(data);
    CvStdString name("PART-1");
    EXPECT_EQ(assembler.AddInteger(126), 1000);
    EXPECT_EQ(assembler.AddReal(2.5), 1000);
    EXPECT_EQ(assembler.AddString(name), 1000);
    EXPECT_EQ(assembler.AddDefault(), 1000);
    EXPECT_EQ(assembler.AddPointer(17), 1000);
    EXPECT_EQ(assembler.AddLogical(true), 1000);
    EXPECT_EQ(assembler.AddLogical(false), 1000);
    // Changed after it was added, to show that the list holds its own copy: value 2 must still
    // read "PART-1".
    name = "changed";
    ASSERT_EQ(data.Size(), 7u);
    EXPECT_EQ(data.IsOkay(), 1000);
    // Pointers and logicals have no tag of their own. They are stored as integers, so 17, true and
    // false come back as 17, 1 and 0.
    const CvFFDTaggedDataType tags[] = {CvFFDInteger, CvFFDReal,    CvFFDString, CvFFDDefault,
                                        CvFFDInteger, CvFFDInteger, CvFFDInteger};
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(data.GetTag(i), tags[i]) << i;
    EXPECT_EQ(data.GetInteger(0), 126);
    EXPECT_EQ(data.GetReal(1), 2.5);
    EXPECT_STREQ(data.GetString(2), "PART-1");
    EXPECT_EQ(data.GetInteger(4), 17);
    EXPECT_EQ(data.GetInteger(5), 1);
    EXPECT_EQ(data.GetInteger(6), 0);

    // Only the first of these three has an effect: value 1 is a real and position 99 lies past the
    // end, and both are passed over without an error.
    data.IncrementInteger(0);
    data.IncrementInteger(1);
    data.IncrementInteger(99);
    EXPECT_EQ(data.GetInteger(0), 127);
    EXPECT_EQ(data.GetReal(1), 2.5);

    // Position 7 is one past the last value. Reading a tag there ends the process, so the check
    // runs in a child process; callers must compare with Size first.
    EXPECT_EXIT(data.GetTag(7), ExitedWithCode(1), HasSubstr("Assertation failure"));
}

TEST_F(FreeFormattedDataTest, StringCellHoldsTheWholePointer) {
    static const char text[] = "x";
    const CvFFDData cell(text);
    // Compares addresses, not characters: a cell keeps the pointer it is given and copies nothing.
    // Owning the text is the work of the list.
    EXPECT_EQ(cell.GetString(), text);
    static_assert(sizeof(CvFFDData) == 8);

    CvFFDData largest(2147483647);
    // Incrementing the largest int wraps round to the smallest one, which is written as a
    // subtraction because 2147483648 does not fit an int.
    largest.IncrementInteger();
    EXPECT_EQ(largest.GetInteger(), -2147483647 - 1);
}

TEST_F(FreeFormattedDataTest, CopyDuplicatesStringsAndMarksThoseItCannotCopy) {
    CvFreeFormattedData data;
    ASSERT_EQ(data.AddString(CvStdString("first")), 1000);
    ASSERT_EQ(data.AddInteger(3), 1000);
    ASSERT_EQ(data.AddString(CvStdString("second")), 1000);

    const CvFreeFormattedData copy(data);
    EXPECT_EQ(copy.IsOkay(), 1000);
    EXPECT_TRUE(copy == data);
    // Equal texts at different addresses: each list can free its own strings without harming the
    // other.
    EXPECT_NE(copy.GetString(0), data.GetString(0));
    EXPECT_STREQ(copy.GetString(2), "second");

    // The two vectors come first, then one copy per string.
    AllocationFailure::FailNth(4);
    const CvFreeFormattedData partial(data);
    AllocationFailure::Disarm();
    EXPECT_EQ(partial.IsOkay(), 1001);
    EXPECT_EQ(partial.GetTag(0), CvFFDString);
    EXPECT_EQ(partial.GetTag(2), CvFFDStringFailed);
    EXPECT_EQ(partial.GetString(2), nullptr);
    EXPECT_FALSE(partial == data);

    // When one of the two vectors cannot be had there is nothing to keep: the copy is empty and
    // answers 1002, unlike the 1001 of a list that lacks a string.
    for (unsigned n = 1; n <= 2; ++n) {
        AllocationFailure::FailNth(n);
        const CvFreeFormattedData failed(data);
        AllocationFailure::Disarm();
        EXPECT_EQ(failed.IsOkay(), 1002);
        EXPECT_EQ(failed.Size(), 0u);
    }
}

TEST_F(FreeFormattedDataTest, AddingReportsFailures) {
    CvFreeFormattedData data;
    // A string that arrives in the error state is refused without a report, while the failed copy
    // further down is reported.
    EXPECT_EQ(data.AddString(CvStdString(nullptr)), 1002);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());

    const CvStdString text("s");
    ASSERT_EQ(text.IsOkay(), 1000);
    // The string's copy, then the tag, then the cell.
    AllocationFailure::FailNth(1);
    // The string is copied before the list is touched, so this failure leaves the list empty but
    // still usable, with IsOkay at 1000.
    EXPECT_EQ(data.AddString(text), 1002);
    AllocationFailure::Disarm();
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, ".\\src\\CvFFD");
    EXPECT_EQ(data.Size(), 0u);
    EXPECT_EQ(data.IsOkay(), 1000);

    // A string whose tag or cell cannot be stored is not kept (the leak checker sees to it).
    for (unsigned n = 2; n <= 3; ++n) {
        CvFreeFormattedData fresh;
        AllocationFailure::FailNth(n);
        // A failure while storing the tag or the cell spoils the list for good: it is emptied, and
        // the AddInteger below gets 1002 although memory is available again.
        EXPECT_EQ(fresh.AddString(text), 1002);
        AllocationFailure::Disarm();
        EXPECT_EQ(fresh.IsOkay(), 1002);
        EXPECT_EQ(fresh.Size(), 0u);
        EXPECT_EQ(fresh.AddInteger(1), 1002);
    }

    // A failed growth after many strings still frees all of them (the leak checker sees to it).
    sx::test::ForEachAllocationFailure([&](unsigned n) {
        CvFreeFormattedData many;
        long status = 1000;
        // Stops at the first failing add, so status belongs to the allocation that failed and is
        // not covered up by a later add.
        for (int i = 0; i < 40 && status == 1000; ++i)
            status = many.AddString(text);
        EXPECT_EQ(status, AllocationFailure::Fired() ? 1002 : 1000) << n;
    });
}

// Lists in shared blocks hold what heap lists hold, grow past their room and past a whole block,
// copy onto the heap (the copy outlives the blocks), and fail like heap lists when room runs out.
TEST_F(FreeFormattedDataTest, ListsInSharedBlocksBehaveAsHeapLists) {
    const CvStdString name("PART-1");
    CvFreeFormattedData heap;
    std::unique_ptr<CvFreeFormattedData> copy;
    {
        CvFFDBlocks blocks;
        CvFreeFormattedData* list = blocks.NewList();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(CvFFDBlocks::IsBlockList(list));
        EXPECT_FALSE(CvFFDBlocks::IsBlockList(&heap));
        // Room for two values only, so the loop below soon makes the list grow beyond what was
        // reserved.
        ASSERT_EQ(list->Reserve(2), 1000);
        // 200,000 values need more than one block.
        for (CvFreeFormattedData* data : {list, &heap}) {
            for (int i = 0; i < 100000; ++i) {
                ASSERT_EQ(data->AddReal(i * 0.5), 1000);
                // Each pass adds a real and then an integer, or the name when i is a multiple of
                // 1000. Pass 0 therefore puts the name at position 1, where it is read back below.
                ASSERT_EQ(i % 1000 ? data->AddInteger(i) : data->AddString(name), 1000);
            }
        }
        EXPECT_EQ(list->IsOkay(), 1000);
        EXPECT_TRUE(*list == heap);
        EXPECT_STREQ(list->GetString(1), "PART-1");
        EXPECT_NE(list->GetString(1), heap.GetString(1));
        // The copy is made while the blocks exist and compared after they are gone, so a string or
        // cell still pointing into them would show.
        copy = std::make_unique<CvFreeFormattedData>(*list);
        EXPECT_FALSE(CvFFDBlocks::IsBlockList(copy.get()));
        // Lists from NewList go back through DiscardList, not delete, and do so while their
        // CvFFDBlocks object still exists.
        CvFFDBlocks::DiscardList(list);
    }
    EXPECT_TRUE(*copy == heap);

    CvFFDBlocks blocks;
    AllocationFailure::FailNth(1);
    // The first list needs the first block. Its refusal gives null but does not spoil the set: the
    // next NewList succeeds.
    EXPECT_EQ(blocks.NewList(), nullptr);
    CvFreeFormattedData* list = blocks.NewList();
    ASSERT_NE(list, nullptr);
    // The next block the growing list needs cannot be had.
    AllocationFailure::FailNth(1);
    // Runs until the list asks for another block. The add that meets the refusal answers 1002 and
    // ends the loop; the bound of 200000 keeps it finite should that never happen.
    for (int i = 0; i < 200000 && !AllocationFailure::Fired(); ++i) {
        const long status = list->AddInteger(i);
        EXPECT_EQ(status, AllocationFailure::Fired() ? 1002 : 1000) << i;
    }
    AllocationFailure::Disarm();
    EXPECT_EQ(list->IsOkay(), 1002);
    // As on the heap, a failed growth empties the list and later adds are refused. The list still
    // has to be discarded.
    EXPECT_EQ(list->Size(), 0u);
    EXPECT_EQ(list->AddInteger(1), 1002);
    CvFFDBlocks::DiscardList(list);
}

// Discarding lists gives back each block none of the remaining lists uses; under the sanitizers a
// block given back too early shows as a use after free when the lists left are read.
TEST_F(FreeFormattedDataTest, DiscardedListsGiveBackOnlyBlocksNoListUses) {
    CvFFDBlocks blocks;
    std::vector<CvFreeFormattedData*> lists;
    // Lists are appended in the order of their numbers, so list i sits at index i, and check can
    // work out the expected values from the index alone.
    const auto fill = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            CvFreeFormattedData* list = blocks.NewList();
            ASSERT_NE(list, nullptr);
            // Some lists outgrow their first room, leaving it behind in the blocks.
            for (int k = 0; k < (i % 50 == 0 ? 40 : i % 7 + 1); ++k)
                ASSERT_EQ(k % 3 == 2 ? list->AddString(CvStdString(std::to_string(i).c_str()))
                                     : list->AddInteger(i),
                          1000);
            lists.push_back(list);
        }
    };
    const auto check = [&] {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (!lists[i])
                continue;
            EXPECT_EQ(lists[i]->GetInteger(0), static_cast<int>(i));
            // Value 2 exists only in lists of three or more values, and is then the number as
            // text.
            if (lists[i]->Size() > 2) {
                EXPECT_EQ(std::string(lists[i]->GetString(2)), std::to_string(i));
            }
        }
    };
    // About a dozen blocks.
    fill(0, 6000);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // The first 3000 lists go completely, which leaves their blocks without users. Of the rest
        // a third goes, so those blocks lose some lists while others in them are still read.
        if (i < 3000 || i % 3 == 0) {
            CvFFDBlocks::DiscardList(lists[i]);
            lists[i] = nullptr;
        }
    }
    check();
    // New lists after the discards show that storage taken now does not overlap the lists that
    // were left.
    fill(6000, 9000);
    check();
    // Entries discarded earlier are null here, so DiscardList has to accept null.
    for (CvFreeFormattedData* list : lists)
        CvFFDBlocks::DiscardList(list);
}

// A set that grows to tens of megabytes (a large file's records) moves on to large blocks: every
// piece keeps its own bytes, one larger than a block gets a block of its own, a block the
// allocator refuses fails that piece alone, and the blocks go back as their pieces are released
// (the sanitizers see a piece outside its block, or a block given back too early).
TEST_F(FreeFormattedDataTest, LargeSetsKeepEveryPieceApart) {
    CvFFDBlocks blocks;
    struct Piece {
        unsigned char* room;
        std::size_t bytes;
    };
    std::vector<Piece> pieces;
    const auto take = [&](std::size_t bytes) {
        auto* room = static_cast<unsigned char*>(blocks.Take(bytes));
        ASSERT_NE(room, nullptr);
        // Each piece is filled with the low byte of its index, so pieces next to each other hold
        // different bytes and a write across a border changes a count in check.
        std::fill_n(room, bytes, static_cast<unsigned char>(pieces.size()));
        pieces.push_back({room, bytes});
    };
    const auto check = [&] {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].room)
                continue;
            const auto value = static_cast<unsigned char>(i);
            // Counts the bytes that still hold the piece's value. A count below its size means
            // that another piece has written into it.
            EXPECT_EQ(std::count(pieces[i].room, pieces[i].room + pieces[i].bytes, value),
                      static_cast<long>(pieces[i].bytes))
                << i;
        }
    };
    // Sizes run through 1000 to 7000 bytes, 4000 on average, so 6000 pieces take about 24 million
    // bytes.
    for (int i = 0; pieces.size() < 6000; ++i)
        take(static_cast<std::size_t>(1000 + i % 7 * 1000));
    take(std::size_t{5} << 20);
    // A small piece straight after the five-megabyte one shows that ordinary pieces can still be
    // had once a block of its own has been made.
    take(24);
    AllocationFailure::FailNth(1);
    // Three megabytes call for a new block, which is refused. The null result is not entered in
    // pieces, and the 64 bytes below must still be available.
    EXPECT_EQ(blocks.Take(std::size_t{3} << 20), nullptr);
    AllocationFailure::Disarm();
    take(64);
    check();
    // Releasing every second piece leaves live neighbours beside released ones, and the check
    // after it reads those neighbours again.
    for (std::size_t i = 0; i < pieces.size(); i += 2) {
        blocks.Release(pieces[i].room);
        pieces[i].room = nullptr;
    }
    check();
    // Half of these are null by now, so Release has to accept null.
    for (const Piece& piece : pieces)
        blocks.Release(piece.room);
}

TEST_F(FreeFormattedDataTest, EqualityComparesValuesByTagAndOrderOnlyCounts) {
    CvFreeFormattedData a;
    CvFreeFormattedData b;
    for (CvFreeFormattedData* data : {&a, &b}) {
        ASSERT_EQ(data->AddString(CvStdString("abc")), 1000);
        ASSERT_EQ(data->AddReal(0.5), 1000);
        ASSERT_EQ(data->AddDefault(), 1000);
    }
    EXPECT_TRUE(a == b);
    ASSERT_EQ(a.AddInteger(4), 1000);
    ASSERT_EQ(b.AddReal(4.0), 1000);
    // The lists differ only in the tag of the last value: integer 4 and real 4.0 are not equal.
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(Integers({1, 2}) == Integers({1, 3}));
    EXPECT_FALSE(Integers({1, 2}) == Integers({1, 2, 3}));

    CvFreeFormattedData s1;
    CvFreeFormattedData s2;
    ASSERT_EQ(s1.AddString(CvStdString("abc")), 1000);
    ASSERT_EQ(s2.AddString(CvStdString("abd")), 1000);
    EXPECT_FALSE(s1 == s2);

    // The less-than operator looks at the number of values and nothing else: three nines come
    // before four ones, and {1, 2} is not less than {3, 4}. Neither of two lists being less
    // therefore does not mean that they are equal.
    EXPECT_TRUE(Integers({9, 9, 9}) < Integers({1, 1, 1, 1}));
    EXPECT_FALSE(Integers({1, 1, 1, 1}) < Integers({9, 9, 9}));
    EXPECT_FALSE(Integers({1, 2}) < Integers({3, 4}));
}

TEST_F(FreeFormattedDataTest, IteratorGivesDefaultsAndFlagsWrongKinds) {
    CvFreeFormattedData data;
    ASSERT_EQ(data.AddInteger(7), 1000);
    ASSERT_EQ(data.AddReal(2.5), 1000);
    CvFFDIterator it(data);
    EXPECT_EQ(it.GetInteger(0), 7);
    EXPECT_EQ(it++, 1000);
    // Position 1 holds a real. Asking for an integer gives the default and sets a flag that the
    // next step returns as 2021, though the iterator still moves on.
    EXPECT_EQ(it.GetInteger(0), 0);
    EXPECT_EQ(it++, 2021);
    // At the end: defaults, no further flag, and the position stays.
    EXPECT_EQ(it.GetInteger(-1), -1);
    EXPECT_EQ(it.GetReal(3.5), 3.5);
    // This 2021 still comes from the wrong kind at position 1: the flag lasts until Reset. Without
    // it a step at the end answers 1000, as the last line of this test shows.
    EXPECT_EQ(it++, 2021);
    EXPECT_EQ(it++, 2021);
    it.Reset();
    // An integer may be read as a real without a flag, whereas a real read as an integer is
    // flagged above.
    EXPECT_EQ(it.GetReal(0), 7.0);
    EXPECT_EQ(it++, 1000);
    EXPECT_EQ(it.GetReal(0), 2.5);
    EXPECT_EQ(it++, 1000);
    EXPECT_EQ(it++, 1000);
}

TEST_F(FreeFormattedDataTest, EachGetterByValueKind) {
    CvFreeFormattedData data;
    ASSERT_EQ(data.AddDefault(), 1000);                  // 0
    ASSERT_EQ(data.AddInteger(2), 1000);                 // 1
    ASSERT_EQ(data.AddInteger(-3), 1000);                // 2
    ASSERT_EQ(data.AddInteger(1), 1000);                 // 3
    ASSERT_EQ(data.AddReal(1.5), 1000);                  // 4
    ASSERT_EQ(data.AddString(CvStdString("txt")), 1000); // 5
    struct Case {
        const char* name;
        unsigned position;
        // A plain function pointer is enough because the lambdas below capture nothing.
        std::string (*get)(CvFFDIterator&);
        std::string result;
        bool wrongType;
    };
    // The defaults differ from the numbers stored in the list, so a result of -9 or 9 can only be
    // the default.
    const auto integer = [](CvFFDIterator& it) { return std::to_string(it.GetInteger(-9)); };
    const auto pointer = [](CvFFDIterator& it) { return std::to_string(it.GetPointer(-9)); };
    const auto unsignedInteger = [](CvFFDIterator& it) {
        return std::to_string(it.GetUnsignedInteger(9));
    };
    const auto logical = [](CvFFDIterator& it) {
        return std::string(it.GetLogical(true) ? "true" : "false");
    };
    const auto real = [](CvFFDIterator& it) { return std::to_string(it.GetReal(-9.0)); };
    const auto string = [](CvFFDIterator& it) { return CvText(it.GetString(CvStdString("dflt"))); };
    // A wrong kind does not always give the default: an unsigned read of a real gives 0 and a
    // logical read of a real gives false. A logical read of 2 gives true but is flagged. A default
    // value is never flagged, nor is position 6, which is past the end.
    const Case cases[] = {
        {"integer of default", 0, integer, "-9", false},
        {"integer", 1, integer, "2", false},
        {"integer of real", 4, integer, "-9", true},
        {"pointer", 2, pointer, "-3", false},
        {"pointer of string", 5, pointer, "-9", true},
        {"unsigned of default", 0, unsignedInteger, "9", false},
        {"unsigned", 1, unsignedInteger, "2", false},
        {"unsigned of negative", 2, unsignedInteger, "9", true},
        {"unsigned of real", 4, unsignedInteger, "0", true},
        {"logical of default", 0, logical, "true", false},
        {"logical of 1", 3, logical, "true", false},
        {"logical of 2", 1, logical, "true", true},
        {"logical of real", 4, logical, "false", true},
        {"real of default", 0, real, std::to_string(-9.0), false},
        {"real", 4, real, std::to_string(1.5), false},
        {"real of integer", 2, real, std::to_string(-3.0), false},
        {"real of string", 5, real, std::to_string(-9.0), true},
        {"string of default", 0, string, "dflt", false},
        {"string", 5, string, "txt", false},
        {"string of integer", 1, string, "dflt", true},
        {"string past the end", 6, string, "dflt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new iterator for each case, because a flag raised in one would otherwise show in the
        // next. The step after the getter brings the flag out.
        CvFFDIterator it(data);
        for (unsigned i = 0; i < c.position; ++i)
            ASSERT_EQ(it++, 1000);
        EXPECT_EQ(c.get(it), c.result);
        EXPECT_EQ(it++, c.wrongType ? 2021 : 1000);
    }
}

TEST_F(FreeFormattedDataTest, ListsFormatIntoDelimitedLinesOfTheGivenWidth) {
    CvFreeFormattedData withDefault = Integers({1});
    ASSERT_EQ(withDefault.AddDefault(), 1000);
    ASSERT_EQ(withDefault.AddInteger(3), 1000);
    CvFreeFormattedData tooLong;
    ASSERT_EQ(tooLong.AddInteger(1), 1000);
    ASSERT_EQ(tooLong.AddInteger(123456789), 1000);
    ASSERT_EQ(tooLong.AddInteger(2), 1000);
    struct Case {
        const char* name;
        const CvFreeFormattedData* data;
        const char* prefix;
        unsigned maximum;
        char terminator;
        std::vector<std::string> lines;
    };
    const CvFreeFormattedData empty;
    const CvFreeFormattedData three = Integers({1234, 5678, 9012});
    // Delimiters and terminator count towards the width. "1234,5678," fills ten columns exactly,
    // so 9012 starts a new line; with the prefix, "ab1234," has seven characters and "5678," no
    // longer fits. A terminator of '\0' means that none is written.
    const Case cases[] = {
        {"empty list", &empty, "", 72, ';', {";"}},
        {"empty list with prefix", &empty, "P,", 72, ';', {"P,;"}},
        {"default field", &withDefault, "", 72, ';', {"1,,3;"}},
        {"no terminator", &withDefault, "", 72, '\0', {"1,,3"}},
        {"third value to the next line", &three, "", 10, ';', {"1234,5678,", "9012;"}},
        {"prefix on the first line", &three, "ab", 10, ';', {"ab1234,", "5678,9012;"}},
        // A value longer than a line goes alone onto a line, even after an empty one.
        {"value wider than a line", &tooLong, "", 6, ';', {"1,", "123456789,", "2;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainFormatter formatter;
        CvLineCollector collector;
        EXPECT_EQ(c.data->CreateStrings(CvStdString(c.prefix), formatter, c.maximum, ',',
                                        c.terminator, collector),
                  1000);
        EXPECT_EQ(collector.lines, c.lines);
    }
    PlainFormatter formatter;
    CvLineCollector collector;
    // Seven digits do not fit six columns. The line begun so far is passed on first although it is
    // empty, so the receiver must be ready for an empty line.
    const CvFreeFormattedData wide = Integers({1234567});
    EXPECT_EQ(wide.CreateStrings(CvStdString(""), formatter, 6, ',', ';', collector), 1000);
    EXPECT_THAT(collector.lines, ElementsAre("", "1234567;"));
}

TEST_F(FreeFormattedDataTest, FormattingStopsAtTheFirstFailure) {
    const CvFreeFormattedData three = Integers({1234, 5678, 9012});
    PlainFormatter formatter;

    CvLineCollector refusing;
    // Refused at the first of two lines: the receiver's own status comes back unchanged, and no
    // second line is passed.
    refusing.failAt = 1;
    refusing.failStatus = 2004;
    EXPECT_EQ(three.CreateStrings(CvStdString(""), formatter, 10, ',', ';', refusing), 2004);
    EXPECT_EQ(refusing.lines.size(), 1u);

    CvLineCollector lastRefused;
    lastRefused.failAt = 2;
    lastRefused.failStatus = 1002;
    EXPECT_EQ(three.CreateStrings(CvStdString(""), formatter, 10, ',', ';', lastRefused), 1002);

    CvLineCollector unused;
    // The prefix alone fills the ten columns and leaves no room for a value, so the call is
    // refused with 1005 and a report before any line is passed. The prefix in the error state
    // gives 1002 without a report.
    EXPECT_EQ(three.CreateStrings(CvStdString("1234567890"), formatter, 10, ',', ';', unused),
              1005);
    EXPECT_EQ(three.CreateStrings(CvStdString(nullptr), formatter, 10, ',', ';', unused), 1002);
    EXPECT_TRUE(unused.lines.empty());
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1005);

    // A failed allocation at whatever point of the formatting must come back as 1002, never as
    // success with lines missing.
    const unsigned allocations = sx::test::ForEachAllocationFailure([&](unsigned n) {
        SCOPED_TRACE(n);
        CvLineCollector collector;
        const long status =
            three.CreateStrings(CvStdString("p"), formatter, 10, ',', ';', collector);
        EXPECT_EQ(status, AllocationFailure::Fired() ? 1002 : 1000);
    });
    EXPECT_GE(allocations, 4u);
}

TEST_F(FreeFormattedDataTest, FormatterGivesTextByTagAndFailsOnAnUnknownTag) {
    PlainFormatter formatter;
    CvStdString text("old");
    bool isString = true;
    // A default gives an empty text whatever its cell holds: the 5 is ignored and "old" is
    // replaced.
    EXPECT_EQ(formatter.Make(CvFFDDefault, CvFFDData(5), text, isString), 1000);
    EXPECT_EQ(CvText(text), "");
    EXPECT_FALSE(isString);
    EXPECT_EQ(formatter.Make(CvFFDInteger, CvFFDData(5), text, isString), 1000);
    EXPECT_EQ(CvText(text), "5");
    EXPECT_EQ(formatter.Make(CvFFDReal, CvFFDData(0.5), text, isString), 1000);
    EXPECT_EQ(CvText(text), "0.5");
    // Set to true again so that the check below shows Make writing false, which it does with this
    // formatter even for a string.
    isString = true;
    EXPECT_EQ(formatter.Make(CvFFDString, CvFFDData("abc"), text, isString), 1000);
    EXPECT_EQ(CvText(text), "abc");
    EXPECT_FALSE(isString);
    AllocationFailure::FailNth(1);
    EXPECT_EQ(formatter.Make(CvFFDInteger, CvFFDData(5), text, isString), 1002);
    AllocationFailure::Disarm();

    // A string whose copy failed has no text form, and Make ends the process instead of returning
    // a status.
    EXPECT_EXIT(formatter.Make(CvFFDStringFailed, CvFFDData(5), text, isString), ExitedWithCode(1),
                HasSubstr("    CvFFDData::GetStringForm hit random state\n"));
}

TEST_F(FreeFormattedDataTest, ListWithAFailedStringCopyCannotBeFormatted) {
    CvFreeFormattedData data;
    ASSERT_EQ(data.AddString(CvStdString("s")), 1000);
    // Allocations 1 and 2 are the vectors, so the third is the copy of the only string.
    AllocationFailure::FailNth(3);
    const CvFreeFormattedData partial(data);
    AllocationFailure::Disarm();
    ASSERT_EQ(partial.IsOkay(), 1001);
    PlainFormatter formatter;
    CvLineCollector collector;
    // CreateStrings does not turn the 1001 of the list into a status; it goes on to the marked
    // value and ends the process there. Check IsOkay on a copied list before formatting it.
    EXPECT_EXIT(partial.CreateStrings(CvStdString(""), formatter, 72, ',', ';', collector),
                ExitedWithCode(1), HasSubstr("hit random state"));
}

TEST_F(FreeFormattedDataTest, ReceiverInterfaceBodyIsFatal) {
    CvLineCollector collector;
    // The qualified name bypasses the collector's override and runs the body of the base class,
    // which ends the process. A receiver therefore has to override PassString.
    EXPECT_EXIT(collector.CvFFDStringReceptacle::PassString(CvStdString("x")), ExitedWithCode(1),
                HasSubstr("    Pure virtual function CvFFDStringReceptacle::GetString called\n"));
}

} // namespace
