// Member attributes onto a host object: the host calls in the order and with
// the values of each fill and pen style, thickness unit and texture, as the
// host records them, and what the object holds afterwards.
#include "HostCallRecorder.h"
#include "RafterKitFixture.h"

#include "MemberAttributes.h"

#include "HostRoutines.h"
#include "Rect2D.h"
#include "TypedValue.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

using namespace data;

namespace {

// Selectors that ApplyTo may call.
enum : int32_t {
    kSetFill = 9,
    kSetLineWeight = 10,
    kSetPen = 11,
    kSetColors = 63,
    kSetClass = 71,
    kReset = 153,
    kRGBToIndex = 323,
    kSetVariable = 360,
    kFillByClass1 = 427,
    kFillByClass2 = 428,
    kLineWeightByClass = 429,
    kPenByClass1 = 430,
    kPenByClass2 = 431,
    kSetTexture = 464,
    kGetMapping = 468,
    kCreateMapping = 471,
};

// One call as text: the selector and the words that carry values (the object
// handle and addresses left out; a variable shown with its kind and value).
std::string CallText(const RecordedCall& call) {
    // Streams print a double with six significant digits by default, so a quarter turn in radians,
    // 1.570796, reads 1.5708 in the expected text.
    std::ostringstream text;
    text << call.selector;
    const auto& w = call.words;
    // Selectors that reach the default branch show as a bare number. The colour call 63 is one of
    // them, so its values are checked in TheObjectHoldsTheAttributes instead.
    switch (call.selector) {
    case kSetFill:
    case kSetLineWeight:
    case kSetPen:
    case kSetClass:
        text << " " << w[1];
        break;
    case kSetTexture:
        text << " " << w[1] << " " << w[2];
        break;
    case kSetVariable: {
        // The value as the mapping now holds it: each variable is set once.
        TypedValue value;
        // This reads the host when the text is built, after ApplyTo has returned, and not when the
        // call was recorded. A variable set twice would show its last value both times.
        HostGetObjectVariable(gHostCallback, w[0], w[1], reinterpret_cast<intptr_t>(&value));
        text << " " << w[1] << " k" << value.kind;
        double real = 0;
        int16_t small = 0;
        bool flag = false;
        // The expected texts show one value after each kind: k0 a boolean, k1 a short, k2 a point,
        // k3 a real. A getter that also accepted another kind would add a second value and fail
        // the comparison.
        if (value.GetReal(real))
            text << " " << real;
        if (value.GetShort(small))
            text << " " << small;
        if (value.GetBoolean(flag))
            text << " " << flag;
        if (value.kind == TypedValue::kPoint) {
            Vector2D point;
            std::memcpy(&point, value.value, sizeof point);
            text << " " << point.x << "," << point.y;
        }
        break;
    }
    default:
        break;
    }
    return text.str();
}

// Joins the texts with "|" between calls and none at either end. The order of the recorded calls
// is kept, so comparing this one string checks order, number and values together.
std::string CallsText() {
    std::string text;
    for (const RecordedCall& call : RecordedCalls())
        text += (text.empty() ? "" : "|") + CallText(call);
    return text;
}

class MemberAttributesTest : public RafterKitTest {
protected:
    // The base SetUp runs first because the rectangle is made through the host it prepares.
    // Recording starts last, so nothing from creating the rectangle enters the record.
    void SetUp() override {
        RafterKitTest::SetUp();
        Rect2D bounds(0, 10, 10, 0);
        object_ = HostCreateRectangle(gHostCallback, HostAddress(bounds));
        RecordHostCalls<kSetFill, kSetLineWeight, kSetPen, kSetColors, kSetClass, kReset,
                        kRGBToIndex, kSetVariable, kFillByClass1, kFillByClass2, kLineWeightByClass,
                        kPenByClass1, kPenByClass2, kSetTexture, kGetMapping, kCreateMapping>(
            host_);
    }

    // The rectangle that the tests apply attributes to, 0 until SetUp has run.
    intptr_t object_ = 0;
};

// One index conversion for each of the four colours, then a single call that sets all four. This
// is a plain pointer, so an expression that joins it with + needs a std::string on one side.
constexpr const char* kColors = "323|323|323|323|63";
// The first pair is the fill by class, the second the pen by class. A case with its own fill
// replaces only 427|428 and keeps 430|431, and a case with its own pen does the reverse.
const std::string kClassFillAndPen = "427|428|430|431";

// Each case starts from default attributes, changes a few and names the complete call sequence, so
// an extra, missing or reordered call fails as surely as a wrong value.
TEST_F(MemberAttributesTest, EachSettingMakesThePartsCallsInOrder) {
    struct Case {
        const char* what;
        std::function<void(tagMemberAttributes&)> change;
        std::string calls;
    };
    // Returns a change that adds one thickness and selects it. Without a valid selection the
    // weight comes from the class, so appending alone would not give a "10" call. The inner lambda
    // copies value and unit because it outlives this call.
    const auto thickness = [](double value, int32_t unit) {
        return [=](tagMemberAttributes& a) {
            a.lineThicknesses.Append({value, unit});
            a.lineThicknesses.selected = 0;
        };
    };
    // What precedes the fill and pen calls when the class is left at its default of -1. The
    // "class" case spells this part out itself because its first call differs.
    const std::string head = std::string("71 -1|") + kColors + "|";
    // The end of the sequence when weight and texture are left at their defaults. The reset, 153,
    // comes last, after every attribute has been set.
    const std::string classWeightAndTexture = "|429|464 0 -1|153";
    // Fill style 0 sends 0, style 2 sends the pattern, and 4, 5 and 6 send fillResource, all
    // through selector 9. Styles 1 and 3 send nothing. Pen style 3 sends its pattern negated, so 2
    // becomes -2.
    const Case cases[] = {
        {"defaults", [](tagMemberAttributes&) {}, head + kClassFillAndPen + classWeightAndTexture},
        {"class", [](tagMemberAttributes& a) { a.classIndex = 3; },
         std::string("71 3|") + kColors + "|" + kClassFillAndPen + classWeightAndTexture},
        {"no fill", [](tagMemberAttributes& a) { a.fillStyle = 0; },
         head + "9 0|430|431" + classWeightAndTexture},
        {"fill pattern, sign-extended",
         [](tagMemberAttributes& a) {
             // A negative pattern has to arrive in the host's wider word as -3, not as a large
             // positive number.
             a.fillStyle = 2;
             a.fillPattern = -3;
         },
         head + "9 -3|430|431" + classWeightAndTexture},
        {"hatch", [](tagMemberAttributes& a) { a.fillStyle = 4, a.fillResource = -12; },
         head + "9 -12|430|431" + classWeightAndTexture},
        {"gradient", [](tagMemberAttributes& a) { a.fillStyle = 5, a.fillResource = 7; },
         head + "9 7|430|431" + classWeightAndTexture},
        {"image", [](tagMemberAttributes& a) { a.fillStyle = 6, a.fillResource = 8; },
         head + "9 8|430|431" + classWeightAndTexture},
        {"solid fill left alone", [](tagMemberAttributes& a) { a.fillStyle = 1; },
         head + "430|431" + classWeightAndTexture},
        {"fill style 3 left alone", [](tagMemberAttributes& a) { a.fillStyle = 3; },
         head + "430|431" + classWeightAndTexture},
        {"no pen", [](tagMemberAttributes& a) { a.penStyle = 0; },
         head + "427|428|11 0" + classWeightAndTexture},
        {"pen pattern", [](tagMemberAttributes& a) { a.penStyle = 2, a.penPattern = 5; },
         head + "427|428|11 5" + classWeightAndTexture},
        {"dash style, negated", [](tagMemberAttributes& a) { a.penStyle = 3, a.penPattern = 2; },
         head + "427|428|11 -2" + classWeightAndTexture},
        {"solid pen left alone", [](tagMemberAttributes& a) { a.penStyle = 1; },
         head + "427|428" + classWeightAndTexture},
        {"pen style 5 left alone", [](tagMemberAttributes& a) { a.penStyle = 5; },
         head + "427|428" + classWeightAndTexture},
        {"0.5 mils", thickness(0.5, 0), head + kClassFillAndPen + "|10 1|464 0 -1|153"},
        {"0.0005 mils", thickness(0.0005, 0), head + kClassFillAndPen + "|10 0|464 0 -1|153"},
        {"300 mils", thickness(300, 0), head + kClassFillAndPen + "|10 255|464 0 -1|153"},
        {"-3 mils", thickness(-3, 0), head + kClassFillAndPen + "|10 0|464 0 -1|153"},
        {"0.35 mm", thickness(0.35, 2), head + kClassFillAndPen + "|10 14|464 0 -1|153"},
        {"1 point", thickness(1, 1), head + kClassFillAndPen + "|10 14|464 0 -1|153"},
        {"20 points", thickness(20, 1), head + kClassFillAndPen + "|10 255|464 0 -1|153"},
        {"an unknown unit", thickness(400, 9), head + kClassFillAndPen + "|10 1|464 0 -1|153"},
        {"selected beyond the list: the class's",
         [](tagMemberAttributes& a) {
             // The list has one entry, so index 0 is the only valid one. Selecting 1 must fall
             // back to the class weight, 429, without reading past the end.
             a.lineThicknesses.Append({3, 0});
             a.lineThicknesses.selected = 1;
         },
         head + kClassFillAndPen + classWeightAndTexture},
        {"no texture", [](tagMemberAttributes& a) { a.texture = 0; },
         head + kClassFillAndPen + "|429|464 0 0|153"},
        {"a texture with its mapping",
         [](tagMemberAttributes& a) {
             // A real texture adds calls between 464 and the reset: create the mapping, fetch its
             // handle, then set seven variables on it in a fixed order.
             a.texture = 5;
             a.mappingKind = 2;
             // Given in degrees but sent in radians: 90 arrives as 1.5708 in variable 544.
             a.mappingAngle = 90;
             a.mappingScale = 2.5;
             a.mappingRadius = 30;
             // The two offsets travel together as one point, variable 542, shown as "1,-2".
             a.mappingOffsetX = 1;
             a.mappingOffsetY = -2;
             // Shows as 547 with value 1, while 546 stays 0. Setting just one of the two flags
             // proves that they are not swapped.
             a.mappingOption2 = true;
         },
         head + kClassFillAndPen + "|429|464 0 5|471|468|360 540 k1 2|360 544 k3 1.5708" +
             "|360 543 k3 2.5|360 545 k3 30|360 542 k2 1,-2|360 546 k0 0|360 547 k0 1|153"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagMemberAttributes attributes;
        c.change(attributes);
        // The cases share one host object and one record, so the calls of the previous case have
        // to go before ApplyTo runs again.
        RecordedCalls().clear();
        attributes.ApplyTo(object_);
        EXPECT_EQ(CallsText(), c.calls);
    }
}

// Checks the state left on the object, including the colours, which the call texts leave out.
TEST_F(MemberAttributesTest, TheObjectHoldsTheAttributes) {
    tagMemberAttributes attributes;
    attributes.classIndex = 0;
    attributes.fillStyle = 2;
    attributes.fillPattern = 4;
    attributes.penStyle = 3;
    attributes.penPattern = 2;
    // Channels run to 65535. Fill and pen get clearly different colours so that an exchange of the
    // two can be noticed.
    attributes.fillForeColor = {65535, 0, 0};
    attributes.penForeColor = {0, 0, 65535};
    attributes.lineThicknesses.Append({0.35, tagLineThickness::kMillimetres});
    attributes.lineThicknesses.selected = 0;
    attributes.texture = 5;
    attributes.ApplyTo(object_);
    EXPECT_EQ(HostGetFillPattern(gHostCallback, object_), 4);
    EXPECT_EQ(HostGetPenPattern(gHostCallback, object_), -2);
    EXPECT_EQ(HostGetLineWeight(gHostCallback, object_), 14);
    EXPECT_EQ(HostGetObjectTexture(gHostCallback, object_, 0, 1), 5);
    // Each colour converts to a one-byte index, and the array follows the order in which the host
    // packs them.
    uint8_t expected[4] = {};
    const RGBColor colors[] = {attributes.fillForeColor, attributes.fillBackColor,
                               attributes.penForeColor, attributes.penBackColor};
    for (int i = 0; i < 4; ++i)
        HostRGBToColorIndex(gHostCallback, HostAddress(colors[i]), HostAddress(expected[i]));
    uint32_t packed = 0;
    HostGetObjectColors(gHostCallback, object_, HostAddress(packed));
    // Comparing bytes in memory, not a number built by shifting, keeps the check independent of
    // byte order.
    EXPECT_EQ(std::memcmp(&packed, expected, 4), 0) << "fill fore, fill back, pen fore, pen back";
    // Guards the comparison above: if red and blue shared an index, swapped fill and pen colours
    // would still pass.
    EXPECT_NE(expected[0], expected[2]);
    const intptr_t mapping = HostGetTextureMapping(gHostCallback, object_, 0);
    TypedValue angle;
    ASSERT_TRUE(HostGetObjectVariable(gHostCallback, mapping, 544, HostAddress(angle)));
    double radians = 0;
    EXPECT_TRUE(angle.GetReal(radians));
    // The mapping angle was never set, so the default of 0 must have been written as a real.
    EXPECT_EQ(radians, 0);
}

TEST_F(MemberAttributesTest, WithoutAMappingNoMappingVariableIsSet) {
    // With this routine gone no mapping comes into being. ApplyTo still asks for one with 468,
    // gets none, and must skip every 360 call yet finish with the reset.
    host_.Routines().Remove(kCreateMapping);
    tagMemberAttributes attributes;
    attributes.texture = 5;
    attributes.ApplyTo(object_);
    EXPECT_EQ(CallsText(),
              std::string("71 -1|") + kColors + "|" + kClassFillAndPen + "|429|464 0 5|468|153");
}

// Even the colour conversions, which do not involve the object, must not run for a null handle.
TEST_F(MemberAttributesTest, ANullHandleMakesNoCall) {
    tagMemberAttributes().ApplyTo(0);
    EXPECT_TRUE(RecordedCalls().empty());
}

// One mil is a thousandth of an inch, so 0.35 mm is 13.78 mils and 1 point, 1/72 inch, is 13.89;
// both give 14. Given in mils, 2.9 gives 2, 0.5 still gives 1, and 0.0005 gives 0.
TEST(MemberAttributes, LineWeightsInMils) {
    struct Case {
        tagLineThickness thickness;
        int16_t mils;
    };
    // Results stay within 0 to 255. Negative values and NaN give 0, and 1e300 must be limited
    // before it is narrowed to int16_t, since converting an out-of-range double is undefined.
    // Units 9 and -1 give 1 whatever the value.
    for (const Case& c :
         {Case{{0.5, 0}, 1}, Case{{0.0005, 0}, 0}, Case{{300, 0}, 255}, Case{{2.9, 0}, 2},
          Case{{0.35, 2}, 14}, Case{{1, 1}, 14}, Case{{20, 1}, 255}, Case{{6.53846, 2}, 255},
          Case{{-1, 1}, 0}, Case{{1e300, 2}, 255}, Case{{std::nan(""), 0}, 0}, Case{{5, -1}, 1}})
        EXPECT_EQ(LineWeightMils(c.thickness), c.mils)
            << c.thickness.value << " " << c.thickness.unit;
}

} // namespace
