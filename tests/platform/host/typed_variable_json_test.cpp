// Object variables written typed in a drawing: they load into the values a
// plug-in reads with TypedValue, save back in the same forms, and bad typed
// values are refused with a reason.
#include "DrawingFixture.h"

#include "HostRoutines.h"
#include "TypedValue.h"

#include <nlohmann/json.hpp>

using namespace simhost;
using namespace simhost::fixtures;
using nlohmann::json;

namespace {

// Builds a small drawing around a set of variables, loads it into the host and follows the values
// through the plug-in calls and back into JSON. DrawingWithVariables nests them in one object,
// "Face", inside one layer, and Variable reads them from there after a successful load. A second
// route starts from a TypedValue that a plug-in call stores, and checks which form the save
// chooses and that loading restores the same bytes.
std::string DrawingWithVariables(const json& variables) {
    json drawing = {
        {"header",
         {{"type", 1},
          {"members",
           {{{"type", 31},
             {"name", "Layer"},
             {"members", {{{"type", 71}, {"name", "Face"}, {"variables", variables}}}}}}}}}};
    return drawing.dump();
}

// Keys are variable numbers, and each value is an object whose single key names the form. Number 7
// gives its kind and bytes directly: hex 2a is the handle 42 that a later test reads.
const json kTypedVariables = {
    {"1", {{"bool", true}}},
    {"2", {{"short", -12}}},
    {"3", {{"long", 2000000000}}},
    {"4", {{"real", 0.1}}},
    {"5", {{"point", {1.5, -2.25}}}},
    {"6", {{"text", "Hip 2"}}},
    {"7", {{"kind", 18}, {"value", "2a"}}}, // a kind without a typed form stays hex
    {"8", {{"bool", false}}},
};

class TypedVariableJsonTest : public DrawingTest {
protected:
    // Needs a loaded drawing with an object named "Face". If the read fails, the test is marked as
    // failed and goes on with a default value.
    TypedValue Variable(int32_t number) {
        TypedValue value;
        EXPECT_TRUE(HostGetObjectVariable(cb, Named("Face"), number, AddressOf(&value)));
        return value;
    }
};

TEST_F(TypedVariableJsonTest, TypedVariablesLoadSaveAndLoadAgainUnchanged) {
    const std::string text = DrawingWithVariables(kTypedVariables);
    std::string error;
    ASSERT_TRUE(LoadDrawingJson(host, text, error)) << error;
    const std::string saved = SaveDrawingJson(host);
    // Compares the members alone, since a save may write more into the header than the short input
    // text had.
    EXPECT_EQ(json::parse(saved)["header"]["members"], json::parse(text)["header"]["members"]);
    ASSERT_TRUE(LoadDrawingJson(host, saved, error)) << error;
    // Text against text: a second round must change nothing at all, not even the order or the way
    // numbers are written.
    EXPECT_EQ(SaveDrawingJson(host), saved);
}

TEST_F(TypedVariableJsonTest, TypedVariablesReachPlugInsAsTheirKinds) {
    std::string error;
    ASSERT_TRUE(LoadDrawingJson(host, DrawingWithVariables(kTypedVariables), error)) << error;
    bool flag = false;
    // flag started as false, so this also proves that the stored true arrived.
    EXPECT_TRUE(Variable(1).GetBoolean(flag) && flag);
    int16_t small = 0;
    EXPECT_TRUE(Variable(2).GetShort(small));
    EXPECT_EQ(small, -12);
    int32_t large = 0;
    EXPECT_TRUE(Variable(3).GetLong(large));
    EXPECT_EQ(large, 2000000000);
    double real = 0;
    EXPECT_TRUE(Variable(4).GetReal(real));
    // Exact on purpose: the text 0.1 has to give the same double as the literal.
    EXPECT_EQ(real, 0.1);
    const TypedValue point = Variable(5);
    ASSERT_EQ(point.kind, TypedValue::kPoint);
    Vector2D stored;
    std::memcpy(&stored, point.value, sizeof stored);
    EXPECT_EQ(stored.x, 1.5);
    EXPECT_EQ(stored.y, -2.25);
    // A Pascal string: one length byte and at most 255 characters, so 256 bytes hold the longest.
    unsigned char name[256] = {};
    EXPECT_TRUE(Variable(6).GetPString(name));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Hip 2");
    intptr_t handle = 0;
    EXPECT_TRUE(Variable(7).GetHandle(handle));
    EXPECT_EQ(handle, 42);
}

// A value set by a plug-in that no typed form gives back exactly is saved in
// hex, and a typed one in its form.
TEST_F(TypedVariableJsonTest, OnlyExactValuesAreSavedTyped) {
    struct Case {
        const char* what;
        TypedValue value;
        json saved; // null: the hex form
    };
    TypedValue wideBoolean(true);
    // Saved as a boolean this byte would come back as 1 and the 2 would be lost, so the value must
    // fall back to hex.
    wideBoolean.value[0] = 2;
    TypedValue trailingBytes(int16_t{5});
    // A short fills bytes 0 and 1. The typed form has no place for a mark in byte 3.
    trailingBytes.value[3] = 1;
    // JSON has no notation for infinity, so a real or a transform containing it cannot be written
    // as numbers.
    TypedValue infinite(std::numeric_limits<double>::infinity());
    Transform3D unbounded;
    unbounded.offset.z = std::numeric_limits<double>::infinity();
    TypedValue infiniteTransform(unbounded);
    // Length byte 2, then the letter a and a line feed.
    TypedValue controlText(reinterpret_cast<const unsigned char*>("\2a\n"));
    const Case cases[] = {
        {"short", TypedValue(int16_t{-3}), {{"short", -3}}},
        {"point", TypedValue(Vector2D(3, 4)), {{"point", {3.0, 4.0}}}},
        {"text", TypedValue(reinterpret_cast<const unsigned char*>("\3abc")), {{"text", "abc"}}},
        {"boolean byte other than 0 and 1", wideBoolean, nullptr},
        {"bytes past the value", trailingBytes, nullptr},
        {"infinite real", infinite, nullptr},
        {"control character in a text", controlText, nullptr},
        {"transform",
         TypedValue(Transform3D()),
         {{"transform", {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0}}}},
        {"transform with an infinite number", infiniteTransform, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(HostSetObjectVariable(cb, Named("Slab"), 9, AddressOf(&c.value)));
        const std::string saved = SaveDrawingJson(host);
        // The first member of the first layer is the slab, whose variable 9 was just set.
        const json variable =
            json::parse(saved)["header"]["members"][0]["members"][0]["variables"]["9"];
        // For the hex form the kind is enough here; the bytes themselves are checked after the
        // reload.
        if (c.saved.is_null())
            EXPECT_EQ(variable["kind"], c.value.kind);
        else
            EXPECT_EQ(variable, c.saved);
        std::string error;
        ASSERT_TRUE(LoadDrawingJson(host, saved, error)) << error;
        TypedValue loaded;
        ASSERT_TRUE(HostGetObjectVariable(cb, Named("Slab"), 9, AddressOf(&loaded)));
        // Compares the whole structure, unused bytes included, so the marks set beyond a value
        // count as well.
        EXPECT_EQ(std::memcmp(&loaded, &c.value, sizeof loaded), 0);
    }
}

TEST_F(TypedVariableJsonTest, BadTypedValuesAreRefused) {
    // Each entry breaks one rule: 40000 exceeds the 32767 of a short, 1.5 is not whole, a point
    // needs two numbers and a transform twelve, and 256 characters are one more than a length byte
    // can count.
    const json cases[] = {
        {{"short", 40000}},
        {{"short", 1.5}},
        {{"long", "7"}},
        {{"bool", 1}},
        {{"real", "x"}},
        {{"point", {1}}},
        {{"point", {1, "y"}}},
        {{"text", 5}},
        {{"text", std::string(256, 'a')}},
        {{"transform", {1, 0, 0}}},
    };
    for (const json& value : cases) {
        SCOPED_TRACE(value.dump());
        std::string error;
        EXPECT_FALSE(LoadDrawingJson(host, DrawingWithVariables({{"1", value}}), error));
        // The reason has to name the typed variable; a load that failed for something else would
        // not pass.
        EXPECT_NE(error.find("typed object variable"), std::string::npos) << error;
    }
}

} // namespace
