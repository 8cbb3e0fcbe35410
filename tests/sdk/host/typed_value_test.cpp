// Typed values through the host's object variables, in every kind.
#include "TypedValue.h"

#include "HostRoutines.h"
#include "PString.h"

#include "HostBoundFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace simhost;

namespace {

// Gives each test one object in the active layer, whose variable 5 carries the values through the
// host.
class TypedValueTest : public HostBoundFixture<> {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called explicitly, and
        // before host_ is used here.
        HostBoundFixture::SetUp();
        object_ = host_.Doc().CreateObject(2);
        host_.Doc().AddToContainer(object_, host_.Doc().ActiveLayer());
    }

    // Stores the value as variable 5 and reads it back through the host.
    TypedValue RoundTrip(const TypedValue& in) {
        // EXPECT is needed because ASSERT can only be used in functions returning void. After a
        // failure the caller goes on with whatever out holds.
        EXPECT_TRUE(
            HostSetObjectVariable(gHostCallback, object_, 5, reinterpret_cast<intptr_t>(&in)));
        TypedValue out;
        EXPECT_TRUE(
            HostGetObjectVariable(gHostCallback, object_, 5, reinterpret_cast<intptr_t>(&out)));
        return out;
    }

    intptr_t object_ = 0;
};

TEST_F(TypedValueTest, EveryKindPassesThroughTheHost) {
    bool b = false;
    EXPECT_TRUE(RoundTrip(TypedValue(true)).GetBoolean(b));
    EXPECT_TRUE(b);
    int16_t s = 0;
    // A negative number also shows that the sign survives the trip.
    EXPECT_TRUE(RoundTrip(TypedValue(int16_t{-300})).GetShort(s));
    EXPECT_EQ(s, -300);
    double r = 0.0;
    EXPECT_TRUE(RoundTrip(TypedValue(2.75)).GetReal(r));
    EXPECT_EQ(r, 2.75);
    int32_t l = 0;
    EXPECT_TRUE(RoundTrip(TypedValue(int32_t{123456})).GetLong(l));
    EXPECT_EQ(l, 123456);
    unsigned char text[256];
    // A Pascal string keeps its length in byte 0 and its characters from byte 1: "Oak" is 3, 'O',
    // 'a', 'k'. The comparison below therefore needs no terminating zero.
    CStringToPString("Oak", text, sizeof text);
    unsigned char back[256] = {};
    EXPECT_TRUE(RoundTrip(TypedValue(text)).GetPString(back));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back + 1), back[0]), "Oak");

    Vector2D point{};
    point.x = 1.5;
    point.y = -4.0;
    const TypedValue p = RoundTrip(TypedValue(point));
    EXPECT_EQ(p.kind, TypedValue::kPoint);
    Vector2D readPoint{};
    // The point is read straight from the value's bytes once its kind is known; copying avoids any
    // demand on alignment or type.
    std::memcpy(&readPoint, p.value, sizeof readPoint);
    EXPECT_EQ(readPoint.x, 1.5);
    EXPECT_EQ(readPoint.y, -4.0);
    Transform3D transform{};
    transform.row1.x = 3.0;
    const TypedValue t = RoundTrip(TypedValue(transform));
    EXPECT_EQ(t.kind, TypedValue::kTransform);
    EXPECT_EQ(std::memcmp(t.value, &transform, sizeof transform), 0);

    TypedValue handle;
    handle.kind = TypedValue::kHandle;
    // The handle is stored as 32 bits although object_ is an intptr_t, so just four bytes are
    // copied in, and GetHandle widens them again.
    const uint32_t object = static_cast<uint32_t>(object_);
    std::memcpy(handle.value, &object, sizeof object);
    intptr_t h = 0;
    EXPECT_TRUE(RoundTrip(handle).GetHandle(h));
    EXPECT_EQ(h, object_);
}

// A getter asked for another kind returns false and must not write. Each output therefore starts
// with a recognisable value: 77, 1.0 and a string of length 3.
TEST_F(TypedValueTest, WrongKindLeavesTheOutputAlone) {
    const TypedValue value(int32_t{9});
    int16_t s = 77;
    EXPECT_FALSE(value.GetShort(s));
    EXPECT_EQ(s, 77);
    double r = 1.0;
    EXPECT_FALSE(value.GetReal(r));
    EXPECT_EQ(r, 1.0);
    unsigned char out[256] = {3, 'a', 'b', 'c'};
    EXPECT_FALSE(value.GetPString(out));
    EXPECT_EQ(out[0], 3);
    const TypedValue fresh;
    // A default value is not without a kind: it has kind 7 and reads as a long of 0.
    EXPECT_EQ(fresh.kind, 7);
    int32_t l = 5;
    EXPECT_TRUE(fresh.GetLong(l));
    EXPECT_EQ(l, 0);
}

TEST_F(TypedValueTest, LongStringsKeep254Characters) {
    unsigned char longText[256];
    // 255 is the most a length byte can express, one more than the value keeps. Since the
    // characters start at index 1, out[254] is the last one kept.
    longText[0] = 255;
    std::memset(longText + 1, 'q', 255);
    TypedValue value;
    value.SetPString(longText);
    EXPECT_EQ(value.kind, 8);
    unsigned char out[256] = {};
    ASSERT_TRUE(value.GetPString(out));
    EXPECT_EQ(out[0], 254);
    EXPECT_EQ(out[254], 'q');
}

} // namespace
