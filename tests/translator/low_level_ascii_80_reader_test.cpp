/*
 * Checks how a reader cuts a file into lines of at most 80 characters, whatever characters end the
 * lines. Most tests write bytes to a temporary file, read them back through ReadAllLines and
 * compare the result with the pieces they were built from. A read answers 1000 on success, and the
 * end of the file shows only after the read that runs into it, so a loop has to ask EndOfFile
 * after a read as well as before. The other tests cover the count of bytes left, files that are
 * missing or empty, a failing allocation and the check of the number in a card's last columns.
 */
#include "cv_temp_file.h"
#include "cv_test.h"
#include "cv_text_lines.h"
#include "fixture_files.h"

#include "CvLowLevelAscii80Reader.h"
#include "CvStdString.h"

#include <gmock/gmock.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using sx::test::AllocationFailure;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// Every line of the file up to its end; a read status other than 1000 ends the list with
// "<status N>".
std::vector<std::string> ReadAllLines(const std::string& path) {
    // The constructor gives no status. With a missing file EndOfFile holds at once, so the loop is
    // skipped and the list stays empty.
    CvLowLevelAscii80Reader reader{CvStdString(path.c_str())};
    std::vector<std::string> lines;
    while (!reader.EndOfFile()) {
        CvStdString line;
        const long status = reader.ReadLine(line);
        if (status != 1000) {
            lines.push_back("<status " + std::to_string(status) + ">");
            break;
        }
        // The read that runs into the end still answers 1000, with an empty line. It is not a line
        // of the file, and without this test each list would end in an extra "".
        if (reader.EndOfFile()) {
            EXPECT_EQ(CvText(line), "");
            break;
        }
        lines.push_back(CvText(line));
    }
    return lines;
}

using LowLevelAscii80ReaderTest = CvTest;

TEST_F(LowLevelAscii80ReaderTest, LfAndCrLfCardFilesReadAsTheSameCards) {
    const std::vector<std::string> lf = ReadAllLines(FixtureFile("cards_lf.igs"));
    const std::vector<std::string> crlf = ReadAllLines(FixtureFile("cards_crlf.igs"));
    ASSERT_EQ(lf.size(), 7u);
    // With the two lists equal, the checks below need to look at only one of them.
    EXPECT_EQ(crlf, lf);
    std::string sections;
    for (const std::string& line : lf) {
        EXPECT_EQ(line.size(), 80u) << line;
        // Columns count from zero and the last is exclusive: 73 to 80 is the seven characters
        // after the section letter at index 72.
        EXPECT_TRUE(CvLowLevelAscii80Reader::HasProperLineNumber(CvStdString(line.c_str()), 73, 80))
            << line;
        sections += line[72];
    }
    EXPECT_EQ(sections, "SGGDDPT");
    EXPECT_EQ(lf[0].substr(0, 36), "Card-image reader fixture: one line.");
    // The last card carries the count of the cards before it by section: S 1, G 2, D 2 and P 1, as
    // in the string of letters above.
    EXPECT_EQ(lf[6].substr(0, 32), "S      1G      2D      2P      1");
}

TEST_F(LowLevelAscii80ReaderTest, EveryLineEndConventionGivesTheSameLines) {
    const std::string card1(80, 'a');
    const std::string card2 = std::string(72, 'b') + "G      1";
    const std::string shortLine = "short";
    // The short line in the middle must come back as it is, not padded to 80 columns.
    const std::vector<std::string> lines = {card1, shortLine, card2};
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A run of line-end characters makes one break, so empty lines vanish and the doubled and
    // blank-line cases give the same three lines. The last case changes from CR LF to LF midway,
    // so the reader may not hold on to the first convention it meets.
    const Case cases[] = {
        {"lf", JoinedLines(lines, "\n")},
        {"crlf", JoinedLines(lines, "\r\n")},
        {"cr", JoinedLines(lines, "\r")},
        {"doubled lf", JoinedLines(lines, "\n\n")},
        {"lf, last line without a line end", card1 + "\n" + shortLine + "\n" + card2},
        {"crlf, last line without a line end", card1 + "\r\n" + shortLine + "\r\n" + card2},
        {"blank lines between", "\n" + card1 + "\n\n\n" + shortLine + "\r\n\r\n" + card2 + "\n\n"},
        {"crlf first, lf after", card1 + "\r\n" + shortLine + "\n" + card2 + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAllLines(CvWriteTempFile("cards.igs", c.bytes)), lines);
    }
}

TEST_F(LowLevelAscii80ReaderTest, LongerLinesAreCutAtEightyColumns) {
    const std::string card(80, 'c');
    struct Case {
        const char* name;
        std::string bytes;
    };
    // What lies beyond column 80 is dropped up to the line end and does not come back as a line of
    // its own. The case of 81 characters is the smallest that is cut.
    const Case cases[] = {
        {"lf", card + "XYZWV\nnext\n"},
        {"crlf", card + "XYZWV\r\nnext\r\n"},
        {"81 characters", card + "X\nnext\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(ReadAllLines(CvWriteTempFile("long.igs", c.bytes)), ElementsAre(card, "next"));
    }
    // The last line of a file, without a line end, is cut too.
    EXPECT_THAT(ReadAllLines(CvWriteTempFile("long.igs", "next\n" + card + "XYZ")),
                ElementsAre("next", card));
}

// Any mix of line ends, blank lines and long lines reads as the non-empty pieces between line-end
// characters, each cut to 80 columns.
TEST_F(LowLevelAscii80ReaderTest, RandomLineStructureReadsAsItsNonEmptyPieces) {
    // The fixed seed repeats the same texts on each run, so a failing round can be run again.
    std::mt19937 random(16);
    // The first three characters are line ends, with LF twice as likely as CR; the other four, a
    // blank among them, fill the pieces.
    const std::string alphabet = "\r\n\n ab7";
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::string bytes;
        const int pieces = static_cast<int>(random() % 12);
        for (int i = 0; i < pieces; ++i) {
            // About a third of the pieces are 75 to 84 characters long, on both sides of the
            // 80-column limit. The others have 0 to 4, where 0 leaves line ends side by side. Each
            // piece is followed by a line end, so a non-empty text without any, which is read by
            // another rule, does not arise.
            bytes += std::string(random() % 3 == 0 ? 75 + random() % 10 : random() % 5,
                                 alphabet[3 + random() % 4]);
            bytes += alphabet[random() % 3];
        }
        std::vector<std::string> expected;
        std::string piece;
        for (char c : bytes + "\n") {
            if (c != '\r' && c != '\n') {
                piece += c;
                continue;
            }
            // A piece of blanks alone is still a line; only a piece without characters is dropped.
            if (!piece.empty())
                expected.push_back(piece.substr(0, 80));
            piece.clear();
        }
        EXPECT_EQ(ReadAllLines(CvWriteTempFile("random.igs", bytes)), expected);
    }
}

// Lines are read from a buffer of the file that is refilled as it runs out: lines that straddle
// its end read as whole as the others, in both forms of ReadLine and with every line-end
// convention.
TEST_F(LowLevelAscii80ReaderTest, LinesAcrossReadBufferRefillsReadWhole) {
    std::mt19937 random(32);
    std::vector<std::string> lines;
    std::vector<std::string> expected;
    // The 4000 lines come to about 200,000 characters. With its number a line has 2 to 94
    // characters, so some are cut, and the changing lengths put the breaks at ever different
    // places.
    for (int i = 0; i < 4000; ++i) {
        std::string line(1 + random() % 90, static_cast<char>('a' + i % 26));
        line += std::to_string(i);
        expected.push_back(line.substr(0, 80));
        lines.push_back(std::move(line));
    }
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(lineEnd == std::string("\n")   ? "lf"
                     : lineEnd == std::string("\r") ? "cr"
                                                    : "crlf");
        const std::string path = CvWriteTempFile("buffers.igs", JoinedLines(lines, lineEnd));
        EXPECT_EQ(ReadAllLines(path), expected);
        CvLowLevelAscii80Reader reader{CvStdString(path.c_str())};
        std::vector<std::string> viewed;
        const char* data = nullptr;
        unsigned length = 0;
        // The read comes first in the condition, so the one that only finds the end is not added.
        // This form gives a pointer and a length, and the characters are copied before the next
        // read.
        while (reader.ReadLine(data, length) == 1000 && !reader.EndOfFile())
            viewed.emplace_back(data, length);
        EXPECT_EQ(viewed, expected);
    }
}

TEST_F(LowLevelAscii80ReaderTest, FileWithoutLineEndsIsReadRecordByRecord) {
    std::vector<std::string> records;
    std::string bytes;
    // Thirteen records of 80 characters and a tail of 4 make 1044 bytes. With no line end
    // anywhere, each 80 characters are a line and nothing is dropped, unlike the excess of a long
    // line.
    for (char c = 'A'; c < 'A' + 13; ++c) {
        records.push_back(std::string(79, c) + "1");
        bytes += records.back();
    }
    // A short last record is returned as it is.
    records.push_back("tail");
    bytes += "tail";
    EXPECT_EQ(ReadAllLines(CvWriteTempFile("unbroken.igs", bytes)), records);
}

// After each line, the bytes left are those of the lines not read yet, with their line ends,
// also across refills of the read buffer and in a file without line ends.
TEST_F(LowLevelAscii80ReaderTest, RemainingBytesAreThoseAfterTheLinesRead) {
    const std::vector<std::string> lines(2000, std::string(72, 'p') + "P      1");
    for (const char* lineEnd : {"\n", "\r\n", ""}) {
        SCOPED_TRACE(std::string("line end of ") + std::to_string(std::strlen(lineEnd)));
        const std::string bytes = JoinedLines(lines, lineEnd);
        const std::string path = CvWriteTempFile("remaining.igs", bytes);
        CvLowLevelAscii80Reader reader{CvStdString(path.c_str())};
        // Before the first read the whole file is left.
        EXPECT_EQ(reader.RemainingBytes(), bytes.size());
        // With an empty line end this is 80, the record length of an unbroken file.
        const std::size_t card = 80 + std::strlen(lineEnd);
        const char* data = nullptr;
        unsigned length = 0;
        for (std::size_t read = 1; read <= lines.size(); ++read) {
            ASSERT_EQ(reader.ReadLine(data, length), 1000);
            // The whole line end counts as read along with its line, both characters of CR LF
            // included: 2000 cards of 82 bytes are 164000, and after the first read 163918 are
            // left. The last read must leave 0.
            ASSERT_EQ(reader.RemainingBytes(), bytes.size() - read * card) << read;
        }
    }
    // A missing file has nothing left; the call reports no error of its own.
    CvLowLevelAscii80Reader missing{CvStdString(CvTempPath("missing.igs").c_str())};
    EXPECT_EQ(missing.RemainingBytes(), 0u);
}

TEST_F(LowLevelAscii80ReaderTest, MissingFileEndsAtOnceAndEmptyFileAtTheFirstRead) {
    CvLowLevelAscii80Reader missing{CvStdString(CvTempPath("missing.igs").c_str())};
    EXPECT_TRUE(missing.EndOfFile());
    CvStdString line;
    // Reading on regardless gives 2001, a status different from the 1000 of a read that meets the
    // end of an existing file.
    EXPECT_EQ(missing.ReadLine(line), 2001);

    // A string made from a null pointer is a failed one; as a file name it acts like a missing
    // file.
    CvLowLevelAscii80Reader failedName{CvStdString(nullptr)};
    EXPECT_TRUE(failedName.EndOfFile());

    CvLowLevelAscii80Reader empty{CvStdString(CvWriteTempFile("empty.igs", "").c_str())};
    // An empty file differs from a missing one: the end is not known until a read has met it, and
    // that read succeeds with an empty line.
    EXPECT_FALSE(empty.EndOfFile());
    EXPECT_EQ(empty.ReadLine(line), 1000);
    EXPECT_TRUE(empty.EndOfFile());
    EXPECT_EQ(CvText(line), "");
}

TEST_F(LowLevelAscii80ReaderTest, LineThatCannotBeHeldGivesOutOfMemory) {
    CvLowLevelAscii80Reader reader{CvStdString(FixtureFile("cards_lf.igs").c_str())};
    CvStdString line;
    // Armed only after the reader and the line exist, so the allocation that fails is one made by
    // ReadLine.
    AllocationFailure::FailNth(1);
    EXPECT_EQ(reader.ReadLine(line), 1002);
}

TEST_F(LowLevelAscii80ReaderTest, ProperLineNumbers) {
    struct Case {
        std::string line;
        unsigned first;
        unsigned last;
        bool proper;
    };
    const std::string text(72, 'x');
    // A proper number fills the columns from first up to but not including last: blanks, then
    // digits through to the final column. Trailing or inner blanks, a sign, a letter or no digit
    // at all make it improper. So does a line that ends early: 72 characters and "     12" are 79,
    // one short of 80.
    const Case cases[] = {
        {text + "     123", 72, 80, true},  {text + "123     ", 72, 80, false},
        {text + "        ", 72, 80, false}, {text + "12345678", 72, 80, true},
        {text + "   1 2 3", 72, 80, false}, {text + "  -12345", 72, 80, false},
        {text + "S      1", 73, 80, true},  {text + "S      1", 72, 80, false},
        {text + "     12", 72, 80, false},  {"  7", 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CvLowLevelAscii80Reader::HasProperLineNumber(CvStdString(c.line.c_str()), c.first,
                                                               c.last),
                  c.proper);
    }
    // An empty range of columns is a caller's mistake and ends the process. EXPECT_EXIT runs the
    // call in a child process, so the tests go on.
    EXPECT_EXIT(CvLowLevelAscii80Reader::HasProperLineNumber(CvStdString("123"), 2, 2),
                ExitedWithCode(1), HasSubstr(".\\src\\CvLowLevelAscii80Reader"));
}

} // namespace
