#include "recording_logger.h"

#include "SxConvertLog.h"
#include "SxProgressDisplay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

long long g_now = 0;
long long FakeClock() {
    return g_now;
}

TEST(SxProgressDisplay, TerminalLineIsRedrawnAtMostTenTimesASecond) {
    std::ostringstream out;
    volatile std::sig_atomic_t stop = 0;
    SxProgressDisplay display(out, true, stop, FakeClock);
    g_now = 1000;
    display.SetStage(SxStage::Writing);
    EXPECT_EQ(display.StartCountdown(4), 1000);
    EXPECT_EQ(out.str(), "\rwriting 0% /");
    // Within 100 ms nothing is drawn, however much happens.
    g_now = 1099;
    EXPECT_EQ(display.Tick(), 1000);
    EXPECT_EQ(display.Heartbeat(), 1000);
    EXPECT_EQ(out.str(), "\rwriting 0% /");
    g_now = 1100;
    EXPECT_EQ(display.Tick(), 1000);
    EXPECT_EQ(out.str(), "\rwriting 0% /\rwriting 50% |");
    // A shorter line blanks out what the longer one left.
    g_now = 1300;
    EXPECT_EQ(display.EndCountdown(), 1000);
    display.SetStage(SxStage::Reading);
    EXPECT_EQ(display.Heartbeat(), 1000);
    display.Finish();
    EXPECT_EQ(out.str(), "\rwriting 0% /\rwriting 50% |\rwriting 100% /\rreading -     \n");
}

TEST(SxProgressDisplay, PlainStageLinesAndStopRequests) {
    std::ostringstream out;
    volatile std::sig_atomic_t stop = 0;
    SxProgressDisplay display(out, false, stop, FakeClock);
    sx::test::RecordingLogger file;
    SxConvertLog log(file, &display);
    EXPECT_EQ(log.Send(CvSeverityBanner, "CV SAT v1.0.6"), 1000);
    EXPECT_EQ(log.Send(CvSeverityBanner, "Reading a.sat"), 1000);
    EXPECT_EQ(log.Send(CvSeverityBanner, "Reading a.sat"), 1000);
    EXPECT_EQ(log.Send(CvSeverityWarning, "odd"), 1000);
    EXPECT_EQ(log.SendWithReason(CvSeverityError, "bad", 2004), 1000);
    EXPECT_EQ(log.SendEntityNotCreated(1001), 1000);
    EXPECT_EQ(log.Send(CvSeverityBanner, "Writing b.igs"), 1000);
    EXPECT_EQ(display.Tick(), 1000);
    display.Finish();
    EXPECT_EQ(out.str(), "sxconvert: reading\nsxconvert: writing\n");
    EXPECT_EQ(log.Warnings(), 1u);
    EXPECT_EQ(log.Errors(), 2u);
    // Banners reach the log as information, which the file logger does not echo.
    EXPECT_EQ(file.calls[0], "3 CV SAT v1.0.6");

    stop = 1;
    EXPECT_FALSE(display.Stopped());
    EXPECT_EQ(display.Heartbeat(), SxProgressDisplay::kStopped);
    EXPECT_TRUE(display.Stopped());
}

} // namespace
