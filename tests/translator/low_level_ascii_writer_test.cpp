#include "cv_temp_file.h"
#include "cv_test.h"

#include "CvLowLevelAsciiWriter.h"
#include "CvStdString.h"

#include <string>

namespace {

using LowLevelAsciiWriterTest = CvTest;

TEST_F(LowLevelAsciiWriterTest, WritesCharactersAndStringsAsGiven) {
    const std::string path = CvWriteTempFile("out.sat", "old contents that must go");
    {
        CvLowLevelAsciiWriter writer;
        ASSERT_EQ(writer.Open(CvStdString(path.c_str())), 1000);
        EXPECT_EQ(writer.PutString(CvStdString("body")), 1000);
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

    ASSERT_EQ(writer.Open(CvStdString(CvTempPath("out.sat").c_str())), 1000);
    EXPECT_EQ(writer.PutString(CvStdString(nullptr)), 1002);
}

TEST_F(LowLevelAsciiWriterTest, WriteThatTheDeviceRefusesGivesWriteError) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no device that refuses writes";
    CvLowLevelAsciiWriter full;
    ASSERT_EQ(full.Open(CvStdString("/dev/full")), 1000);
    const std::string block(1 << 16, 'x');
    EXPECT_EQ(full.PutString(CvStdString(block.c_str())), 2004);
}

} // namespace
