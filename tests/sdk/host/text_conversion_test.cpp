// TXString's text conversion through the host's service 5678: pieces of
// 16384 characters, work buffers in host memory, and a text that stays as
// it was whenever the host cannot do the conversion.
#include "TXString.h"

#include "TextConversionRequest.h"
#include "simhost/SimHost.h"
#include "simhost/TextConversionService.h"
#include "win/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace simhost;

namespace {

std::string Text(const TXString& s) {
    return std::string(s.GetCString(), s.GetLength());
}

// The piece lengths the host was asked to convert.
std::vector<uint16_t> pieces;

// Serves as host routine 326. The length is recorded before the conversion runs, so a piece the
// service refuses still appears in pieces; a call with another code is turned down without leaving
// a trace.
bool CallByCode(intptr_t code, intptr_t request, intptr_t reply) {
    if (code != TextConversion::kServiceCode)
        return false;
    uint16_t length;
    // The request arrives as a plain address, and copying the bytes reads the field without
    // assuming it is aligned for a uint16_t.
    std::memcpy(&length,
                reinterpret_cast<const unsigned char*>(request) + TextConversion::kLengthOffset,
                sizeof length);
    pieces.push_back(length);
    return ConvertTextPiece(request, reply);
}

// Routines are installed as plain function pointers and cannot carry a host with them, so the
// memory is found through SimHost::Current().
intptr_t AllocateBlock(intptr_t size) {
    return reinterpret_cast<intptr_t>(
        SimHost::Current()->Memory().AllocateBlock(static_cast<size_t>(size)));
}

void FreeBlock(intptr_t address) {
    SimHost::Current()->Memory().FreeBlock(reinterpret_cast<void*>(address));
}

// A host whose service reports the count it is told to, whatever it wrote.
int16_t reportedCount = 0;
// Writes the count alone and no text, so whatever the work buffer held before the call is what the
// caller finds there. The code and the request are ignored.
bool LyingCallByCode(intptr_t, intptr_t, intptr_t reply) {
    std::memcpy(reinterpret_cast<void*>(reply), &reportedCount, sizeof reportedCount);
    return true;
}

class TextConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The vector outlives each test, so lengths from an earlier test would otherwise be
        // compared too.
        pieces.clear();
        host_.Routines().Set<326>(&CallByCode);
        host_.Routines().Set<503>(&AllocateBlock);
        host_.Routines().Set<504>(&FreeBlock);
        // Must be read before SetHostCallback replaces it, or TearDown would have nothing to
        // restore.
        saved_ = gHostCallback;
        SetHostCallback(host_.Callback());
    }
    void TearDown() override {
        SetHostCallback(saved_);
        // The code page belongs to the whole process. The double-byte test switches it to 932, and
        // the Western tests expect 1252.
        win::SetProcessCodePage(1252);
    }

    // GoogleTest builds a new fixture for each test, so call counts and requested failures do not
    // carry over.
    SimHost host_;
    HostCallbackProc saved_ = nullptr;
};

TEST_F(TextConversionTest, WesternTextRoundTrip) {
    TXString s("Caf\xE9 \x80");
    // C, a, f and the space keep one byte each, \xE9 grows to two and \x80 to three: 4 + 2 + 3 =
    // 9.
    EXPECT_EQ(s.ConvertToSystemText(), 9u);
    EXPECT_EQ(Text(s), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(s.ConvertFromSystemText(), 6u);
    EXPECT_EQ(Text(s), "Caf\xE9 \x80");
    EXPECT_EQ(pieces, (std::vector<uint16_t>{6, 9}));
}

TEST_F(TextConversionTest, DoubleByteTextRoundTrip) {
    ASSERT_TRUE(win::SetProcessCodePage(932));
    // Two double-byte characters, then a backslash and an x. The trail byte \x7B is also an ASCII
    // brace, so bytes cannot be converted one by one. In UTF-8 the text takes 3 + 3 + 1 + 1 = 8
    // bytes.
    TXString s("\x93\xFA\x96\x7B\\x");
    EXPECT_EQ(s.ConvertToSystemText(), 8u);
    EXPECT_EQ(Text(s), "\xE6\x97\xA5\xE6\x9C\xAC\\x");
    EXPECT_EQ(s.ConvertFromSystemText(), 6u);
    EXPECT_EQ(Text(s), "\x93\xFA\x96\x7B\\x");
}

TEST_F(TextConversionTest, LongTextGoesInPiecesOf16384) {
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += static_cast<char>('a' + i % 26);
    text[16382] = '\xE9'; // grows to two bytes that stay inside the first piece
    TXString s(text.c_str());
    EXPECT_EQ(s.ConvertToSystemText(), 40001u);
    // The two new bytes land at 16382 and 16383, so the way back, cut after 16384 bytes, does not
    // split the pair.
    EXPECT_TRUE(Text(s) == text.substr(0, 16382) + "\xC3\xA9" + text.substr(16383));
    EXPECT_EQ(s.ConvertFromSystemText(), 40000u);
    EXPECT_TRUE(Text(s) == text);
    // 40000 is 2 x 16384 + 7232. The converted text is one byte longer, so its last piece has
    // 7233.
    EXPECT_EQ(pieces, (std::vector<uint16_t>{16384, 16384, 7232, 16384, 16384, 7233}));
    EXPECT_EQ(host_.Routines().CallCount(503), 4)
        << "a work buffer and a source copy per conversion";
}

TEST_F(TextConversionTest, TextStaysWhenTheHostCannotConvert) {
    // An empty text yields 0 without a request to the host.
    TXString empty;
    EXPECT_EQ(empty.ConvertToSystemText(), 0u);
    EXPECT_TRUE(pieces.empty());

    TXString s("Caf\xE9");
    host_.Routines().FailCall(326, 1);
    EXPECT_EQ(s.ConvertToSystemText(), 0u);
    EXPECT_EQ(Text(s), "Caf\xE9");

    // Here the memory fails rather than the service, with the same outcome: 0 is returned and the
    // text is kept.
    host_.Memory().FailAllocation(1);
    EXPECT_EQ(s.ConvertToSystemText(), 0u);
    EXPECT_EQ(Text(s), "Caf\xE9");

    // A piece whose result is longer than the reply can count.
    TXString wide(std::string(16384, '\xE9').c_str());
    // 16384 characters of two bytes each make 32768, one more than a signed 16-bit count can hold.
    EXPECT_EQ(wide.ConvertToSystemText(), 0u);
    EXPECT_TRUE(Text(wide) == std::string(16384, '\xE9'));
}

TEST_F(TextConversionTest, CountsBeyondTheWorkBufferAreNotTrusted) {
    host_.Routines().Set<326>(&LyingCallByCode);
    // A negative count, one byte past the 12-byte buffer, and the largest count the type allows.
    for (const int16_t count : {int16_t{-1}, int16_t{13}, int16_t{32767}}) {
        reportedCount = count;
        TXString s("abc");
        EXPECT_EQ(s.ConvertToSystemText(), 0u) << count;
        EXPECT_EQ(Text(s), "abc");
    }
    reportedCount = 12; // the whole work buffer of 4 x 3 bytes, as zeros
    TXString s("abc");
    // 12 is the highest count accepted. The text then starts with a zero byte and reads back as
    // empty, though the returned count is still 12.
    EXPECT_EQ(s.ConvertToSystemText(), 12u);
    EXPECT_EQ(Text(s), "");
}

TEST(TextConversionServiceTest, RefusesMalformedRequests) {
    unsigned char request[TextConversion::kRequestSize] = {};
    unsigned char reply[TextConversion::kReplySize] = {};
    const auto in = reinterpret_cast<intptr_t>(request);
    const auto out = reinterpret_cast<intptr_t>(reply);
    EXPECT_FALSE(ConvertTextPiece(0, out));
    EXPECT_FALSE(ConvertTextPiece(in, 0));
    // Both blocks exist now, but the zeroed request itself carries null addresses.
    EXPECT_FALSE(ConvertTextPiece(in, out)) << "null addresses";
    request[0] = 2;
    EXPECT_FALSE(ConvertTextPiece(in, out)) << "unknown kind";
    EXPECT_EQ(reply[0], 0);
}

} // namespace

// Works without the fixture, so none of the host's own routines are replaced. The callback is put
// back by hand before the local host is destroyed, since the global would otherwise refer to a
// dead object.
TEST(TextConversionThroughTheHost, TheHostAnswersCode5678Itself) {
    SimHost host; // its own HostCallByCode, memory routines and services
    const HostCallbackProc saved = gHostCallback;
    SetHostCallback(host.Callback());
    TXString s("Caf\xE9");
    EXPECT_EQ(s.ConvertToSystemText(), 5u);
    EXPECT_EQ(Text(s), "Caf\xC3\xA9");
    EXPECT_EQ(s.ConvertFromSystemText(), 4u);
    EXPECT_EQ(Text(s), "Caf\xE9");
    SetHostCallback(saved);
}
