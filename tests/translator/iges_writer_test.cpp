/*
 * Checks CvIgesFileWriter, which turns a CvIgesFile model into 80-column IGES text with start,
 * global, directory, parameter and terminate sections. The models are mostly filled through
 * CvIgesWritingAid, written to a string and compared column by column, or read back with
 * CvIgesFileReader and compared value by value. Other tests look at the limits: models that do not
 * fit the columns, outputs that cannot be written and allocations that fail. Status 1000 means
 * success throughout.
 */
#include "cv_temp_file.h"
#include "cv_test.h"
#include "cv_text_lines.h"
#include "fixture_files.h"
#include "recording_logger.h"

#include "CvIgesFile.h"
#include "CvIgesReader.h"
#include "CvIgesWriter.h"
#include "CvIgesWritingAid.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using sx::test::AllocationFailure;
using sx::test::ForEachAllocationFailure;
using sx::test::RecordingLogger;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The lines of one section: letter in column 73.
std::vector<std::string> Section(const std::vector<std::string>& lines, char letter) {
    std::vector<std::string> section;
    for (const std::string& line : lines) {
        // Index 72 is column 73. The size is tested first, so that a shorter line is skipped and
        // not read past its end.
        if (line.size() > 72 && line[72] == letter)
            section.push_back(line);
    }
    return section;
}

class IgesWriterTest : public CvTest {
protected:
    // Writes model to a string; the status goes to status.
    std::string WriteToText(CvIgesFile& model, long& status) {
        std::ostringstream out;
        CvIgesFileWriter writer(model, out, logger);
        // The text is returned whatever the status is, so a test can also look at what was written
        // before a failure.
        status = writer.Write();
        return out.str();
    }

    // Reads text written as a scratch file into model; the reader's status.
    long ReadFromText(const std::string& text, CvIgesFile& model) {
        const std::string path = CvWriteTempFile("written.igs", text);
        const CvStdString name(path.c_str());
        // A log of its own keeps the writer's messages out, so the last entry is the one this read
        // made.
        RecordingLogger log;
        CvIgesFileReader reader(model, name, log, nullptr);
        const long status = reader.Read();
        EXPECT_THAT(log.calls.back(), "0 File completely read");
        return status;
    }

    // Adds an entity through the writing aid with the given values after its type.
    void AddEntity(CvIgesFile& model, unsigned& next, int type, void (*values)(CvIgesWritingAid&)) {
        // The caller hands the same next variable to each call for one model, starting at 1, so
        // that a second entity follows the first. Since values is a plain function pointer, the
        // lambdas given for it cannot capture anything. A failed ASSERT inside one leaves just
        // that lambda, and the test goes on.
        CvIgesWritingAid aid(model, CvIgesDirectoryEntry(), type, 0, 0, 0, next);
        ASSERT_EQ(aid.AddInteger(type), 1000);
        values(aid);
        unsigned de = 0;
        ASSERT_EQ(aid.WriteData(de), 1000);
    }

    RecordingLogger logger;
};

TEST_F(IgesWriterTest, WritesEverySectionWithItsNumbersAndCounts) {
    CvIgesFile model;
    ASSERT_EQ(model.AddStartLine(CvStdString("One start line.")), 1000);
    ASSERT_EQ(model.GetGlobalSection().SetDefaults(), 1000);
    unsigned next = 1;
    AddEntity(model, next, 116, [](CvIgesWritingAid& a) { ASSERT_EQ(a.AddReal(1.0), 1000); });
    AddEntity(model, next, 116, [](CvIgesWritingAid& a) { ASSERT_EQ(a.AddReal(2.0), 1000); });
    long status = 0;
    const std::vector<std::string> lines = TextLines(WriteToText(model, status));
    ASSERT_EQ(status, 1000);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 80u) << line;

    const std::vector<std::string> start = Section(lines, 'S');
    ASSERT_EQ(start.size(), 1u);
    // The text has 15 characters, and 57 blanks fill it up to column 72. The letter and a
    // seven-column number complete the 80.
    EXPECT_EQ(start[0], "One start line." + std::string(57, ' ') + "S      1");
    // The length of the global section depends on the default values, so it is counted here and
    // used again for the terminate line.
    const unsigned globalCount = static_cast<unsigned>(Section(lines, 'G').size());
    EXPECT_GE(globalCount, 2u);
    const std::vector<std::string> directory = Section(lines, 'D');
    ASSERT_EQ(directory.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(directory[i].substr(73), "      " + std::to_string(i + 1));
    EXPECT_EQ(directory[2].substr(0, 16), "     116       2");
    // The fourth field of an entity's second line is the number of its parameter lines.
    EXPECT_EQ(directory[3].substr(24, 8), "       1");
    const std::vector<std::string> parameters = Section(lines, 'P');
    ASSERT_EQ(parameters.size(), 2u);
    // The data takes columns 1 to 64, so 7 characters are followed by 57 blanks. The next eight
    // columns point back to the entity's directory number, which is 1 here and 3 for the second
    // point.
    EXPECT_EQ(parameters[0], "116,1.;" + std::string(57, ' ') + "       1P      1");
    EXPECT_EQ(parameters[1], "116,2.;" + std::string(57, ' ') + "       3P      2");
    // Four counts of eight columns each make 32, and 40 blanks reach column 72. The expected text
    // is right for a global count of one digit.
    const std::string counts =
        "S      1G      " + std::to_string(globalCount) + "D      4P      2" + std::string(40, ' ');
    EXPECT_EQ(lines.back(), counts + "T      1");
}

TEST_F(IgesWriterTest, ParameterLinesBreakBetweenValuesAndFillSplitStrings) {
    CvIgesFile model;
    unsigned next = 1;
    AddEntity(model, next, 126, [](CvIgesWritingAid& a) {
        // Written out in full, 123456.0625 and its comma take 12 characters, so the leading "126,"
        // and five such values end exactly at column 64. The fractions are exact in binary, which
        // allows the exact comparison after reading.
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(a.AddReal(123456.0625 + i), 1000);
        ASSERT_EQ(a.AddReal(1.5e20), 1000);
        ASSERT_EQ(a.AddReal(0.00001), 1000);
        ASSERT_EQ(a.AddString(CvStdString("")), 1000);
        ASSERT_EQ(a.AddString(CvStdString(std::string(150, 'x').c_str())), 1000);
    });
    long status = 0;
    const std::string text = WriteToText(model, status);
    ASSERT_EQ(status, 1000);
    const std::vector<std::string> parameters = Section(TextLines(text), 'P');
    std::string joined;
    for (const std::string& line : parameters) {
        const std::string data = line.substr(0, 64);
        const std::size_t end = data.find_last_not_of(' ');
        const char last = data[end];
        // A line may end after a delimiter, or in its last data column when the long string goes
        // on in the next line. A number cut in two would fail here.
        EXPECT_TRUE(last == ',' || last == ';' || (last == 'x' && end == 63)) << line;
        // Dropping the trailing blanks undoes the padding and gives the record as one text. This
        // works because no value here ends in a blank.
        joined += data.substr(0, end + 1);
    }
    // Exponents are written with D and the mantissa keeps its decimal point. The empty string
    // leaves nothing between two commas, and the long one carries its length as 150H.
    EXPECT_THAT(joined, HasSubstr(",1.5D+20,1.D-5,,150Hxxx"));
    EXPECT_THAT(text, HasSubstr(std::string(64 - 5, 'x') + "       1P"));

    CvIgesFile back;
    ASSERT_EQ(ReadFromText(text, back), 1000);
    // Every value comes back; the empty string comes back as the empty field it was written as.
    const CvFreeFormattedData& values = back.GetParameters(1);
    // The type is value 0, so the count is 1 + 20 + 2 + 2 = 25, and index 20 holds the last real
    // of the loop.
    ASSERT_EQ(values.Size(), 25u);
    EXPECT_EQ(values.GetReal(20), 123456.0625 + 19);
    EXPECT_EQ(values.GetReal(21), 1.5e20);
    EXPECT_EQ(values.GetTag(23), CvFFDDefault);
    EXPECT_EQ(std::string(values.GetString(24)), std::string(150, 'x'));
}

// Reads a sample part, writes it, reads that text and writes it again. The two written texts are
// compared, not the sample itself, so its line layout need not match the writer's.
TEST_F(IgesWriterTest, WrittenFileReadsBackIdentical) {
    CvIgesFile original;
    {
        RecordingLogger log;
        const CvStdString name(kSmallPartIges.c_str());
        CvIgesFileReader reader(original, name, log, nullptr);
        ASSERT_EQ(reader.Read(), 1000);
    }
    long status = 0;
    const std::string first = WriteToText(original, status);
    ASSERT_EQ(status, 1000);

    CvIgesFile back;
    ASSERT_EQ(ReadFromText(first, back), 1000);
    ASSERT_EQ(back.GetStartLines().IsOkay(), 1000);
    ASSERT_EQ(back.GetStartLines().size(), original.GetStartLines().size());
    for (unsigned i = 0; i < back.GetStartLines().size(); ++i)
        EXPECT_TRUE(back.GetStartLines()[i] == original.GetStartLines()[i]);
    EXPECT_TRUE(back.GetGlobalSection() == original.GetGlobalSection());
    ASSERT_EQ(back.CountDirectoryEntities(), original.CountDirectoryEntities());
    for (auto* pair = original.BeginDirectory(); pair != original.EndDirectory(); ++pair) {
        // Presence is asserted before the entry is used. With equal counts, finding each original
        // number also means that there are no extra entries.
        ASSERT_TRUE(back.DataPresent(pair->first));
        EXPECT_TRUE(back.GetDirectory(pair->first) == *pair->second) << pair->first;
        EXPECT_TRUE(back.GetParameters(pair->first) == original.GetParameters(pair->first));
    }
    const std::string second = WriteToText(back, status);
    ASSERT_EQ(status, 1000);
    EXPECT_EQ(second, first);
}

TEST_F(IgesWriterTest, OtherDelimitersAreWrittenAndReadBack) {
    CvIgesFile model;
    ASSERT_EQ(model.GetGlobalSection().SetDefaults(), 1000);
    unsigned next = 1;
    AddEntity(model, next, 406, [](CvIgesWritingAid& a) {
        // The string contains both the new and the usual delimiters. Its length prefix 8H makes
        // the reader take eight characters as they are, so none of them ends the value.
        ASSERT_EQ(a.AddString(CvStdString("A/B!C,D;")), 1000);
        ASSERT_EQ(a.AddInteger(-4), 1000);
    });
    std::ostringstream out;
    CvIgesFileWriter writer(model, out, logger);
    // The delimiters are set before Write, and the call stores them in the model's global section,
    // where the next two lines look for them.
    ASSERT_EQ(writer.SetTerminators('/', '!'), 1000);
    EXPECT_EQ(std::string(model.GetGlobalSection().parameterDelimiter.c_str()), "/");
    EXPECT_EQ(std::string(model.GetGlobalSection().recordDelimiter.c_str()), "!");
    ASSERT_EQ(writer.Write(), 1000);
    EXPECT_THAT(out.str(), HasSubstr("406/8HA/B!C,D;/-4!"));
    // Without start lines the global section comes first. It opens with the two delimiters as
    // strings of length one, each followed by the new parameter delimiter.
    EXPECT_EQ(out.str().substr(0, 8), "1H//1H!/");

    CvIgesFile back;
    ASSERT_EQ(ReadFromText(out.str(), back), 1000);
    EXPECT_TRUE(back.GetParameters(1) == model.GetParameters(1));
    EXPECT_TRUE(back.GetGlobalSection() == model.GetGlobalSection());
}

TEST_F(IgesWriterTest, ModelsTheLayoutCannotHoldAreRefused) {
    struct Case {
        const char* name;
        void (*build)(CvIgesFile&);
        long status;
    };
    const Case cases[] = {
        {"record without entry",
         [](CvIgesFile& m) {
             // Parameter data is set for number 1, but no directory entry is.
             CvFreeFormattedData record;
             ASSERT_EQ(record.AddInteger(116), 1000);
             ASSERT_EQ(m.SetParameterData(1, record), 1000);
         },
         1001},
        {"start line too long",
         [](CvIgesFile& m) {
             // A start line has 72 columns for its text, so 73 characters are one too many.
             ASSERT_EQ(m.AddStartLine(CvStdString(std::string(73, 's').c_str())), 1000);
         },
         1001},
        {"field too wide",
         [](CvIgesFile& m) {
             CvIgesDirectoryEntry entry;
             // Nine digits do not fit the eight columns of a directory field.
             entry.level = 123456789;
             ASSERT_EQ(m.SetDirectoryData(1, entry), 1000);
         },
         1001},
        {"DE number too wide",
         [](CvIgesFile& m) {
             // 9999999 still fills the seven number columns, but the second line of the entry
             // would be 10000000, with eight digits.
             ASSERT_EQ(m.SetDirectoryData(9999999, CvIgesDirectoryEntry()), 1000);
         },
         1001},
        {"global delimiter differs",
         [](CvIgesFile& m) { m.GetGlobalSection().recordDelimiter = "!!"; }, 1005},
    };
    for (const Case& c : cases) {
        CvIgesFile model;
        c.build(model);
        long status = 0;
        WriteToText(model, status);
        EXPECT_EQ(status, c.status) << c.name;
    }
}

// Directory cards go to the stream many entries at a time: every entry before one that cannot be
// written still is, numbered in order, across the boundaries of those writes.
TEST_F(IgesWriterTest, DirectoryEntriesBeforeARefusedOneAreWritten) {
    // With 0 the very first entry is refused and no directory card appears. 64 and 129 lie inside
    // the model, and 200 is past its last index, so nothing is refused.
    for (const unsigned refused : {0u, 64u, 129u, 200u}) {
        SCOPED_TRACE(refused);
        CvIgesFile model;
        for (unsigned i = 0; i < 200; ++i) {
            CvIgesDirectoryEntry entry;
            entry.entityType = 116;
            // The level doubles as the entry's index, which lets the check at the end tell which
            // entry was written last.
            entry.level = i == refused ? 123456789 : static_cast<int>(i);
            ASSERT_EQ(model.SetDirectoryData(2 * i + 1, entry), 1000);
        }
        long status = 0;
        const std::vector<std::string> lines = Section(TextLines(WriteToText(model, status)), 'D');
        EXPECT_EQ(status, refused < 200 ? 1001 : 1000);
        // An entry takes two lines, so a refusal at 64 leaves 128 lines and the refused entry
        // leaves none.
        ASSERT_EQ(lines.size(), 2 * std::min(refused, 200u));
        for (unsigned i = 0; i < lines.size(); ++i) {
            const std::string number = std::to_string(i + 1);
            EXPECT_EQ(lines[i].substr(72), "D" + std::string(7 - number.size(), ' ') + number);
        }
        // With no lines there is no last entry, and refused - 1 would wrap around, as it is
        // unsigned.
        if (!lines.empty()) {
            const std::string level = std::to_string(refused - 1);
            // The last but one line is the first card of the last entry, with the level in columns
            // 33 to 40. For a refusal at 64 it is 63.
            EXPECT_EQ(lines[lines.size() - 2].substr(32, 8),
                      std::string(8 - level.size(), ' ') + level);
        }
    }
}

TEST_F(IgesWriterTest, OutputFailuresGive2004) {
    CvIgesFile model;
    ASSERT_EQ(model.AddStartLine(CvStdString("start")), 1000);
    {
        CvIgesFileWriter writer(model, logger);
        // This writer was given neither a stream nor a file.
        EXPECT_EQ(writer.Write(), 2004);
    }
    {
        CvIgesFileWriter writer(model, logger);
        // A name that cannot be opened leaves the writer without output, so another SetFile may
        // follow. Once a file is set, a further one is refused with 1005.
        EXPECT_EQ(writer.SetFile(CvStdString("/nonexistent/folder/out.igs")), 2004);
        const std::string path = CvTempPath("owned.igs");
        ASSERT_EQ(writer.SetFile(CvStdString(path.c_str())), 1000);
        EXPECT_EQ(writer.SetFile(CvStdString(path.c_str())), 1005);
        ASSERT_EQ(writer.Write(), 1000);
    }
    // The block above has ended the writer's life, so the file is read after the writer has let go
    // of it.
    EXPECT_EQ(Section(TextLines(CvReadWholeFile(CvTempPath("owned.igs"))), 'S').size(), 1u);
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    CvIgesFileWriter writer(model, broken, logger);
    EXPECT_EQ(writer.Write(), 2004);
}

// The model is built before the failures begin, so they hit the writing alone. Stream and writer
// are made anew in each run, and nothing from a failed run carries over.
TEST_F(IgesWriterTest, EveryAllocationFailureEndsWithAFailureStatus) {
    CvIgesFile model;
    ASSERT_EQ(model.AddStartLine(CvStdString("start")), 1000);
    ASSERT_EQ(model.GetGlobalSection().SetDefaults(), 1000);
    unsigned next = 1;
    AddEntity(model, next, 110, [](CvIgesWritingAid& a) {
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(a.AddReal(i * 2.5), 1000);
        ASSERT_EQ(a.AddString(CvStdString("name")), 1000);
    });
    const unsigned failures = ForEachAllocationFailure([&](unsigned n) {
        std::ostringstream out;
        CvIgesFileWriter writer(model, out, logger);
        const long status = writer.Write();
        // A run in which no failure fired had fewer allocations than the number asked for, so it
        // has to succeed.
        if (AllocationFailure::Fired())
            EXPECT_EQ(status, 1002) << n;
        else
            EXPECT_EQ(status, 1000);
    });
    // The lower bound keeps the test from passing when hardly any failure was injected.
    EXPECT_GT(failures, 5u);
}

} // namespace
