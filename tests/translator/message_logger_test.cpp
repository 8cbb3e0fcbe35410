/*
 * Tests the message loggers: the text and indentation of each line, the status each call answers,
 * and what remains after a failure. A logger writes an opening line when made. Beginning an entity
 * writes a "Working on" line and indents what follows until the matching end, and a wrapper object
 * ties the pair to a C++ scope. Most tests compare the whole output of a string stream, others use
 * a recording logger that can fail a chosen call, and the last ones write real files.
 */
#include "cv_test.h"
#include "test_identifier.h"

#include "recording_logger.h"

#include "CvMessageLogger.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

using sx::test::AllocationFailure;
using sx::test::ForEachAllocationFailure;
using sx::test::RecordingLogger;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// Gives each test a logger on a string stream and a small ownership chain of identifiers. The
// owners appear in parentheses behind an entity, nearest first, as in "17 (12 3)".
class MessageLoggerTest : public CvTest {
protected:
    void SetUp() override {
        CvTest::SetUp();
        // The links are made from the outermost owner inwards, and each one must succeed because
        // expected texts depend on the full chain.
        ASSERT_EQ(m_twelve.SetAsOwner(&m_three), 1000);
        ASSERT_EQ(m_seventeen.SetAsOwner(&m_twelve), 1000);
    }

    // What the logger wrote after its opening line.
    std::string Written() const {
        // Checks the opening line and cuts it off, so the tests compare only what they sent
        // themselves.
        const std::string all = m_out.str();
        const std::string started = "Started logging messages\n";
        EXPECT_EQ(all.substr(0, started.size()), started);
        return all.substr(started.size());
    }

    // Must be declared before m_logger: members are built in this order, and the logger writes its
    // opening line to the stream while it is constructed.
    std::ostringstream m_out;
    CvMessageLogger m_logger{&m_out};
    TestIdentifier m_three{3};
    TestIdentifier m_twelve{12};
    // Entity 17, owned by 12, which is owned by 3.
    TestIdentifier m_seventeen{17};
    TestIdentifier m_seven{7};
};

TEST_F(MessageLoggerTest, SessionWithNestedEntityScopesWritesIndentedLines) {
    ::testing::internal::CaptureStderr();
    // A banner goes to stderr as well as to the log, without its prefix there. The other messages
    // of this session must not show up on stderr.
    EXPECT_EQ(m_logger.Send(CvSeverityBanner, "Translator 2.1"), 1000);
    {
        // The begin line is written at the outer level and only later lines move in, by four
        // columns per open entity. "Joining faces" sits two columns further still because it is a
        // detail.
        CvMessageEntityIdentifierWrapper brep(m_logger, CvEntityBrep, m_seven);
        EXPECT_EQ(m_logger.Send(CvSeverityDetail, "Joining faces"), 1000);
        {
            CvMessageEntityIdentifierWrapper face(m_logger, CvEntityTrimmedSurface, m_seventeen);
            EXPECT_EQ(m_logger.Send(CvSeverityWarning, "Gap closed"), 1000);
            // The argument is the status to explain, whose text is "Shell is not manifold"; the
            // returned 1000 says that the lines were written. The entity word comes from the
            // innermost open scope, and the reason is indented four columns below the error.
            EXPECT_EQ(m_logger.SendEntityNotCreated(2331), 1000);
        }
        {
            CvMessageEntityIdentifierWrapper curve(m_logger, CvEntityCurve, m_twelve);
            EXPECT_EQ(m_logger.SendEntityCreated(), 1000);
        }
    }
    EXPECT_EQ(m_logger.Send(CvSeverityOther, "Done"), 1000);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Translator 2.1\n");
    EXPECT_EQ(Written(), "Info:    Translator 2.1\n"
                         "Info:    Working on BRep 7\n"
                         "Info:          Joining faces\n"
                         "Info:        Working on trimmed surface 17 (12 3)\n"
                         "Warning:         Gap closed\n"
                         "Error:           Unable to create trimmed surface:\n"
                         "Reason:              Shell is not manifold\n"
                         "Info:        Working on curve 12 (3)\n"
                         "Info:            Created curve \n"
                         "Info:    Done\n");
}

TEST_F(MessageLoggerTest, EachSeverityHasItsPrefix) {
    // Indexed by severity number. The message text starts in column 9 after the longest prefix,
    // with two more columns for number 1 and four more for the reason, number 6.
    const char* const lines[] = {
        "Info:    text\n", "Info:      text\n", "Info:    text\n",     "Info:    text\n",
        "Warning: text\n", "Error:   text\n",   "Reason:      text\n",
    };
    std::string expected;
    ::testing::internal::CaptureStderr();
    for (int severity = 0; severity <= 6; ++severity) {
        EXPECT_EQ(m_logger.Send(static_cast<CvMessageSeverityClass>(severity), "text"), 1000);
        expected += lines[severity];
    }
    // One "text" line for seven messages shows that a single severity is echoed to stderr.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "text\n");
    EXPECT_EQ(Written(), expected);
    EXPECT_EXIT(m_logger.Send(static_cast<CvMessageSeverityClass>(7), "text"), ExitedWithCode(1),
                HasSubstr("Unknown severity level"));
}

TEST_F(MessageLoggerTest, EntityWordsOfEveryType) {
    // Holds the begin line and the failure line of one entity type, without prefix and
    // indentation.
    struct Case {
        CvMessageEntityType type;
        const char* working;
        const char* failed;
    };
    const Case cases[] = {
        {CvEntityNone, "Working on 7", "Unable to create"},
        {CvEntityPoint, "Working on point 7", "Unable to create point"},
        {CvEntityCoordinateSystem, "Working on coordinate system 7",
         "Unable to create coordinate system "},
        {CvEntityCurve, "Working on curve 7", "Unable to create curve"},
        {CvEntitySurface, "Working on surface 7", "Unable to create surface"},
        {CvEntityTrimmedSurface, "Working on trimmed surface 7",
         "Unable to create trimmed surface"},
        {CvEntityBrep, "Working on BRep 7", "Unable to create BRep"},
    };
    std::string expected;
    for (const Case& c : cases) {
        // Begin and end stay paired in each round, so every "Working on" line starts at the outer
        // level again and the error line is one level in, as the expected text below assumes.
        m_logger.SendBeginEntity(c.type, m_seven);
        // A status without a message text gives the line without a colon, and nothing more.
        EXPECT_EQ(m_logger.SendEntityNotCreated(1001), 1000);
        m_logger.SendEndEntity();
        expected += std::string("Info:    ") + c.working + "\nError:       " + c.failed + "\n";
    }
    EXPECT_EQ(Written(), expected);
    // One past the last entity type must end the process instead of writing a line without a word
    // for it.
    EXPECT_EXIT(m_logger.SendBeginEntity(static_cast<CvMessageEntityType>(7), m_seven),
                ExitedWithCode(1), HasSubstr("Unknown entity type"));
}

TEST_F(MessageLoggerTest, ReasonFollowsOnlyWhenTheStatusHasAText) {
    // Status 1000 has no text, so the line goes out alone and without a colon.
    EXPECT_EQ(m_logger.SendWithReason(CvSeverityWarning, "Kept going", 1000), 1000);
    EXPECT_EQ(m_logger.SendWithReason(CvSeverityError, "Unable to create brep", 2331), 1000);
    EXPECT_EQ(Written(), "Warning: Kept going\n"
                         "Error:   Unable to create brep:\n"
                         "Reason:      Shell is not manifold\n");

    // A failed first line stops before the reason.
    RecordingLogger recording;
    // The first call on the recording logger answers 2004 but is still recorded. The colon is
    // already there because it is added before sending, once the status is known to have a text.
    recording.FailCall(1, 2004);
    EXPECT_EQ(recording.SendWithReason(CvSeverityError, "Unable", 2331), 2004);
    EXPECT_THAT(recording.calls, ElementsAre("5 Unable:"));

    CvNullLogger null;
    EXPECT_EQ(null.SendWithReason(CvSeverityError, "Unable", 2331), 1000);
}

TEST_F(MessageLoggerTest, EndWithoutAnOpenScopeKeepsTheIndentation) {
    // An end with nothing open must leave the level at zero. Were it counted below zero, the begin
    // that follows would only bring it back to zero and the later lines would be misplaced.
    m_logger.SendEndEntity();
    m_logger.SendBeginEntity(CvEntityPoint, m_seven);
    m_logger.SendEndEntity();
    m_logger.SendEndEntity();
    EXPECT_EQ(m_logger.Send(CvSeverityInfo, "flat"), 1000);
    EXPECT_EQ(Written(), "Info:    Working on point 7\nInfo:    flat\n");
}

TEST_F(MessageLoggerTest, StreamlessAndFailedTextAnswerTheirStatus) {
    // Without a stream each send answers 1001, including those that build their text from an
    // entity or a reason.
    CvMessageLogger streamless(static_cast<std::ostream*>(nullptr));
    EXPECT_EQ(streamless.Send(CvSeverityInfo, "x"), 1001);
    EXPECT_EQ(streamless.SendEntityCreated(), 1001);
    EXPECT_EQ(streamless.SendWithReason(CvSeverityInfo, "x", 2331), 1001);

    // A null text answers 1002 and leaves no partial line, not even the prefix. The null logger
    // accepts the same call with 1000.
    EXPECT_EQ(m_logger.Send(CvSeverityInfo, static_cast<const char*>(nullptr)), 1002);
    EXPECT_EQ(Written(), "");

    CvNullLogger null;
    EXPECT_EQ(null.Send(CvSeverityInfo, static_cast<const char*>(nullptr)), 1000);
    EXPECT_EQ(null.SendEntityCreated(), 1000);
    EXPECT_EQ(null.SendEntityNotCreated(2331), 1000);
}

TEST_F(MessageLoggerTest, BeginThatCannotBuildItsLineChangesNothing) {
    // Built and checked before any failure is armed, so making it cannot use up the allocation
    // meant for the logger.
    const CvStdString next("next");
    ASSERT_EQ(next.IsOkay(), 1000);
    const unsigned allocations = ForEachAllocationFailure([&](unsigned n) {
        SCOPED_TRACE(n);
        std::ostringstream out;
        CvMessageLogger logger(&out);
        // Earlier rounds leave their report behind; clearing it makes the count of one below
        // belong to this round.
        nmtlib::ClearErrorReports();
        logger.SendBeginEntity(CvEntityCurve, m_seventeen);
        // The send after a failed begin must work and appear without indentation, which shows that
        // no scope was opened. In the round where nothing fails, the same line is indented by
        // four.
        EXPECT_EQ(logger.Send(CvSeverityInfo, next), 1000);
        if (!AllocationFailure::Fired()) {
            EXPECT_EQ(out.str(), "Started logging messages\n"
                                 "Info:    Working on curve 17 (12 3)\n"
                                 "Info:        next\n");
            return;
        }
        // A failed begin shows up as one error report with code 1002 and as the missing "Working
        // on" line.
        ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
        EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
        EXPECT_EQ(out.str(), "Started logging messages\nInfo:    next\n");
    });
    EXPECT_GT(allocations, 0u);
}

TEST_F(MessageLoggerTest, CreatedAndNotCreatedReportFailedLines) {
    m_logger.SendBeginEntity(CvEntitySurface, m_seven);
    // The unary plus turns each lambda into a plain function pointer. Both then have the same
    // type, which the braced list needs.
    for (const auto send : {+[](CvMessageLogger& l) { return l.SendEntityCreated(); },
                            +[](CvMessageLogger& l) { return l.SendEntityNotCreated(2331); }}) {
        // Armed anew for each of the two calls, since each has to lose its own first allocation.
        AllocationFailure::FailNth(1);
        EXPECT_EQ(send(m_logger), 1002);
    }
    // Only the begin line remains: a message that could not be built writes nothing.
    EXPECT_EQ(Written(), "Info:    Working on surface 7\n");
}

TEST_F(MessageLoggerTest, EntityCountsAreFramedByEmptyLines) {
    // The last count is the largest 32-bit unsigned value, which would come out as -1 if it were
    // printed as signed.
    EXPECT_EQ(ReportEntityCounts(m_logger, 1, 2, 3, 4, 5, 4294967295u), 1000);
    EXPECT_EQ(Written(), "Info:    \n"
                         "Info:    Found 1 points in file\n"
                         "Info:    Found 2 curves in file\n"
                         "Info:    Found 3 surfaces in file\n"
                         "Info:    Found 4 trimmed surfaces in file\n"
                         "Info:    Found 5 B-reps in file\n"
                         "Info:    Found 4294967295 B-rep faces in file\n"
                         "Info:    \n");

    // The report is eight sends: an empty line, six counts and an empty line. Failing send number
    // n must stop it there, so exactly n calls are recorded and the failing status is passed on.
    for (unsigned failing = 1; failing <= 8; ++failing) {
        SCOPED_TRACE(failing);
        RecordingLogger recording;
        recording.FailCall(failing, 2004);
        EXPECT_EQ(ReportEntityCounts(recording, 1, 2, 3, 4, 5, 6), 2004);
        EXPECT_EQ(recording.calls.size(), failing);
    }
}

// Leaves the scope early, the way a failed entity does.
long WorkOnEntity(CvAbstractMessageLogger& logger, const CvAbstractIdentifier& id, bool fail) {
    // The wrapper sends begin here and end from its destructor. The return value is computed
    // before that, so the created or not created message always falls inside the scope.
    CvMessageEntityIdentifierWrapper scope(logger, CvEntityCurve, id);
    if (fail)
        return logger.SendEntityNotCreated(2331);
    return logger.SendEntityCreated();
}

TEST_F(MessageLoggerTest, ScopeEndsOnEveryExit) {
    RecordingLogger recording;
    // The answer is the status of the send, not of the entity, so the failing path gives 1000 too.
    // In the record, "begin 3" carries the number of the curve type, and an identifier without a
    // name reads "No name available".
    EXPECT_EQ(WorkOnEntity(recording, m_seventeen, true), 1000);
    EXPECT_EQ(WorkOnEntity(recording, CvNoIdentifier::Shared(), false), 1000);
    EXPECT_THAT(recording.calls, ElementsAre("begin 3 17 (12 3)", "not created 2331", "end",
                                             "begin 3 No name available", "created", "end"));
}

// Works on a real log file in the temporary directory. The process id in its name keeps test
// processes that run side by side from sharing a file.
class MessageLoggerFileTest : public CvTest {
protected:
    void SetUp() override {
        CvTest::SetUp();
        m_path = std::filesystem::path(::testing::TempDir()) /
                 ("logger_" + std::to_string(::getpid()) + ".log");
        // A file left by an earlier process with the same id would spoil the truncation and
        // missing file checks.
        std::filesystem::remove(m_path);
    }
    void TearDown() override {
        std::filesystem::remove(m_path);
        CvTest::TearDown();
    }

    std::string Contents() const {
        // A file that does not exist reads as an empty string, so callers see it as a failed
        // comparison.
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_path;
};

TEST_F(MessageLoggerFileTest, FileIsTruncatedOrAppendedTo) {
    {
        // The flag chooses between truncating (false) and appending (true). Each logger lives in
        // its own scope so that its file is closed before the next one opens it.
        CvMessageLogger logger(m_path.c_str(), false);
        EXPECT_EQ(logger.Send(CvSeverityWarning, "first"), 1000);
    }
    {
        CvMessageLogger logger(m_path.c_str(), true);
        EXPECT_EQ(logger.Send(CvSeverityError, "second"), 1000);
    }
    // The appending logger adds its own opening line after the text of the first.
    EXPECT_EQ(Contents(), "Started logging messages\nWarning: first\n"
                          "Started logging messages\nError:   second\n");
    { CvMessageLogger logger(m_path.c_str(), false); }
    // Reopening without append drops both earlier sessions and leaves just the new opening line,
    // although nothing was sent.
    EXPECT_EQ(Contents(), "Started logging messages\n");
}

TEST_F(MessageLoggerFileTest, FileThatDoesNotOpenAnswersWriteError) {
    // The path treats the log file as a directory, and SetUp has removed that file, so opening
    // must fail. A null name is expected to behave the same way.
    const std::filesystem::path missing = m_path / "no" / "such.log";
    for (const char* name : {missing.c_str(), static_cast<const char*>(nullptr)}) {
        CvMessageLogger logger(name, true);
        EXPECT_EQ(logger.Send(CvSeverityInfo, "lost"), 2004);
        EXPECT_EQ(logger.SendEntityCreated(), 2004);
    }
    // The failed attempts must not have created anything along the path.
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

} // namespace
