/*
 * Tests the reading of IGES files against a small hand-written part, whole and damaged, and
 * against texts given straight to the free-format parser. Most reader tests take the part's lines,
 * change a few, write them to a scratch file and read that into a model, then compare the status,
 * the logged messages and the directory and parameter keys that remain. The line helpers rebuild
 * the fixed columns, so that a case damages only what it means to. The parser tests show each
 * value as a short text with its kind and compare lists of these. A last test damages the part at
 * random and checks that what is read can be written and read again unchanged.
 */
#include "cv_string_text.h"
#include "cv_temp_file.h"
#include "cv_test.h"
#include "cv_text_lines.h"
#include "fixture_files.h"
#include "progress_tracker_double.h"
#include "recording_logger.h"

#include "CvFFD.h"
#include "CvIgesDirectoryAttributes.h"
#include "CvIgesFile.h"
#include "CvIgesReader.h"
#include "CvIgesWriter.h"
#include "CvMessageLogger.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using sx::test::RecordingLogger;
using sx::test::RecordingProgressTracker;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Each call reads the part anew, so a caller may edit its lines without touching another case.
std::vector<std::string> FixtureLines() {
    return TextLines(CvReadWholeFile(kSmallPartIges));
}

// The fixture's line that starts the given section letter and number.
std::size_t IndexOf(const std::vector<std::string>& lines, char section, int number) {
    // The length is tested first, so column 73 is looked at only in lines of exactly 80
    // characters. std::stoi skips the blanks that pad the number, and the first match wins.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() == 80 && lines[i][72] == section &&
            std::stoi(lines[i].substr(73)) == number)
            return i;
    }
    ADD_FAILURE() << "no line " << section << number;
    return 0;
}

// 80 columns: text padded to 72, the section letter and the number.
std::string SectionLine(const std::string& text, char section, int number) {
    // The number is set right in 7 columns: 12 becomes five blanks and "12". Text may have at most
    // 72 characters and the number 7, since the unsigned differences would wrap round to a huge
    // count of blanks.
    std::string number7 = std::to_string(number);
    return text + std::string(72 - text.size(), ' ') + section +
           std::string(7 - number7.size(), ' ') + number7;
}

// A P line with its DE pointer.
std::string ParameterLine(const std::string& text, int de, int number) {
    // Text fills up to 64 columns and the pointer is set right in the next 8, so 3 becomes seven
    // blanks and "3". That makes 72 in all, and SectionLine has nothing left to pad. A sign takes
    // a column like a digit, which lets a case write a negative pointer.
    std::string pointer = std::to_string(de);
    return SectionLine(text + std::string(64 - text.size(), ' ') +
                           std::string(8 - pointer.size(), ' ') + pointer,
                       'P', number);
}

// Reads lines written as a scratch file into model, logging to log.
long ReadLines(const std::vector<std::string>& lines, CvIgesFile& model, RecordingLogger& log) {
    // The null argument is the progress tracker: these reads run without one. The name is a local
    // declared before the reader and so outlives it.
    const std::string path = CvWriteTempFile("lines.igs", JoinedLines(lines));
    const CvStdString name(path.c_str());
    CvIgesFileReader reader(model, name, log, nullptr);
    return reader.Read();
}

// The messages are a copy of all the logger holds when the read ends; as nothing here clears the
// logger, a second read in the same test would show the first one's messages too.
struct ReadResult {
    long status = 0;
    std::vector<std::string> messages;
};

// Googletest builds a new object of this class for each test, so the model, logger and tracker
// start fresh. Tests that read many times make their own local ones instead, to keep the results
// of one read out of the next.
class IgesReaderTest : public CvTest {
protected:
    ReadResult ReadText(const std::string& text, const std::string& name = "case.igs") {
        return ReadPath(CvWriteTempFile(name, text));
    }

    // The name is kept in a member, so it stays alive for as long as the fixture, past the reader
    // that was given it. The model filled is the member that the key helpers look at.
    ReadResult ReadPath(const std::string& path) {
        m_name = CvStdString(path.c_str());
        CvIgesFileReader reader(file, m_name, logger, &tracker);
        ReadResult result;
        result.status = reader.Read();
        result.messages = logger.calls;
        return result;
    }

    // Keys come in the order the model holds them, and ElementsAre compares in order, so the tests
    // check the ascending order as well as the set.
    std::vector<unsigned> DirectoryKeys() const {
        std::vector<unsigned> keys;
        for (auto* p = file.BeginDirectory(); p != file.EndDirectory(); ++p)
            keys.push_back(p->first);
        return keys;
    }
    std::vector<unsigned> ParameterKeys() const {
        std::vector<unsigned> keys;
        for (auto* p = file.BeginParameters(); p != file.EndParameters(); ++p)
            keys.push_back(p->first);
        return keys;
    }

    CvIgesFile file;
    RecordingLogger logger;
    RecordingProgressTracker tracker;

private:
    CvStdString m_name;
};

TEST_F(IgesReaderTest, ReadsTheWholeFixture) {
    const ReadResult result = ReadPath(kSmallPartIges);
    ASSERT_EQ(result.status, 1000);
    // ElementsAre admits nothing else, so a sound file must raise no warning between these two
    // messages.
    EXPECT_THAT(result.messages,
                ElementsAre("0 Reading " + kSmallPartIges, "0 File completely read"));

    const CvStdVector<CvStdString>& start = file.GetStartLines();
    ASSERT_EQ(start.IsOkay(), 1000);
    ASSERT_EQ(start.size(), 2u);
    // A start line keeps its trailing blanks up to column 72: 18 characters of text and 54 blanks.
    EXPECT_EQ(Text(start[1]), "Second start line." + std::string(54, ' '));

    const CvIgesGlobalSection& global = file.GetGlobalSection();
    EXPECT_EQ(Text(global.parameterDelimiter), ",");
    EXPECT_EQ(Text(global.recordDelimiter), ";");
    EXPECT_EQ(Text(global.nativeSystemId), "Hand Test System");
    EXPECT_EQ(global.GetUnits(), CvMillimeters);
    EXPECT_EQ(global.maxLineWidth, 0.5);
    EXPECT_EQ(Text(global.author), "Author");
    EXPECT_EQ(Text(global.modelDate), "20260101.120000");

    EXPECT_THAT(DirectoryKeys(), ElementsAre(1, 3, 5, 7));
    EXPECT_THAT(ParameterKeys(), ElementsAre(1, 3, 5, 7));
    EXPECT_EQ(file.GetDirectory(3).entityType, 116);
    EXPECT_EQ(Text(file.GetDirectory(3).entityLabel), "   POINT");
    const CvFreeFormattedData& line = file.GetParameters(1);
    // The entity type counts as value 0, so the seven values are the type and six numbers, the
    // last at index 6.
    ASSERT_EQ(line.Size(), 7u);
    EXPECT_EQ(line.GetReal(5), 5.25);
    EXPECT_EQ(line.GetReal(6), -25.0);

    // The lookup takes the model beside the level field, for one field can stand for several
    // levels, here three.
    CvStdVector<int> levels;
    ASSERT_EQ(CvIgesLookupLevel(file, file.GetDirectory(5).level, levels), 1000);
    EXPECT_THAT(std::vector<int>(levels.begin(), levels.end()), ElementsAre(2, 4, 6));

    // The count announced at the start and the number of ticks must agree, four each, and a
    // heartbeat is still sent as the last call.
    EXPECT_THAT(tracker.calls, Contains("start 4"));
    EXPECT_EQ(std::count(tracker.calls.begin(), tracker.calls.end(), "tick"), 4);
    EXPECT_EQ(tracker.calls.back(), "heartbeat");
}

TEST_F(IgesReaderTest, RefusalsOfLoggerAndTrackerEndTheRead) {
    // Each call of the logger and of the tracker in turn answers 1001; the read returns it.
    const ReadResult whole = ReadPath(kSmallPartIges);
    // The good read supplies the number of calls to fail and, in order, the name of each tracker
    // call. This works because a read that is refused at call n has made the same calls up to
    // there.
    ASSERT_EQ(whole.status, 1000);
    const unsigned sends = static_cast<unsigned>(whole.messages.size());
    const unsigned trackerCalls = static_cast<unsigned>(tracker.calls.size());
    for (unsigned n = 1; n <= sends + trackerCalls; ++n) {
        CvIgesFile model;
        RecordingLogger log;
        RecordingProgressTracker progress;
        // The numbers run through the logger's calls first and then the tracker's. The part gives
        // two messages, so n = 1 and 2 refuse those, and n = 3 refuses the tracker's call 1.
        if (n <= sends)
            log.FailCall(n, 1001);
        else
            progress.FailCall(n - sends, 1001);
        const CvStdString name(kSmallPartIges.c_str());
        CvIgesFileReader reader(model, name, log, &progress);
        // The end of the countdown is told, and its answer is not used.
        const bool ignored = n > sends && tracker.calls[n - sends - 1] == "end";
        // The test for n > sends must come first in the condition above: for a logger call the
        // unsigned index n - sends - 1 would wrap. Here n = sends + 1 gives index 0, the first
        // tracker call.
        EXPECT_EQ(reader.Read(), ignored ? 1000 : 1001) << n;
        // A read broken off at any point must still leave a model in order.
        EXPECT_EQ(model.IsOkay(), 1000);
    }
}

TEST_F(IgesReaderTest, HeaderOnlyReadGivesTheGlobalSection) {
    CvIgesGlobalSection global;
    ASSERT_EQ(CvIgesReadGlobal(CvStdString(kSmallPartIges.c_str()), global), 1000);
    EXPECT_EQ(Text(global.fileName), "test.igs");
    EXPECT_EQ(global.versionFlag, 11);

    // The version is set beforehand, so that a failed read which reset or filled its output would
    // show.
    CvIgesGlobalSection untouched;
    untouched.versionFlag = 3;
    EXPECT_EQ(CvIgesReadGlobal(CvStdString("/nonexistent/none.igs"), untouched), 2001);
    EXPECT_EQ(untouched.versionFlag, 3);
}

// A change of the fixture, the status it reads with and a message it must send.
struct DamageCase {
    const char* name;
    // Changes the lines in place. A plain function pointer is enough, as the lambdas in the table
    // capture nothing.
    void (*damage)(std::vector<std::string>&);
    long status;
    // Null where the case asks for the status alone.
    const char* message;
};

// The lines that follow keep their own numbers, so the gap in the numbering is part of the damage.
// IndexOf searches anew at each call, which lets a loop erase several lines by number though their
// places shift.
void Erase(std::vector<std::string>& lines, char section, int number) {
    lines.erase(lines.begin() + static_cast<long>(IndexOf(lines, section, number)));
}

TEST_F(IgesReaderTest, DamagedFilesReadWithTheirStatusAndMessage) {
    // Most damage costs a message and still reads with 1000. Only the compressed form, a file with
    // no IGES line and garbled delimiters give another status.
    const DamageCase cases[] = {
        {"garbage first",
         [](std::vector<std::string>& l) {
             l.insert(l.begin(), {"junk", "more junk"});
         },
         1000, "4 Garbage at beginning of file"},
        {"compressed form",
         [](std::vector<std::string>& l) { l[0] = SectionLine("compressed", 'C', 1); }, 2002,
         "5 File is IGES compressed format"},
        {"no IGES line",
         [](std::vector<std::string>& l) {
             l = {"text", "more text"};
         },
         2003, "5 File is not an IGES file"},
        {"no start section", [](std::vector<std::string>& l) { l.erase(l.begin(), l.begin() + 2); },
         1000, "4 No start section"},
        {"start numbering",
         [](std::vector<std::string>& l) { l[1] = SectionLine("Second", 'S', 5); }, 1000,
         "5 Line numbers not in sequence in start section"},
        {"damaged start line", [](std::vector<std::string>& l) { l[1].resize(79); }, 1000,
         "5 Damanged lines in start section"},
        {"no global section",
         [](std::vector<std::string>& l) {
             for (int n = 1; n <= 3; ++n)
                 Erase(l, 'G', n);
         },
         1000, "5 No global section"},
        {"global beginning missing", [](std::vector<std::string>& l) { Erase(l, 'G', 1); }, 1000,
         "5 Beginning of global section missing"},
        {"global numbering", [](std::vector<std::string>& l) { Erase(l, 'G', 2); }, 1000,
         "5 Line numbers not in sequence in global section"},
        {"garbled delimiters",
         [](std::vector<std::string>& l) { l[IndexOf(l, 'G', 1)].replace(0, 4, "2H,,"); }, 2020,
         nullptr},
        {"no directory section",
         [](std::vector<std::string>& l) {
             // Each directory entry takes two lines, so the part's four entries make eight.
             for (int n = 1; n <= 8; ++n)
                 Erase(l, 'D', n);
         },
         1000, "5 No directory section"},
        {"directory partner missing", [](std::vector<std::string>& l) { Erase(l, 'D', 4); }, 1000,
         "5 Missing lines in directory section"},
        {"ends after directory", [](std::vector<std::string>& l) { l.resize(IndexOf(l, 'P', 1)); },
         1000, "6 File ended in directory section"},
        {"no terminate line", [](std::vector<std::string>& l) { l.pop_back(); }, 1000,
         "6 File ended in parameter section"},
        {"terminate replaced",
         [](std::vector<std::string>& l) { l.back() = SectionLine("", 'S', 9); }, 1000,
         "5 Missing terminate section"},
        {"wrong type",
         [](std::vector<std::string>& l) {
             // The directory gives DE 3 the type 116, so a record that begins with 110 contradicts
             // it and is discarded.
             l[IndexOf(l, 'P', 2)] = ParameterLine("110,1.5,2.5,3.5,0;", 3, 2);
         },
         1000,
         "5 First entry of parameter data for DE 3 is not the type.  Possibly incomplete.  "
         "Discarding."},
        {"parameter address",
         [](std::vector<std::string>& l) { l[IndexOf(l, 'D', 3)].replace(8, 8, "       9"); }, 1000,
         "4 Directory parameter line address is incorrect for DE 3"},
    };
    // Lines, model and logger are made anew for each case, so neither damage nor messages carry
    // over.
    for (const DamageCase& c : cases) {
        std::vector<std::string> lines = FixtureLines();
        c.damage(lines);
        CvIgesFile model;
        RecordingLogger log;
        EXPECT_EQ(ReadLines(lines, model, log), c.status) << c.name;
        if (c.message) {
            EXPECT_THAT(log.calls, Contains(c.message)) << c.name;
        }
        // Holds for refused files as well: whatever the status, the model must be in order.
        EXPECT_EQ(model.IsOkay(), 1000) << c.name;
    }
}

TEST_F(IgesReaderTest, MissingFileGives2001) {
    const ReadResult result = ReadPath("/nonexistent/none.igs");
    EXPECT_EQ(result.status, 2001);
}

TEST_F(IgesReaderTest, TruncatedDirectoryKeepsEveryCompletePair) {
    std::vector<std::string> lines = FixtureLines();
    // Cuts the file at the first P line, which takes away the parameter and terminate sections and
    // leaves all eight directory lines.
    lines.resize(IndexOf(lines, 'P', 1));
    ASSERT_EQ(ReadText(JoinedLines(lines)).status, 1000);
    EXPECT_THAT(DirectoryKeys(), ElementsAre(1, 3, 5, 7));
    EXPECT_THAT(ParameterKeys(), IsEmpty());
}

TEST_F(IgesReaderTest, MissingDirectoryLineDropsOnlyItsEntry) {
    std::vector<std::string> lines = FixtureLines();
    Erase(lines, 'D', 4);
    ASSERT_EQ(ReadText(JoinedLines(lines)).status, 1000);
    // The later entries keep their keys and do not move up, as pointers elsewhere in a file name
    // entries by these numbers.
    EXPECT_THAT(DirectoryKeys(), ElementsAre(1, 5, 7));
    // The record of the dropped entry names no entry and its first value is not 0.
    EXPECT_THAT(ParameterKeys(), ElementsAre(1, 5, 7));
}

TEST_F(IgesReaderTest, LastEntityIsKeptWhenTheFileEndsInsideIt) {
    std::vector<std::string> lines = FixtureLines();
    // Takes away the terminate line, so that no line follows the last record to show that it has
    // ended.
    lines.pop_back();
    ASSERT_EQ(ReadText(JoinedLines(lines)).status, 1000);
    EXPECT_THAT(ParameterKeys(), ElementsAre(1, 3, 5, 7));
}

TEST_F(IgesReaderTest, RecordWithMissingLinesIsDropped) {
    std::vector<std::string> lines = FixtureLines();
    // DE 1 announces three lines, numbered 1, 2 and 4 here.
    lines[IndexOf(lines, 'D', 2)].replace(24, 8, "       3");
    const std::size_t first = IndexOf(lines, 'P', 1);
    // The range stops before the last line, so the terminate line stays, and the insertion before
    // end() - 1 puts the new records just ahead of it.
    lines.erase(lines.begin() + static_cast<long>(first), lines.end() - 1);
    lines.insert(lines.end() - 1,
                 {ParameterLine("110,0.,0.,", 1, 1), ParameterLine("0.,10.,", 1, 2),
                  ParameterLine("5.25,-2.5D1;", 1, 4)});
    const ReadResult result = ReadText(JoinedLines(lines));
    ASSERT_EQ(result.status, 1000);
    EXPECT_THAT(result.messages, Contains("5 Missing lines in parameter data for DE 1"));
    // The gap comes before the announced last line, so a value could be missing in the middle; the
    // whole record goes, though the read still gives 1000.
    EXPECT_THAT(ParameterKeys(), IsEmpty());
}

TEST_F(IgesReaderTest, LinesAfterTheAnnouncedLastLineKeepTheRecord) {
    std::vector<std::string> lines = FixtureLines();
    const std::size_t first = IndexOf(lines, 'P', 1);
    lines.erase(lines.begin() + static_cast<long>(first), lines.end() - 1);
    lines.insert(lines.end() - 1,
                 {ParameterLine("110,0.,0.,0.,10.,5.25,", 1, 1), ParameterLine("-2.5D1;", 1, 3)});
    const ReadResult result = ReadText(JoinedLines(lines));
    ASSERT_EQ(result.status, 1000);
    EXPECT_THAT(result.messages, Contains("5 Missing lines in parameter data, DE unknown"));
    EXPECT_THAT(ParameterKeys(), ElementsAre(1));
    EXPECT_EQ(file.GetParameters(1).Size(), 7u);
}

TEST_F(IgesReaderTest, RecordsOfUnknownEntitiesAreKeptOnlyAsNullEntities) {
    std::vector<std::string> lines = FixtureLines();
    // The directory ends at DE 7, so none of these pointers names an entry. DE 9 is kept for its
    // first value 0; DE 11 fails with type 116, and -3 fails in spite of its 0.
    lines.insert(lines.end() - 1, {ParameterLine("0;", 9, 5), ParameterLine("116,1.,2.,3.;", 11, 6),
                                   ParameterLine("0;", -3, 7)});
    const ReadResult result = ReadText(JoinedLines(lines));
    ASSERT_EQ(result.status, 1000);
    EXPECT_THAT(ParameterKeys(), ElementsAre(1, 3, 5, 7, 9));
    EXPECT_THAT(result.messages, Contains(HasSubstr("for DE 11 is not the type")));
    EXPECT_THAT(result.messages, Contains(HasSubstr("for DE -3 is not the type")));
}

// A Hollerith count that does not end at a delimiter, running past its string or stopping short
// of it: the string ends at the next delimiter instead, every later parameter keeps its place,
// and one warning names the parameter. A right count keeps the delimiters inside its string.
TEST_F(IgesReaderTest, MiscountedGlobalStringsEndAtTheNextDelimiter) {
    struct Case {
        const char* fileField;
        const char* fileName;
        bool warned;
    };
    // The name has 8 characters. A count of 38 ends after the 3 of the field "32", with a 2 next;
    // a count of 6 ends after "test.i", with a g next. Neither is a delimiter, so the string is
    // cut at the next comma. A count of 9 fits "test,.igs" exactly, and its comma stays inside.
    const Case cases[] = {
        {"38Htest.igs", "test.igs", true},
        {"6Htest.igs", "test.igs", true},
        {"9Htest,.igs", "test,.igs", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileField);
        std::vector<std::string> lines = FixtureLines();
        // The text must fit the 72 columns that SectionLine pads to; it takes 70 with each of the
        // three fields.
        lines[IndexOf(lines, 'G', 1)] =
            SectionLine(std::string("1H,,1H;,4HTEST,") + c.fileField +
                            ",16HHand Test System,5H0.9.1,32,38,6,308,15,",
                        'G', 1);
        CvIgesFile model;
        RecordingLogger log;
        ASSERT_EQ(ReadLines(lines, model, log), 1000);
        const CvIgesGlobalSection& global = model.GetGlobalSection();
        EXPECT_EQ(Text(global.fileName), c.fileName);
        // This and the checks below look at fields after the file name: one swallowed or split
        // field would shift them all.
        EXPECT_EQ(Text(global.nativeSystemId), "Hand Test System");
        EXPECT_EQ(global.GetUnits(), CvMillimeters);
        EXPECT_EQ(Text(global.unitsName), "MM");
        EXPECT_EQ(global.minResolution, 0.001);
        EXPECT_EQ(global.versionFlag, 11);
        const std::string warning = "4 Hollerith count of global parameter 4 (file name) does not "
                                    "end at a delimiter; string read up to the next delimiter";
        // Counts rather than searches, so that a warning given twice fails too.
        EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), warning), c.warned ? 1 : 0);
    }
}

TEST_F(IgesReaderTest, GlobalDelimitersComeFromTheFirstTwoFields) {
    struct Case {
        const char* global;
        long status;
        const char* parameter;
        const char* record;
        const char* product;
    };
    // An empty field leaves its stored delimiter empty while the default still applies:
    // ",,4HTEST;" is split at the comma and ended by the semicolon. In "1H///4HTEST;" the first
    // slash is the string, the second ends its field and the third ends an empty record field. The
    // refused rows have a count other than 1, no H, a blank field, or no fitting delimiter after
    // the string, and must leave all three values empty.
    const Case cases[] = {
        {",,4HTEST;", 1000, "", "", "TEST"},
        {"1H//1H!/4HTEST!", 1000, "/", "!", "TEST"},
        {"1H///4HTEST;", 1000, "/", "", "TEST"},
        {"  1H,, 1H;,4HTEST;", 1000, ",", ";", "TEST"},
        {"1H, ,4HTEST;", 2020, "", "", ""},
        {"2H,,,;", 2020, "", "", ""},
        {"1X,,;", 2020, "", "", ""},
        {"        ", 2020, "", "", ""},
        {"1H,;", 2020, "", "", ""},
        {",X,;", 2020, "", "", ""},
    };
    for (const Case& c : cases) {
        // One line each of start, global and terminate make the file, so the status depends on the
        // global text alone.
        const std::vector<std::string> lines = {SectionLine("start", 'S', 1),
                                                SectionLine(c.global, 'G', 1),
                                                SectionLine("S      1G      1", 'T', 1)};
        CvIgesFile model;
        RecordingLogger log;
        EXPECT_EQ(ReadLines(lines, model, log), c.status) << c.global;
        const CvIgesGlobalSection& global = model.GetGlobalSection();
        EXPECT_EQ(Text(global.parameterDelimiter), c.parameter) << c.global;
        EXPECT_EQ(Text(global.recordDelimiter), c.record) << c.global;
        EXPECT_EQ(Text(global.senderProductId), c.product) << c.global;
    }
}

// The values of a parsed text, each shown with its kind: i, r, s"..." or _ for empty.
std::vector<std::string> Parsed(const char* text, char parameter = ',', char record = ';',
                                long expected = 1000) {
    // The status check does not stop the test, so the values are listed even when it fails.
    CvFreeFormattedData values;
    EXPECT_EQ(ParseIgesFFDString(CvStdString(text), parameter, record, values), expected) << text;
    std::vector<std::string> shown;
    for (unsigned i = 0; i < values.Size(); ++i) {
        switch (values.GetTag(i)) {
        case CvFFDInteger:
            shown.push_back("i" + std::to_string(values.GetInteger(i)));
            break;
        case CvFFDReal: {
            std::ostringstream real;
            // The stream writes six significant digits by default, so 1. shows as r1 and 2.5D-1 as
            // r0.25, and reals are compared at that precision.
            real << "r" << values.GetReal(i);
            shown.push_back(real.str());
            break;
        }
        case CvFFDString:
            shown.push_back("s\"" + std::string(values.GetString(i)) + "\"");
            break;
        default:
            shown.push_back("_");
        }
    }
    return shown;
}

TEST(IgesFreeFormattedParserTest, ParsesEveryKindOfValue) {
    // The comma inside the counted string does not end it, and the comma before the semicolon
    // opens one more, empty value.
    EXPECT_THAT(Parsed("110,1.,2.5D-1,0.,3HA,B,;"),
                ElementsAre("i110", "r1", "r0.25", "r0", "s\"A,B\"", "_"));
    // Blanks inside a number are passed over, so "4. 5 E2" is 4.5E2 = 450, but a blank right after
    // the E leaves the exponent out: "1.5E 3" is 1.5.
    EXPECT_THAT(Parsed("1 2 3, 4. 5 E2,1.5E 3;"), ElementsAre("i123", "r450", "r1.5"));
    EXPECT_THAT(Parsed("-7,+8,.5,-.5e1,1.5d+2;"), ElementsAre("i-7", "i8", "r0.5", "r-5", "r150"));
    EXPECT_THAT(Parsed("        "), ElementsAre("_"));
    EXPECT_THAT(Parsed("1,2"), ElementsAre("i1", "i2"));
    EXPECT_THAT(Parsed("1,"), ElementsAre("i1", "_"));
    // The record delimiter ends the parse, and what follows it is not read.
    EXPECT_THAT(Parsed("1;2,3"), ElementsAre("i1"));
    EXPECT_THAT(Parsed(""), ElementsAre("_"));
    // A count that runs past the end of the text takes what is there, even one too large for an
    // int, as in the case with eleven nines. A negative count gives an empty string, and the parse
    // goes on at the next delimiter.
    EXPECT_THAT(Parsed("4HAB"), ElementsAre("s\"AB\""));
    EXPECT_THAT(Parsed("2HAB  ,3"), ElementsAre("s\"AB\"", "i3"));
    EXPECT_THAT(Parsed("0H,1"), ElementsAre("s\"\"", "i1"));
    EXPECT_THAT(Parsed("-2HAB,1"), ElementsAre("s\"\"", "i1"));
    EXPECT_THAT(Parsed("99999999999HAB"), ElementsAre("s\"AB\""));
    // An integer or a real out of range becomes an empty value but keeps its place in the list,
    // and the status stays 1000.
    EXPECT_THAT(Parsed("99999999999,1.E999;"), ElementsAre("_", "_"));
    EXPECT_THAT(Parsed("1/2;3", '/', ';'), ElementsAre("i1", "i2"));
    // When both delimiters are the same character it separates values and does not end the record.
    EXPECT_THAT(Parsed("1,2,3", ',', ','), ElementsAre("i1", "i2", "i3"));
    // With a blank as the delimiter blanks are no longer passed over, so two in a row enclose an
    // empty value.
    EXPECT_THAT(Parsed("1 2  3;", ' ', ';'), ElementsAre("i1", "i2", "_", "i3"));
}

// A number that ends at a delimiter is taken whole; one that runs to the end of the text goes
// through the character walk. Both read it alike.
TEST(IgesFreeFormattedParserTest, NumbersEndingAtADelimiterReadAsTheCharacterWalkReadsThem) {
    // The list holds malformed numbers as well, for the test asks only that both ways agree, not
    // what the value is. The literals with bytes past 127 are split in two where a digit follows,
    // since a hex escape would take that digit as its own.
    const char* const numbers[] = {
        "12",
        "-7",
        "+",
        "-",
        ".",
        "+.",
        "1.",
        ".5",
        "-.5",
        "1.5",
        "1.5E3",
        "1.5e-3",
        "2D+10",
        "7d2",
        "1E",
        "-.5d-2",
        "1.E5",
        "+E5",
        "0",
        "2147483647",
        "2147483648",
        "-2147483648",
        "99999999999",
        "1.0E400",
        "1.5E3.2",
        "1.5-3",
        "12345678901234567890123456789012345678901234567890123456789012.5",
        "123456789012345678901234567890123456789012345678901234567890123.5E1",
        // Runs of digits read eight at a time, broken by characters next to the digits in the
        // code table, or by bytes past 127, at either side of an eight-digit boundary.
        "12345678:5",
        "1234567/89",
        "123456789012345:67",
        "1234567890123456/7",
        "1234567\xFA"
        "8",
        "12345678\xFF"
        "9012345678",
        "0.33333333333333331D+02",
        "-1234567890123456.7890123456789012D-15",
    };
    for (const char* number : numbers) {
        // The appended ",1;" makes the number end at a delimiter and adds one value, which the
        // other list gets by hand: "12" alone gives i12, and with i1 added it must equal what
        // "12,1;" gives.
        const std::string ended = std::string(number) + ",1;";
        std::vector<std::string> walked = Parsed(number);
        walked.push_back("i1");
        EXPECT_EQ(Parsed(ended.c_str()), walked) << number;
    }
}

// Writes model to text; the writer's status goes to status.
std::string WriteToText(CvIgesFile& model, long& status) {
    // The status goes out through the reference because the return value is the text, which is
    // returned whatever the status.
    std::ostringstream out;
    CvNullLogger log;
    CvIgesFileWriter writer(model, out, log);
    status = writer.Write();
    return out.str();
}

// An empty delimiter counts as the default, since that is how the reader stores a field left
// empty.
bool HasDefaultDelimiters(const CvIgesGlobalSection& global) {
    const auto agrees = [](const CvStdString& text, const char* delimiter) {
        return text.IsOkay() == 1000 && (text.length() == 0 || text == delimiter);
    };
    return agrees(global.parameterDelimiter, ",") && agrees(global.recordDelimiter, ";");
}

// Seeded random damage of the fixture: every read ends with a status and a sound model, and
// what was read writes back as a file that reads back to the same text.
TEST_F(IgesReaderTest, RandomlyDamagedFilesReadSoundlyAndWriteBackIdentical) {
    const std::vector<std::string> original = FixtureLines();
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end.
    const std::string alphabet(" 0123456789,;.-+HDEPSGTCe/\t\r\0\xff", 30);
    // The fixed seed makes a failing round repeatable. The standard fixes this generator's
    // sequence, and the remainders are taken by hand because the library's distributions may
    // differ between platforms.
    std::mt19937 random(20261213);
    unsigned rewritten = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> lines = original;
        const int edits = 1 + static_cast<int>(random() % 6);
        // An earlier edit may have removed every line, and a remainder by zero is undefined, so
        // the loop stops when none is left. The same holds for the empty line below.
        for (int e = 0; e < edits && !lines.empty(); ++e) {
            const std::size_t at = random() % lines.size();
            switch (random() % 5) {
            case 0: {
                std::string& line = lines[at];
                if (!line.empty())
                    line[random() % line.size()] = alphabet[random() % alphabet.size()];
                break;
            }
            case 1:
                lines.erase(lines.begin() + static_cast<long>(at));
                break;
            case 2:
                // Repeats a line of the same vector at another place; insert must cope with a
                // reference into its own vector, so no copy is needed first.
                lines.insert(lines.begin() + static_cast<long>(at), lines[random() % lines.size()]);
                break;
            case 3:
                // Gives 0 to 89 characters, so lines come out too short, too long or, now and
                // then, at the right 80, with x as filler.
                lines[at].resize(random() % 90, 'x');
                break;
            default:
                // Cuts the file at this line; at = 0 leaves it empty.
                lines.resize(at);
                break;
            }
        }
        CvIgesFile model;
        RecordingLogger log;
        const long status = ReadLines(lines, model, log);
        // The statuses other than 1000 are those the table of damaged files expects. Any other one
        // is a failure.
        EXPECT_TRUE(status == 1000 || status == 2002 || status == 2003 || status == 2020)
            << "round " << round << " status " << status;
        ASSERT_EQ(model.IsOkay(), 1000) << round;
        // Only a completed read with the default delimiters goes on to be written back.
        if (status != 1000 || !HasDefaultDelimiters(model.GetGlobalSection()))
            continue;

        ASSERT_EQ(model.RemoveStragglers(), 1000) << round;
        long written = 0;
        const std::string first = WriteToText(model, written);
        // Records under even numbers have no entry to point at them.
        ASSERT_TRUE(written == 1000 || written == 1001) << round;
        if (written != 1000)
            continue;
        // The comparison is between two written texts and not with the damaged lines, which the
        // first writing need not reproduce. Read, write, read and write must settle at the first
        // text.
        CvIgesFile back;
        RecordingLogger backLog;
        ASSERT_EQ(ReadLines(TextLines(first), back, backLog), 1000) << round;
        EXPECT_EQ(backLog.calls.back(), "0 File completely read") << round;
        EXPECT_EQ(WriteToText(back, written), first) << round;
        ++rewritten;
    }
    // Rounds that were skipped do not count, so this keeps the test from passing with hardly any
    // file written back: more than 100 of the 400 must go the whole way.
    EXPECT_GT(rewritten, 100u);
}

} // namespace
