/*
 * Exercises the string class through its contents, its status and the number of allocations it
 * makes. A string carries its own state, 1000 when good and 1002 after a null text or a failed
 * allocation, and a failed one stays failed through later assignments and appends. Text that was
 * just built or appended has to be checked before it is read, so the tests call IsOkay() or Text()
 * first; reading too early ends the process. AllocationFailure both counts allocations and makes a
 * chosen one fail. The string accumulator is covered too: it returns a status from each append
 * instead.
 */
#include "cv_string_text.h"
#include "cv_test.h"

#include "CvOptional.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include <gmock/gmock.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using sx::test::AllocationFailure;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// The text of a string after its owner has checked it; "<error>" in the error state.
class StringTest : public CvTest {};

// Each row builds its string inside a lambda, so the allocation count covers that construction
// alone. Returning the string by value adds no copy, which would otherwise show up as a second
// allocation.
TEST_F(StringTest, ConstructionCopiesOrEntersTheErrorState) {
    const CvStdString hello("hello");
    const char withZero[] = {'a', '\0', 'b'};
    struct Case {
        const char* name;
        std::function<CvStdString()> make;
        std::string text;
        unsigned allocations;
    };
    // A null pointer is an error on its own or with a count of 3, but with a count of 0 it is
    // simply the empty string. Rows whose result holds no characters, whether empty or failed,
    // expect no allocation.
    const Case cases[] = {
        {"null text", [] { return CvStdString(nullptr); }, "<error>", 0},
        {"empty text", [] { return CvStdString(""); }, "", 0},
        {"counted, zero count", [] { return CvStdString(nullptr, 0); }, "", 0},
        {"counted, null text", [] { return CvStdString(nullptr, 3); }, "<error>", 0},
        {"counted, zero byte", [&] { return CvStdString(withZero, 3); }, std::string(withZero, 3),
         1},
        {"repeated character", [] { return CvStdString(3, 'x'); }, "xxx", 1},
        {"copy", [&] { return CvStdString(hello); }, "hello", 1},
        {"copy of empty",
         [] {
             const CvStdString empty;
             return CvStdString(empty);
         },
         "", 0},
        {"copy of failed",
         [] {
             const CvStdString failed(nullptr);
             return CvStdString(failed);
         },
         "<error>", 0},
        {"substring", [&] { return CvStdString(hello, 1, 3); }, "ell", 1},
        {"substring to the end", [&] { return CvStdString(hello, 2, CvStdString::npos); }, "llo",
         1},
        {"empty substring at the end", [&] { return CvStdString(hello, 5, CvStdString::npos); }, "",
         0},
    };
    ASSERT_EQ(hello.IsOkay(), 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Count() tells how many allocations followed the last Disarm(), so this call has to come
        // directly before the construction.
        AllocationFailure::Disarm();
        const CvStdString s = c.make();
        EXPECT_EQ(AllocationFailure::Count(), c.allocations);
        EXPECT_EQ(Text(s), c.text);
    }
}

// CvIsOkay() serves as the check that must precede reading. After it the failed string behaves
// like an empty one instead of ending the process.
TEST_F(StringTest, FailedStringReadsAsEmptyOnceChecked) {
    const CvStdString failed(nullptr);
    EXPECT_EQ(CvIsOkay(failed), 1002);
    EXPECT_STREQ(failed.c_str(), "");
    EXPECT_EQ(failed.length(), 0u);
    EXPECT_EQ(failed.find('a'), CvStdString::npos);
}

TEST_F(StringTest, GrowsFromSevenCharactersByDoubling) {
    // Lengths after which an append had to allocate: 14 from 7 characters, then 28 from 15;
    // a need equal to the capacity reallocates at the same capacity.
    CvStdString s("abcdefg");
    ASSERT_EQ(s.IsOkay(), 1000);
    AllocationFailure::Disarm();
    s += "hijklmn";
    EXPECT_EQ(AllocationFailure::Count(), 1u);
    std::vector<unsigned> allocatingLengths;
    // The string has 14 characters here and a capacity of 14. Adding 'o' makes 15 and doubles the
    // buffer to 28; 'p' to 'z' reach length 26 and fit, so 15 is the one length recorded.
    for (char c = 'o'; c <= 'z'; ++c) {
        AllocationFailure::Disarm();
        s += c;
        // Each append calls for a new check, and c_str() and length() on the next line would end
        // the process without it.
        ASSERT_EQ(s.IsOkay(), 1000);
        // Writing the terminating zero must stay inside the buffer.
        ASSERT_EQ(std::string(s.c_str()).size(), s.length());
        if (AllocationFailure::Count())
            allocatingLengths.push_back(s.length());
    }
    EXPECT_THAT(allocatingLengths, ElementsAre(15u));
    EXPECT_EQ(Text(s), "abcdefghijklmnopqrstuvwxyz");
    AllocationFailure::Disarm();
    // 26 + 2 = 28 equals the capacity and still allocates once. The 29th character then needs a
    // larger buffer, which brings the count since Disarm() to two.
    s += "AB";
    EXPECT_EQ(AllocationFailure::Count(), 1u);
    s += 'C';
    EXPECT_EQ(AllocationFailure::Count(), 2u);
    EXPECT_EQ(Text(s), "abcdefghijklmnopqrstuvwxyzABC");
}

// The source of each operation lies in the string's own buffer, which the operation may replace or
// overwrite. The old text must therefore stay readable until it has been copied.
TEST_F(StringTest, AppendsAndAssignmentsMayReadTheirOwnText) {
    CvStdString s("abcdefg");
    s += s;
    EXPECT_EQ(Text(s), "abcdefgabcdefg");
    // Offset 10 of "abcdefgabcdefg" is the second "defg". The Text() call before this line has
    // already checked the string, as c_str() requires after an append.
    s += s.c_str() + 10;
    EXPECT_EQ(Text(s), "abcdefgabcdefgdefg");
    s = s.c_str() + 7;
    EXPECT_EQ(Text(s), "abcdefgdefg");
    CvStdString& same = s;
    s = same;
    EXPECT_EQ(Text(s), "abcdefgdefg");
    // The source overlaps the destination: six characters from offset 3 move to the front of the
    // same text, "abc[defgde]fg" becoming "defgde".
    s.assign(s.begin() + 3, 6);
    EXPECT_EQ(Text(s), "defgde");
}

TEST_F(StringTest, AssignTakesCountedBytesAsTheyAre) {
    const char withZero[] = {'a', '\0', 'b'};
    CvStdString s("previous text");
    s.assign(withZero, 3);
    EXPECT_EQ(Text(s), std::string(withZero, 3));
    s.assign(nullptr, 0);
    EXPECT_EQ(Text(s), "");
    // A null pointer with a count above zero puts the string in the error state, and the valid
    // assignment that follows does not bring it back.
    s.assign(nullptr, 2);
    EXPECT_EQ(Text(s), "<error>");
    s.assign("again", 5);
    EXPECT_EQ(Text(s), "<error>");
    // An empty string has no room for six characters, so the assignment must allocate and meets
    // the armed failure.
    CvStdString failing;
    AllocationFailure::FailNth(1);
    failing.assign("abcdef", 6);
    AllocationFailure::Disarm();
    EXPECT_EQ(Text(failing), "<error>");
}

TEST_F(StringTest, ComparesByUnsignedBytes) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // The row with "\xe9" tells signed from unsigned comparison: as unsigned bytes 'z' is 122 and
    // \xe9 is 233, while as a signed char \xe9 would be negative and sort first.
    const Case cases[] = {{"abc", "abd", true},  {"ab", "abc", true},   {"B", "a", true},
                          {"abc", "abc", false}, {"abd", "abc", false}, {"z", "\xe9", true},
                          {"", "a", true},       {"", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " < " << c.b);
        const CvStdString a(c.a);
        const CvStdString b(c.b);
        // Checks both strings in one go, 1000 + 1000; a failed one would make it 2002. The
        // comparisons below need both checked.
        ASSERT_EQ(a.IsOkay() + b.IsOkay(), 2000);
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a == b, std::string(c.a) == c.b);
        EXPECT_EQ(a != c.b, std::string(c.a) != c.b);
    }
    // The stored length counts, not the first zero byte: two characters 'a' and '\0' differ from
    // "a", although a C string comparison would call them equal.
    const char counted[] = {'a', '\0'};
    const CvStdString withZero(counted, 2);
    ASSERT_EQ(withZero.IsOkay(), 1000);
    EXPECT_FALSE(withZero == "a");
}

TEST_F(StringTest, FindAndEraseWorkOnTheCharactersInUse) {
    // A default-constructed string may be read without a check, unlike one made from text.
    const CvStdString empty;
    EXPECT_EQ(empty.find('a'), CvStdString::npos);

    CvStdString s("abcb");
    ASSERT_EQ(s.IsOkay(), 1000);
    EXPECT_EQ(s.find('b'), 1u);
    EXPECT_EQ(s.find('x'), CvStdString::npos);
    s.erase(1u, 1u);
    // erase leaves the flag as it was, so the string reads at once.
    EXPECT_STREQ(s.c_str(), "acb");
    // The iterator form counts from the current text: in "acb" position 2 is the 'b' that was at
    // index 3 before the first erase.
    s.erase(s.begin() + 2, 1);
    EXPECT_STREQ(s.c_str(), "ac");
    s.erase(0u, 2u);
    EXPECT_STREQ(s.c_str(), "");
}

TEST_F(StringTest, ErrorStateLastsThroughAssignmentsAndConcatenation) {
    CvStdString s("text");
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.IsOkay(), 1002);
    // None of these good texts may lift the error state, so a caller can do a whole run of
    // operations and check once at the end.
    s = "again";
    s += 'x';
    s += "more";
    s += CvStdString("good");
    EXPECT_EQ(s.IsOkay(), 1002);

    const CvStdString good("good");
    const CvStdString failed(nullptr);
    // A failed operand on either side, or a null text, makes the whole sum failed, so the result
    // never holds just the good half.
    EXPECT_EQ(Text("a" + failed), "<error>");
    EXPECT_EQ(Text(failed + good), "<error>");
    EXPECT_EQ(Text(good + failed), "<error>");
    EXPECT_EQ(Text(static_cast<const char*>(nullptr) + good), "<error>");
    EXPECT_EQ(Text("pre" + good), "pregood");
    EXPECT_EQ(Text(good + good), "goodgood");

    CvStdString target("fine");
    target = failed;
    EXPECT_EQ(target.IsOkay(), 1002);
}

TEST_F(StringTest, WritesToAStream) {
    std::ostringstream out;
    const CvStdString empty;
    const CvStdString text("abc");
    ASSERT_EQ(text.IsOkay(), 1000);
    out << empty << text;
    EXPECT_EQ(out.str(), "abc");
}

// EXPECT_EXIT runs each case in a child process and wants exit code 1 with the message on standard
// error. A case that returned normally would fail the test.
TEST_F(StringTest, ProgrammingErrorsEndTheProcess) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"length after append",
         [] {
             CvStdString s;
             s += 'a';
             (void)s.length();
         }},
        {"index at length",
         [] {
             // The string is checked first so that the index itself is what ends the process.
             // Index 2 of "ab" is the terminating zero, which c_str() exposes but operator[]
             // refuses.
             const CvStdString s("ab");
             (void)s.IsOkay();
             (void)s[2];
         }},
        {"comparison with an unchecked string",
         [] {
             // The empty string can be read at once; the one made from "b" is the unchecked
             // operand.
             const CvStdString a;
             const CvStdString b("b");
             (void)(a < b);
         }},
        {"erase beyond the length",
         [] {
             CvStdString s("ab");
             (void)s.IsOkay();
             // 1 + 2 = 3 goes past the length of 2. The count is not cut down to what is left.
             s.erase(1u, 2u);
         }},
        {"substring beyond the length",
         [] {
             const CvStdString s("ab");
             (void)s.IsOkay();
             // Here too 1 + 2 exceeds the length. Asking for the rest of a string takes npos as
             // the count, as the construction test does.
             const CvStdString part(s, 1, 2);
         }},
        {"append of a null text",
         [] {
             CvStdString s;
             s += static_cast<const char*>(nullptr);
         }},
        {"comparison with a null text",
         [] { (void)(CvStdString() == static_cast<const char*>(nullptr)); }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(run(), ExitedWithCode(1), HasSubstr("Assertation failure in "));
    }
    // The file named in the message depends on where the check sits: the header for operator[],
    // the source file for c_str() below.
    EXPECT_EXIT(
        {
            CvStdString s;
            s += 'a';
            (void)s[0];
        },
        ExitedWithCode(1), HasSubstr("Assertation failure in ..\\Include\\CvStdString, line "));
    EXPECT_EXIT(
        {
            CvStdString s;
            s += 'a';
            (void)s.c_str();
        },
        ExitedWithCode(1), HasSubstr("Assertation failure in .\\src\\CvStdString, line "));
}

// Every allocation of a run of string work fails in turn: the string ends in its error state
// (and stays there) or holds the whole text.
TEST_F(StringTest, EveryAllocationFailureEndsInTheErrorStateOrTheWholeText) {
    const unsigned failures = sx::test::ForEachAllocationFailure([](unsigned n) {
        SCOPED_TRACE(testing::Message() << "failing allocation " << n);
        CvStdString s("start");
        // The letters wrap after 'z', so 40 appends add a to z and then a to n, and the string
        // ends with 5 + 40 = 45 characters.
        for (int i = 0; i < 40; ++i)
            s += static_cast<char>('a' + i % 26);
        const CvStdString copy(s);
        CvStdString joined = copy + "|" + copy;
        joined += ".";
        // The literal is longer than needed, 5 + 26 + 26 + 14 = 71 characters, and its first 45
        // are the expected text of each half.
        const std::string expected =
            "startabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmn";
        const std::string text = Text(joined);
        // Fired() tells whether this run got as far as its failing allocation. If it did, the
        // error must have travelled from whichever string it hit into the joined one.
        if (AllocationFailure::Fired())
            EXPECT_EQ(text, "<error>");
        else
            EXPECT_EQ(text, expected.substr(0, 45) + "|" + expected.substr(0, 45) + ".");
    });
    // Guards against a loop that passes because hardly anything allocated.
    EXPECT_GT(failures, 4u);
}

TEST_F(StringTest, VectorOfStringsAndOptionalStringShareTheErrorState) {
    sx::test::ForEachAllocationFailure([](unsigned n) {
        SCOPED_TRACE(testing::Message() << "failing allocation " << n);
        CvStdVector<CvStdString> names;
        // The failure can hit a temporary string or the vector's own storage. In either case the
        // vector's single status has to show it, although the strings are not checked one by one.
        for (int i = 0; i < 20; ++i)
            names.push_back(CvStdString(static_cast<unsigned>(i + 1), 'n'));
        const long status = names.IsOkay();
        EXPECT_EQ(status, AllocationFailure::Fired() ? 1002 : 1000);
        if (status == 1000) {
            ASSERT_EQ(names.size(), 20u);
            EXPECT_EQ(Text(names[19]), std::string(20, 'n'));
        }
    });

    CvOptional<CvStdString> name;
    // Set() answers with the state of the string it is given, so the unchecked temporary needs no
    // check of its own: 1000 here, 1002 for the one made from null below.
    EXPECT_EQ(name.Set(CvStdString("part")), 1000);
    EXPECT_EQ(Text(name.Get()), "part");
    EXPECT_EQ(name.Set(CvStdString(nullptr)), 1002);
}

TEST_F(StringTest, AccumulatorBuildsTextAndKeepsItWhenGrowthFails) {
    CvStringAccumulator text;
    EXPECT_STREQ(text.c_str(), "");
    EXPECT_EQ(text += 'a', 1000);
    EXPECT_EQ(text += "bc", 1000);
    EXPECT_EQ(text.Length(), 3u);
    EXPECT_STREQ(text.c_str(), "abc");

    // 3 + 13 = 16 characters do not fit in the buffer of 7, so this append must allocate and
    // fails. Unlike the string class, the accumulator keeps its old text and accepts further
    // appends.
    AllocationFailure::FailNth(1);
    EXPECT_EQ(text += "defghijklmnop", 1002);
    EXPECT_STREQ(text.c_str(), "abc");
    // The buffer is still the 7-character one: these appends must not write past it.
    EXPECT_EQ(text += "defg", 1000);
    // 3 + 4 = 7 filled the buffer exactly, so the eighth character makes it grow, which now
    // succeeds because the armed failure has been spent.
    EXPECT_EQ(text += 'h', 1000);
    EXPECT_STREQ(text.c_str(), "abcdefgh");
    EXPECT_EQ(text.Length(), 8u);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

} // namespace
