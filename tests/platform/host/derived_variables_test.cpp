// Variables the host derives from the drawing: a texture resource names its
// shader (506), the shader's record of type 93 names its image (526), which
// keeps its size, and a group tells whether it lies flat (651). They follow
// the drawing and cannot be set.
#include "DrawingFixture.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "TypedValue.h"

#include <nlohmann/json.hpp>

using namespace simhost;
using namespace simhost::fixtures;
using nlohmann::json;

namespace {

// All tests here share one drawing, kept as parsed JSON: two groups that differ in a single z
// value, and two textures, of which only "Oak" has a shader. Its chain is nested through "aux":
// texture 97, shader 122, record 93, image 123. SetUp loads the drawing into the host,
// HandleVariable reads variables that hold an object, and the handles found are compared with
// those looked up by name. The parsed form is also what the saved drawing is compared with at the
// end.
const json kTexturedDrawing = json::parse(R"({
  "header": {
    "type": 1,
    "members": [{"type": 31, "name": "Layer", "members": [
      {"type": 11, "name": "Flat", "members": [
        {"type": 3, "bounds": [10, 0, 0, 10]},
        {"type": 25, "shape": {"points3D": [{"x": 0, "y": 0, "z": 0}, {"x": 5, "y": 0, "z": 0}]}}]},
      {"type": 11, "name": "Raised", "members": [
        {"type": 3, "bounds": [10, 0, 0, 10]},
        {"type": 25, "shape": {"points3D": [{"x": 0, "y": 0, "z": 0}, {"x": 5, "y": 0, "z": 7}]}}]}
    ]}],
    "aux": [{
      "type": 57,
      "members": [
        {"type": 97, "name": "Oak", "resourceIndex": 1,
         "aux": [{"type": 122, "name": "Oak Colour",
                  "aux": [{"type": 93, "name": "Oak Record",
                           "aux": [{"type": 123, "name": "oak.png",
                                    "variables": {"530": {"long": 512},
                                                  "531": {"long": 1024}}}]}]}]},
        {"type": 97, "name": "Plain", "resourceIndex": 2,
         "variables": {"507": {"long": 3}}}
      ]
    }]
  }
})");

class DerivedVariablesTest : public DrawingTest {
protected:
    // Does not call DrawingTest::SetUp, so this drawing is loaded instead of the usual one. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadDrawingJson(host, kTexturedDrawing.dump(), error)) << error;
    }

    // Starts at -1 because 0 is a real answer, meaning that no object is named. The checks do not
    // stop the test, so a failed read still returns to the caller.
    intptr_t HandleVariable(intptr_t object, int32_t number) {
        TypedValue value;
        intptr_t handle = -1;
        EXPECT_TRUE(HostGetObjectVariable(cb, object, number, AddressOf(&value)));
        EXPECT_TRUE(value.GetHandle(handle));
        return handle;
    }
};

TEST_F(DerivedVariablesTest, ATextureLeadsThroughItsShaderToTheImageAndItsSize) {
    const intptr_t texture = HostGetResourceFromIndex(cb, 1);
    ASSERT_EQ(texture, Named("Oak"));
    const intptr_t shader = HandleVariable(texture, 506);
    EXPECT_EQ(shader, Named("Oak Colour"));
    // This step is no variable: the record is searched for by type among the shader's auxiliary
    // objects, and only then does 526 lead on to the image.
    const intptr_t record = HostFindAuxObjectOfType(cb, shader, 93);
    EXPECT_EQ(record, Named("Oak Record"));
    const intptr_t image = HandleVariable(record, 526);
    EXPECT_EQ(image, Named("oak.png"));
    TypedValue value;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(HostGetObjectVariable(cb, image, 530, AddressOf(&value)));
    EXPECT_TRUE(value.GetLong(width));
    ASSERT_TRUE(HostGetObjectVariable(cb, image, 531, AddressOf(&value)));
    EXPECT_TRUE(value.GetLong(height));
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 1024);

    // Without a shader the texture names none; its own variables still answer.
    const intptr_t plain = Named("Plain");
    EXPECT_EQ(HandleVariable(plain, 506), 0);
    EXPECT_TRUE(HostGetObjectVariable(cb, plain, 507, AddressOf(&value)));
    // The shader follows the drawing: gone, the texture names none.
    HostDeleteObject(cb, shader, 0);
    EXPECT_EQ(HandleVariable(texture, 506), 0);
}

TEST_F(DerivedVariablesTest, DerivedVariablesCannotBeSetOthersOfTheSameNumberCan) {
    // The value is a plain 32-bit integer, which is why the layer's copy is read back with GetLong
    // below.
    const TypedValue handle(int32_t{42});
    EXPECT_FALSE(HostSetObjectVariable(cb, Named("Oak"), 506, AddressOf(&handle)));
    EXPECT_FALSE(HostSetObjectVariable(cb, Named("Oak Record"), 526, AddressOf(&handle)));
    // The refused set has left the derived answer as it was.
    EXPECT_EQ(HandleVariable(Named("Oak"), 506), Named("Oak Colour"));
    // 506 is derived for textures only.
    EXPECT_TRUE(HostSetObjectVariable(cb, Named("Layer"), 506, AddressOf(&handle)));
    int32_t stored = 0;
    TypedValue value;
    ASSERT_TRUE(HostGetObjectVariable(cb, Named("Layer"), 506, AddressOf(&value)));
    EXPECT_TRUE(value.GetLong(stored));
    EXPECT_EQ(stored, 42);
}

TEST_F(DerivedVariablesTest, AGroupLiesFlatWhenNothingInItLeavesThePlan) {
    // Both groups hold a rectangle and a 3D polygon whose first point has z 0. The second point
    // has z 0 in "Flat" but 7 in "Raised", and that alone makes the answer false.
    for (const auto& [name, flat] : {std::pair{"Flat", true}, std::pair{"Raised", false}}) {
        TypedValue value;
        // Starts at the opposite of what is expected, so an answer that is never written fails the
        // test.
        bool answer = !flat;
        ASSERT_TRUE(HostGetObjectVariable(cb, Named(name), 651, AddressOf(&value))) << name;
        EXPECT_TRUE(value.GetBoolean(answer));
        EXPECT_EQ(answer, flat) << name;
        EXPECT_FALSE(HostSetObjectVariable(cb, Named(name), 651, AddressOf(&value)));
    }
}

TEST_F(DerivedVariablesTest, TexturesSaveAndLoadUnchanged) {
    const std::string saved = SaveDrawingJson(host);
    // Only the resources are compared. Derived variables must stay out of the file: a 506 saved
    // with "Oak" would appear as an extra "variables" entry and break the equality.
    EXPECT_EQ(json::parse(saved)["header"]["aux"], kTexturedDrawing["header"]["aux"]);
}

} // namespace
