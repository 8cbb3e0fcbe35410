/*
 * Checks a buffered text writer through the status each call returns and the bytes that end up on
 * disk. The pattern is open, put, close or destroy, then read the file back. 1000 stands for
 * success, 1002 for a null string, and 2004 for a write with no open file or a file that cannot be
 * opened or written.
 */
#include "cv_temp_file.h"
#include "cv_test.h"

#include "CvLowLevelAsciiWriter.h"
#include "CvStdString.h"

#include <filesystem>
#include <string>

namespace {

using LowLevelAsciiWriterTest = CvTest;

TEST_F(LowLevelAsciiWriterTest, WritesCharactersAndStringsAsGiven) {
    // The file starts with text, so the comparison at the end also shows that Open discards what
    // was there.
    const std::string path = CvWriteTempFile("out.sat", "old contents that must go");
    {
        // The inner scope destroys the writer before the file is read, because text still waiting
        // in its block has not reached the disk.
        CvLowLevelAsciiWriter writer;
        ASSERT_EQ(writer.Open(CvStdString(path.c_str())), 1000);
        EXPECT_EQ(writer.PutString(CvStdString("body")), 1000);
        // The comma is written with a blank after it: "body", then ", ", then nothing for the
        // empty string, then "#".
        EXPECT_EQ(writer.WriteComma(), 1000);
        EXPECT_EQ(writer.PutString(CvStdString("")), 1000);
        EXPECT_EQ(writer.PutChar('#'), 1000);
        EXPECT_EQ(writer.PutChar('\n'), 1000);
    }
    EXPECT_EQ(CvReadWholeFile(path), "body, #\n");
}

TEST_F(LowLevelAsciiWriterTest, FailuresAreReportedByStatus) {
    CvLowLevelAsciiWriter writer;
    EXPECT_EQ(writer.PutChar('a'), 2004);
    EXPECT_EQ(writer.PutString(CvStdString("a")), 2004);
    EXPECT_EQ(writer.WriteComma(), 2004);
    EXPECT_EQ(writer.Open(CvStdString(nullptr)), 1002);
    EXPECT_EQ(writer.Open(CvStdString(CvTempPath("no such folder/out.sat").c_str())), 2004);

    // With a file open, the null string itself is the reason for the refusal, hence 1002 and not
    // the 2004 seen above.
    ASSERT_EQ(writer.Open(CvStdString(CvTempPath("out.sat").c_str())), 1000);
    EXPECT_EQ(writer.PutString(CvStdString(nullptr)), 1002);
}

TEST_F(LowLevelAsciiWriterTest, WriteThatTheDeviceRefusesGivesWriteError) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no device that refuses writes";
    CvLowLevelAsciiWriter full;
    ASSERT_EQ(full.Open(CvStdString("/dev/full")), 1000);
    // Exactly one block of text fills the buffer, so PutString has to go to the device and meets
    // the refusal itself. The later PutChar and Close keep answering 2004.
    const std::string block(CvLowLevelAsciiWriter::kBlockSize, 'x');
    EXPECT_EQ(full.PutString(CvStdString(block.c_str())), 2004);
    EXPECT_EQ(full.PutChar('a'), 2004);
    EXPECT_EQ(full.Close(), 2004);

    // A short text waits in the writer's block: the refusal comes when the file is closed.
    ASSERT_EQ(full.Open(CvStdString("/dev/full")), 1000);
    EXPECT_EQ(full.PutChar('a'), 1000);
    EXPECT_EQ(full.Close(), 2004);
    EXPECT_EQ(full.Close(), 2004);
}

// The text is gathered in blocks: pieces of every size, across block boundaries and larger
// than a block, arrive whole and in order.
TEST_F(LowLevelAsciiWriterTest, PiecesOfAnySizeArriveInOrder) {
    const std::string path = CvTempPath("blocks.sat");
    std::string expected;
    {
        CvLowLevelAsciiWriter writer;
        ASSERT_EQ(writer.Open(CvStdString(path.c_str())), 1000);
        unsigned piece = 0;
        constexpr unsigned block = CvLowLevelAsciiWriter::kBlockSize;
        for (unsigned length :
             {1u, 7u, block - 1, 1u, 2u, block, 3 * block + 17, 3u, block - 2, 0u, 9u}) {
            // Each piece gets the next letter, so a lost or swapped piece shows in the comparison.
            // The postfix increment makes the failure message count pieces from 1, and the zero
            // length leaves only its separator.
            const std::string text(length, static_cast<char>('a' + piece++ % 26));
            ASSERT_EQ(writer.PutChars(text.data(), length), 1000) << "piece " << piece;
            ASSERT_EQ(writer.PutChar('|'), 1000);
            expected += text + '|';
        }
        EXPECT_EQ(writer.Close(), 1000);
        EXPECT_EQ(writer.PutChar('x'), 2004);
    }
    EXPECT_EQ(CvReadWholeFile(path), expected);
}

} // namespace
