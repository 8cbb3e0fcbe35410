/*
 * Drives CvTimeLogger with a hand-moved clock and compares the lines that reach a recording
 * logger. The fixture installs the clock before each test and restores the previous one
 * afterwards. A timer takes its start time when constructed, Report() writes the seconds since
 * then, and the destructor writes a last line.
 */
#include "cv_test.h"

#include "recording_logger.h"

#include "CvTimeLogger.h"

#include <gmock/gmock.h>

using sx::test::AllocationFailure;
using sx::test::RecordingLogger;
using ::testing::ElementsAre;

namespace {

// A processor clock that a test moves by hand.
std::clock_t g_now = 0;

std::clock_t TestClock() {
    return g_now;
}

class TimeLoggerTest : public CvTest {
protected:
    void SetUp() override {
        CvTest::SetUp();
        // Starting at five seconds rather than zero shows whether the start time is really
        // subtracted.
        g_now = 5 * CLOCKS_PER_SEC;
        m_previous = CvSetClockSource(&TestClock);
    }
    void TearDown() override {
        CvSetClockSource(m_previous);
        CvTest::TearDown();
    }

    RecordingLogger m_logger;

private:
    CvClockSource m_previous = nullptr;
};

TEST_F(TimeLoggerTest, ReportsSecondsSinceConstructionAndOnceMoreAtTheEnd) {
    {
        CvTimeLogger timer(m_logger, "reading file");
        // Multiplying before dividing keeps the half second in integer arithmetic. The total is
        // 1.5 s, then 1.75 s; the final microsecond vanishes in the six significant digits
        // printed.
        g_now += CLOCKS_PER_SEC * 3 / 2;
        EXPECT_EQ(timer.Report(), 1000);
        g_now += CLOCKS_PER_SEC / 4;
        EXPECT_EQ(timer.Report(), 1000);
        g_now += CLOCKS_PER_SEC / 1000000;
    }
    {
        CvTimeLogger timer(m_logger);
        // 123456789 ms are 123456.789 s, printed with six digits as 123457.
        g_now += 123456789 * (CLOCKS_PER_SEC / 1000);
    }
    { CvTimeLogger timer(m_logger, ""); }
    EXPECT_THAT(m_logger.calls,
                ElementsAre("0 Elapsed time reading file: 1.5", "0 Elapsed time reading file: 1.75",
                            "0 Elapsed time reading file: 1.75", "0 Elapsed time: 123457",
                            "0 Elapsed time : 0"));
}

TEST_F(TimeLoggerTest, LongLabelIsWrittenWhole) {
    const std::string label(300, 'x');
    {
        CvTimeLogger timer(m_logger, label.c_str());
        g_now += CLOCKS_PER_SEC / 100000;
    }
    EXPECT_THAT(m_logger.calls, ElementsAre("0 Elapsed time " + label + ": 1e-05"));
}

TEST_F(TimeLoggerTest, ReportPassesOnTheLoggersAnswerAndFailedLines) {
    CvTimeLogger timer(m_logger, "step");
    m_logger.FailCall(1, 2004);
    EXPECT_EQ(timer.Report(), 2004);
    // This time building the line fails, so the answer is 1002 and not one from the logger.
    AllocationFailure::FailNth(1);
    EXPECT_EQ(timer.Report(), 1002);
}

} // namespace
