#include "cv_temp_file.h"
#include "cv_test.h"

#include "CvBlockFileStream.h"

#include <filesystem>
#include <string>

namespace {

using BlockFileStreamTest = CvTest;

// Text is gathered in blocks of a megabyte: pieces of every size, single characters, pieces
// across a block's end and pieces larger than a block arrive whole and in order.
TEST_F(BlockFileStreamTest, PiecesOfAnySizeArriveInOrder) {
    const std::string path = CvWriteTempFile("blocks.igs", "");
    std::string expected;
    {
        CvBlockFileStream stream(path.c_str());
        ASSERT_TRUE(stream);
        unsigned piece = 0;
        for (std::size_t length : {1u, 80u, 1048575u, 1u, 2u, 1048576u, 3000000u, 3u, 0u, 1023u}) {
            const std::string text(length, static_cast<char>('a' + piece++ % 26));
            stream.write(text.data(), static_cast<std::streamsize>(length));
            stream.put('|');
            expected += text + '|';
        }
        ASSERT_TRUE(stream) << "piece " << piece;
        EXPECT_TRUE(stream.Close());
        EXPECT_FALSE(stream.Close());
    }
    EXPECT_EQ(CvReadWholeFile(path), expected);
}

TEST_F(BlockFileStreamTest, FailuresFailTheStream) {
    // A file that is not there is not made.
    const std::string missing = CvTempPath("missing.igs");
    CvBlockFileStream absent(missing.c_str());
    EXPECT_FALSE(absent);
    EXPECT_FALSE(absent.Close());
    EXPECT_FALSE(std::filesystem::exists(missing));

    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no device that refuses writes";
    // A short text waits in the block: the refusal comes when the stream is closed.
    CvBlockFileStream full("/dev/full");
    ASSERT_TRUE(full);
    full << "short";
    EXPECT_TRUE(full);
    EXPECT_FALSE(full.Close());
    EXPECT_FALSE(full);
    // A text larger than a block meets the refusal while it is written.
    CvBlockFileStream fullAgain("/dev/full");
    const std::string large(CvBlockFileStream::kBlockBytes + 1, 'x');
    fullAgain.write(large.data(), static_cast<std::streamsize>(large.size()));
    EXPECT_FALSE(fullAgain);
}

} // namespace
