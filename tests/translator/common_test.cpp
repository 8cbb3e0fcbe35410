/*
 * Checks the assertion functions, the growth of a string buffer, the allocation functions and the
 * guard band. The fatal paths run inside EXPECT_EXIT, in a child process, so a hook installed
 * there or a report made there does not reach the test process. Tests that need a failing
 * allocation arm AllocationFailure just before the call under test. What the kit was told is read
 * back through nmtlib::ErrorReports(), which CvTest clears before and after a test.
 */
#include "cv_test.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using sx::test::AllocationFailure;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

using AssertionTest = CvTest;

// Writes the last error-hook report to the standard error stream, then ends the process with
// exit code 3, so that a death test sees both the report and that the hook was used.
void ReportAndExit(int exitCode) {
    const nmtlib::ErrorReport& report = nmtlib::ErrorReports().back();
    std::fprintf(stderr, "hook(%d) report %ld %s %lu %s\n", exitCode, report.code,
                 report.file.c_str(), report.line,
                 report.text ? report.text->c_str() : "<no text>");
    // std::_Exit runs no exit handlers and need not flush streams, so the report is flushed by
    // hand.
    std::fflush(stderr);
    std::_Exit(3);
}

TEST_F(AssertionTest, FatalAssertionWritesOneLineAndExitsWithOne) {
    // A true condition must return and record nothing, which shows in this process. The false one
    // is tried in a child, and Eq compares its whole error output, so one extra character would
    // fail the test.
    cv_assert(1, ".\\src\\CvCommon", 12);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
    EXPECT_EXIT(cv_assert(0, ".\\src\\CvCommon", 42), ExitedWithCode(1),
                ::testing::Eq("Assertation failure in .\\src\\CvCommon, line 42\n"));
}

TEST_F(AssertionTest, FatalAssertionReportsToTheKitBeforeEndingThroughTheHook) {
    EXPECT_EXIT(
        {
            CvSetFatalExitHook(&ReportAndExit);
            cv_assert(0, "..\\Include\\CvStdVector", 7);
        },
        ExitedWithCode(3),
        ::testing::Eq("Assertation failure in ..\\Include\\CvStdVector, line 7\n"
                      "hook(1) report 1005 ..\\Include\\CvStdVector 7 "
                      "Assert Failure - Unrecoverable\n"));
}

TEST_F(AssertionTest, FailureWritesTwoLinesAndReportsWithoutText) {
    EXPECT_EXIT(cv_failure("Unknown unit type", ".\\src\\CvTranslatorGeneric", 9),
                ExitedWithCode(1),
                ::testing::Eq("Assertation failure in .\\src\\CvTranslatorGeneric, line 9:\n"
                              "    Unknown unit type\n"));
    // An empty message still gets its own line of four spaces, while the report carries no text at
    // all rather than an empty one.
    EXPECT_EXIT(
        {
            CvSetFatalExitHook(&ReportAndExit);
            cv_failure("", "f", 5);
        },
        ExitedWithCode(3),
        ::testing::Eq(
            "Assertation failure in f, line 5:\n    \nhook(1) report 1005 f 5 <no text>\n"));
}

TEST_F(AssertionTest, ContinuingAssertionReturnsItsStatusAndGoesOn) {
    struct Case {
        int condition;
        long status;
        long expected;
    };
    // A nonzero condition gives 1000 whatever status is passed, as {7, 2329} shows. With a zero
    // condition the status comes back unchanged, even when it is 1000, and the failure is still
    // written and reported.
    const Case cases[] = {
        {1, 1005, 1000}, {7, 2329, 1000}, {0, 1005, 1005}, {0, 2329, 2329}, {0, 1000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "condition " << c.condition << " status " << c.status);
        nmtlib::ClearErrorReports();
        testing::internal::CaptureStderr();
        EXPECT_EQ(cv_assert2(c.condition, ".\\src\\CvNlibCurve", 77, c.status), c.expected);
        const std::string written = testing::internal::GetCapturedStderr();
        if (c.condition) {
            EXPECT_EQ(written, "");
            EXPECT_TRUE(nmtlib::ErrorReports().empty());
            continue;
        }
        EXPECT_EQ(written, CvFailureLine(".\\src\\CvNlibCurve", 77));
        ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
        const nmtlib::ErrorReport& report = nmtlib::ErrorReports()[0];
        // The report's code is 1005 even in the case that returns 2329: the status goes to the
        // caller only.
        EXPECT_EQ(report.code, 1005);
        EXPECT_EQ(report.file, ".\\src\\CvNlibCurve");
        EXPECT_EQ(report.line, 77u);
        EXPECT_EQ(report.text, "Assert Failure - Continuing");
    }
}

using StringReserveTest = CvTest;

TEST_F(StringReserveTest, GrowsFromSevenByDoublingAndKeepsTheCharactersInUse) {
    struct Case {
        unsigned capacity;
        unsigned need;
        unsigned expectedCapacity;
        bool allocates;
    };
    // A capacity of 0 becomes the larger of 7 and the need, so 20 gives 20. Otherwise the capacity
    // doubles until the need fits: 14 goes to 28, 56 and 112 for a need of 100. A need equal to
    // the capacity, as in {7, 7}, allocates a new buffer of the same capacity.
    const Case cases[] = {{0, 0, 7, true},   {0, 3, 7, true},    {0, 20, 20, true},
                          {7, 6, 7, false},  {7, 7, 7, true},    {7, 8, 14, true},
                          {7, 15, 28, true}, {20, 21, 40, true}, {14, 100, 112, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << " need " << c.need);
        unsigned capacity = c.capacity;
        char* buffer = nullptr;
        const unsigned length = c.capacity < 3 ? 0 : 3;
        if (c.capacity) {
            buffer = static_cast<char*>(CvAllocate(c.capacity + 1, 1));
            std::memcpy(buffer, "abc", 3);
        }
        const char* before = buffer;
        // The setup's own CvAllocate must not show in Count() below, so counting starts afresh
        // here.
        AllocationFailure::Disarm();
        ASSERT_TRUE(CvStringReserve(capacity, buffer, length, c.need));
        EXPECT_EQ(capacity, c.expectedCapacity);
        EXPECT_EQ(AllocationFailure::Count(), c.allocates ? 1u : 0u);
        EXPECT_EQ(buffer != before, c.allocates);
        EXPECT_EQ(std::string(buffer, length), std::string("abc", length));
        // The whole new buffer, terminating zero included, must be writable.
        std::memset(buffer, 'x', capacity + 1);
        CvFree(buffer);
    }
}

TEST_F(StringReserveTest, FailedAllocationKeepsBufferAndCapacity) {
    unsigned capacity = 0;
    char* buffer = nullptr;
    ASSERT_TRUE(CvStringReserve(capacity, buffer, 0, 7));
    std::memcpy(buffer, "abcdefg", 7);
    char* const held = buffer;

    // A need of 30 would double 7 up to 56. When that allocation fails, the old pointer, its
    // characters and the capacity of 7 must all survive, so that the caller can go on with the
    // string it had.
    AllocationFailure::FailNth(1);
    EXPECT_FALSE(CvStringReserve(capacity, buffer, 7, 30));
    EXPECT_EQ(buffer, held);
    EXPECT_EQ(capacity, 7u);
    EXPECT_EQ(std::string(buffer, 7), "abcdefg");
    // A smaller need afterwards must still allocate rather than trust a capacity never had.
    EXPECT_TRUE(CvStringReserve(capacity, buffer, 7, 13));
    EXPECT_EQ(capacity, 14u);
    EXPECT_EQ(std::string(buffer, 7), "abcdefg");
    CvFree(buffer);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

TEST_F(StringReserveTest, NeedOfTwoToTheThirtyFirstMinusOneIsFatal) {
    unsigned capacity = 0;
    char* buffer = nullptr;
    EXPECT_EXIT(CvStringReserve(capacity, buffer, 0, 2147483647u), ExitedWithCode(1),
                HasSubstr("Assertation failure in .\\src\\CvCommon, line "));
}

using AllocationTest = CvTest;

// Counts constructor and destructor runs in static members, so a test can tell that no constructor
// ran even when new gives no object to ask.
class Counted : public CvNewDelete {
public:
    Counted() { ++s_constructed; }
    virtual ~Counted() { ++s_destroyed; }
    static inline int s_constructed = 0;
    static inline int s_destroyed = 0;
};

TEST_F(AllocationTest, ClassAllocationGivesNullWithoutConstructing) {
    Counted::s_constructed = Counted::s_destroyed = 0;
    AllocationFailure::FailNth(1);
    // A new expression skips the constructor on a null pointer only when the operator new it uses
    // is declared non-throwing, which this pair of checks holds in place.
    Counted* failed = new Counted;
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(Counted::s_constructed, 0);

    Counted* made = new Counted;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Counted::s_constructed, 1);
    delete made;
    EXPECT_EQ(Counted::s_destroyed, 1);
}

TEST_F(AllocationTest, AllocateAndStrDupGiveNullOnFailure) {
    AllocationFailure::FailNth(1);
    EXPECT_EQ(CvAllocate(4, 8), nullptr);
    AllocationFailure::FailNth(1);
    EXPECT_EQ(CvStrDup("text"), nullptr);
    AllocationFailure::Disarm();

    char* copy = CvStrDup("text");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "text");
    CvFree(copy);
    CvFree(nullptr);
    // The size is the product of the two counts, however they split it.
    auto* block = static_cast<unsigned char*>(CvAllocate(3, 5));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0, 15);
    CvFree(block);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

using GuardedBorderSpaceTest = CvTest;

TEST_F(GuardedBorderSpaceTest, IntactBandPassesAndCopiesStayIntact) {
    CvGuardedBorderSpace band;
    band.AssertValid();
    CvGuardedBorderSpace copy(band);
    copy.AssertValid();
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

TEST_F(GuardedBorderSpaceTest, ChangedByteEndsTheProcess) {
    EXPECT_EXIT(
        {
            CvGuardedBorderSpace band;
            reinterpret_cast<unsigned char*>(&band)[2] = 0;
            band.AssertValid();
        },
        ExitedWithCode(1), HasSubstr("Assertation failure in .\\src\\CvCommon, line "));
    // Nothing calls AssertValid here, so the check has to come from the destructor at the end of
    // the block. Byte 31 also requires the band to be at least 32 bytes long.
    EXPECT_EXIT(
        {
            CvGuardedBorderSpace band;
            reinterpret_cast<unsigned char*>(&band)[31] = 'Y';
        },
        ExitedWithCode(1), HasSubstr("Assertation failure in .\\src\\CvCommon, line "));
}

} // namespace
