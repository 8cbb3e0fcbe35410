// Field values: kinds, owned texts and the text forms the host formats and
// parses.
#include "RecordFieldValue.h"

#include "PString.h"
#include "RecordFixture.h"

#include "HostBoundFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

class RecordFieldValueTest : public HostBoundFixture<> {
protected:
    void SetUp() override {
        // Installed before the callback, so word comparisons made while parsing text find a host
        // routine that ignores case in mode 2.
        host_.Routines().Set<969>(&EqualCStrings);
        HostBoundFixture::SetUp();
    }

    static std::string Text(const unsigned char* p) {
        return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
    }
    // Returns the text and the success flag separately, because a failed conversion still writes a
    // text to check.
    static std::string ToText(const RecordFieldValue& value, bool& ok) {
        unsigned char out[256];
        ok = value.ToText(out);
        return Text(out);
    }
    bool FromText(RecordFieldValue& value, const char* text) {
        unsigned char p[256];
        CStringToPString(text, p, sizeof p);
        return value.SetFromText(p);
    }
};

TEST_F(RecordFieldValueTest, KindsFollowTheFieldType) {
    const struct {
        int16_t type;
        int32_t kind;
    } cases[] = {{1, 1}, {2, 2},   {3, 3},   {4, 4},  {5, 4},  {6, 1},   {7, 7}, {8, 8},
                 {9, 9}, {10, 10}, {11, 11}, {12, 1}, {13, 1}, {14, 14}, {99, 1}};
    // Types 6, 12, 13 and the unknown 99 fall back to kind 1, and type 5 shares kind 4 with type
    // 4.
    for (const auto& c : cases)
        EXPECT_EQ(RecordFieldValue(c.type, 0, 0).GetKind(), c.kind) << c.type;
    uint8_t d1 = 0, d2 = 0;
    RecordFieldValue(10, 2, 3).GetDisplay(d1, d2);
    // For type 10 a first display number of 2 comes back as 5, while the second is unchanged.
    EXPECT_EQ(d1, 5);
    EXPECT_EQ(d2, 3);
    RecordFieldValue integer(1, 0, 0);
    EXPECT_FALSE(integer.SetReal(1.0));
    EXPECT_FALSE(integer.SetText("a", 1));
    int32_t i = 7;
    EXPECT_TRUE(integer.GetInteger(i));
    // The refused setters left the value at its initial 0, and the 7 was overwritten by the read.
    EXPECT_EQ(i, 0);
}

TEST_F(RecordFieldValueTest, CopiesOwnTheirText) {
    RecordFieldValue a(4, 0, 0);
    a.SetText("abc", 3);
    RecordFieldValue b(1, 0, 0);
    // The target starts as an integer, so the assignment has to take over the kind as well as the
    // text. Changing the source afterwards must not reach the copy.
    b = a;
    a.SetText("zz", 2);
    const char* text = nullptr;
    size_t length = 0;
    ASSERT_TRUE(b.GetText(text, length));
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(b.GetKind(), 4);
    bool ok = false;
    EXPECT_EQ(ToText(RecordFieldValue(a), ok), "zz");
    EXPECT_TRUE(ok);
}

TEST_F(RecordFieldValueTest, TextFormsOfNonTextValues) {
    RecordFieldValue real(3, 0, 2);
    // NaN, like infinity below, has no usable text form: the result is "0" together with a
    // failure.
    real.SetReal(std::nan(""));
    bool ok = true;
    EXPECT_EQ(ToText(real, ok), "0");
    EXPECT_FALSE(ok);
    RecordFieldValue length(7, 0, 0);
    length.SetReal(INFINITY);
    EXPECT_EQ(ToText(length, ok), "0");
    EXPECT_FALSE(ok);
    RecordFieldValue flag(2, 0, 0);
    flag.SetBoolean(true);
    EXPECT_EQ(ToText(flag, ok), "true");
    EXPECT_TRUE(ok);
    const unsigned char zero[8] = {};
    unsigned char out[256];
    // Raw bytes of a text field cannot be turned into text by this function, so it writes a
    // message and fails.
    EXPECT_FALSE(FieldValueToText(out, zero, 4, 0, 0));
    EXPECT_EQ(Text(out), "#Text not retrieved");
    EXPECT_FALSE(FieldValueToText(out, zero, 13, 0, 0));
    EXPECT_EQ(Text(out), "#Unknown field type");
    const int32_t minus = -12;
    unsigned char bytes[8] = {};
    std::memcpy(bytes, &minus, 4);
    // Type 6 is formatted as a 4-byte integer here, although a record has no storage for it.
    EXPECT_TRUE(FieldValueToText(out, bytes, 6, 0, 0));
    EXPECT_EQ(Text(out), "-12");
}

TEST_F(RecordFieldValueTest, ParsingStoresEvenWhenItFails) {
    RecordFieldValue integer(1, 0, 0);
    EXPECT_TRUE(FromText(integer, "41.6"));
    int32_t i = 0;
    integer.GetInteger(i);
    // The number is rounded, not truncated: 41.6 becomes 42.
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(FromText(integer, "forty"));
    integer.GetInteger(i);
    // The failed parse replaced the earlier 42 with 0, so a caller cannot count on the old value
    // after a false result.
    EXPECT_EQ(i, 0);

    RecordFieldValue flag(2, 0, 0);
    bool b = true;
    EXPECT_TRUE(FromText(flag, "no"));
    flag.GetBoolean(b);
    EXPECT_FALSE(b);
    for (const char* yes : {"yes", "TRUE", "t", "True"}) {
        EXPECT_TRUE(FromText(flag, yes));
        flag.GetBoolean(b);
        EXPECT_TRUE(b) << yes;
    }

    RecordFieldValue note(8, 0, 0);
    EXPECT_TRUE(FromText(note, "some words"));
    EXPECT_EQ(note.GetTextLength(), 10u);
    unsigned char three[256];
    CStringToPString("3", three, sizeof three);
    // The leading ones make it visible that the output is cleared even though type 6 cannot be
    // parsed.
    unsigned char out[8] = {1, 1, 1, 1};
    EXPECT_FALSE(TextToFieldValue(6, three, 0, out));
    EXPECT_EQ(out[0], 0);
}

} // namespace
