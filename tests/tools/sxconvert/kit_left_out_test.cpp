// The kit conversion's write: the whole model is written first, and the writer is tried on each
// object on its own only when that write fails. What the writer refuses is left out with its
// reason and the rest written, with the messages, counts and file of a conversion that tried
// each object first; a failure that no object causes ends the conversion once, leaving nothing.

#include "converter_run.h"
#include "cv_temp_file.h"
#include "progress_tracker_double.h"
#include "recording_logger.h"

#include "SxConvertLog.h"
#include "SxKitConversion.h"

#include "IwFaultInjection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sx::test::kFixtures;

struct KitRun {
    long status = 0;
    SxConvertResult result;
    // The warnings, errors and their reasons, and the stage message of the write, in order.
    std::vector<std::string> messages;
    unsigned warnings = 0;
    unsigned errors = 0;
    // The countdowns the reading and the writing started.
    unsigned countdowns = 0;
};

KitRun ConvertThroughTheKit(const std::string& input, const std::string& output) {
    sx::test::RecordingLogger logger;
    SxConvertLog log(logger, nullptr);
    SxConvertRequest request;
    request.input = input;
    request.output = output;
    std::ostringstream summary;
    KitRun conversion;
    sx::test::RecordingProgressTracker tracker;
    conversion.status = SxConvertViaKit(request, log, &tracker, summary, conversion.result);
    conversion.countdowns = static_cast<unsigned>(
        std::count_if(tracker.calls.begin(), tracker.calls.end(),
                      [](const std::string& call) { return call.starts_with("start "); }));
    for (const std::string& call : logger.calls) {
        if (call.starts_with("4 ") || call.starts_with("5 ") || call.starts_with("6 ") ||
            call.starts_with("3 Writing "))
            conversion.messages.push_back(call);
    }
    conversion.warnings = log.Warnings();
    conversion.errors = log.Errors();
    return conversion;
}

// The lines of text that start with word.
std::size_t CountLinesStartingWith(const std::string& text, const std::string& word) {
    std::istringstream lines(text);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.starts_with(word) ? 1 : 0;
    return count;
}

// The trimmed surfaces on offset surfaces, their resolution a billionth: at that tolerance the
// offset cylinder's NURBS form would take more memory than the SAT writer allows, which refuses
// it while the IGES writer writes it as an offset surface. The kit writers leave a B-rep their
// creator refuses out and go on, which leaves a face with no loop and no surface in a SAT file.
std::string FineOffsetTrims() {
    std::string text = CvReadWholeFile(kFixtures + "iges_kit_offset_trims.igs");
    const std::string resolution = "120000,0.001,500.";
    const std::size_t at = text.find(resolution);
    EXPECT_NE(at, std::string::npos);
    text.replace(at, resolution.size(), "120000,1.E-9,500.");
    return CvWriteTempFile("kit_fine_offset_trims.igs", text);
}

// The messages that carry severity ("4 ", "5 ").
unsigned CountOf(const std::vector<std::string>& messages, const char* severity) {
    return static_cast<unsigned>(
        std::count_if(messages.begin(), messages.end(),
                      [&](const std::string& message) { return message.starts_with(severity); }));
}

// A B-rep kept as read is warned of when it is written, in the order of the B-reps, and not when
// it is left out; what the writer refuses is left out, named with the reason, and the rest is
// written. A B-rep is kept as read when its cleaning fails: in the fine file only the cleaning
// builds kit topology from data, and the n-th build fails.
TEST(SxKitLeftOut, RefusedObjectsAreLeftOutWithTheirReasonAndTheRestWritten) {
    const std::string fine = FineOffsetTrims();
    const std::string sat = CvTempPath("kit_left_out.sat");
    const std::string iges = CvTempPath("kit_left_out.igs");
    const std::string refused =
        "5 Unable to write B-rep 2; it is left out: its offset surface could not be converted:";
    const std::string why = "6 Offset surface creation would require excessive memory";
    const std::string keptAsRead1 = "4 Unable to clean B-rep 1; it is written as read";
    const std::string keptAsRead2 = "4 Unable to clean B-rep 2; it is written as read";
    struct Case {
        bool toSat;
        // The cleaning that fails, from 1; 0 for none.
        unsigned uncleaned;
        std::vector<std::string> messages;
    };
    for (const Case& k :
         {Case{true, 0, {refused, why, "3 Writing " + sat}},
          Case{true, 1, {keptAsRead1, refused, why, "3 Writing " + sat}},
          Case{true, 2, {refused, why, "3 Writing " + sat}}, Case{false, 0, {"3 Writing " + iges}},
          Case{false, 1, {keptAsRead1, "3 Writing " + iges}},
          Case{false, 2, {keptAsRead2, "3 Writing " + iges}}}) {
        const std::string& output = k.toSat ? sat : iges;
        SCOPED_TRACE(output + ", cleaning " + std::to_string(k.uncleaned) + " fails");
        std::filesystem::remove(output);
        nmtlib::FailCall("IwBrep::MakeTopologyFromData", k.uncleaned, 1001);
        const KitRun run = ConvertThroughTheKit(fine, output);
        nmtlib::ClearFailures();
        EXPECT_EQ(run.status, 1000);
        EXPECT_EQ(run.messages, k.messages);
        EXPECT_EQ(run.warnings, CountOf(k.messages, "4 "));
        EXPECT_EQ(run.errors, CountOf(k.messages, "5 "));
        EXPECT_EQ(run.result.written.Describe(),
                  k.toSat ? "1 B-rep (1 face)" : "2 B-reps (2 faces)");
        EXPECT_EQ(run.result.lost.Describe(), k.toSat ? "1 B-rep (1 face)" : "nothing");
        if (k.toSat) {
            // Not B-rep 1 and a broken body where B-rep 2 was.
            const std::string written = CvReadWholeFile(output);
            EXPECT_EQ(CountLinesStartingWith(written, "body ") +
                          CountLinesStartingWith(written, "-0 body "),
                      1u);
        }
    }
}

// Read as faces whose regions form a cycle, and nothing more: the conversion fails with the
// reason its one B-rep is left out, and writes nothing.
TEST(SxKitLeftOut, AllLeftOutFailsWithTheFirstReason) {
    const std::string output = CvTempPath("kit_all_left_out.sat");
    std::filesystem::remove(output);
    const KitRun run = ConvertThroughTheKit(kFixtures + "sat_cube_exploded_v700.sat", output);
    EXPECT_EQ(run.status, 2325);
    EXPECT_EQ(run.result.failure, "B-rep 1 is left out");
    const std::vector<std::string> messages{
        "5 Unable to make face #90: the surface is missing", "5 Unable to create brep",
        "5 Unable to write B-rep 1; it is left out:", "6 Entity definition is recursive"};
    EXPECT_EQ(run.messages, messages);
    EXPECT_EQ(run.errors, 3u);
    EXPECT_FALSE(std::filesystem::exists(output));
}

// An output that is a folder: the temporary file is written beside it and cannot replace it.
// No object causes that, so nothing is left out, the write is not tried again and the
// temporary file is gone.
TEST(SxKitLeftOut, AFailureNoObjectCausesEndsTheConversionOnceAndLeavesNothing) {
    const std::string input = kFixtures + "iges_cube_solid.igs";
    const std::string folder = CvTempPath("kit_output_folder");
    std::filesystem::remove_all(folder);
    for (const char* extension : {".sat", ".igs"}) {
        SCOPED_TRACE(extension);
        const KitRun written = ConvertThroughTheKit(input, CvTempPath("kit_once") + extension);
        ASSERT_EQ(written.status, 1000);
        const std::string output = folder + "/out" + extension;
        std::filesystem::create_directories(output);
        const KitRun run = ConvertThroughTheKit(input, output);
        EXPECT_EQ(run.status, 2004);
        EXPECT_EQ(run.messages, std::vector<std::string>{"3 Writing " + output});
        EXPECT_EQ(run.errors, 0u);
        // Read and written once, as the conversion that succeeds.
        EXPECT_EQ(run.countdowns, written.countdowns);
        EXPECT_TRUE(std::filesystem::is_directory(output));
        EXPECT_TRUE(std::filesystem::is_empty(output));
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left.size(), 1u) << "a temporary file is left: " << left.back();
        std::filesystem::remove_all(output);
    }
}

} // namespace
