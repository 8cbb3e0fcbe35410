// Framing members as the creator writes them: each kind's fields in order
// with the object's defaults elsewhere, refused and record-less creations,
// rotations along the axes, and the member's rectangle in plan.
#include "FramingMemberFields.h"
#include "RafterKitFixture.h"

#include "ObjectCreator.h"

#include "simhost/FramingMemberKind.h"
#include "simhost/ShapeGeometry.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"

#include <functional>
#include <map>
#include <string>
#include <variant>

using ObjectCreator::CDxNormalObjectCreator;
using simhost::FieldValue;

namespace {

class ObjectCreatorTest : public RafterKitTest {
protected:
    // Reads the member's fields back from the simulated host, keyed by field number, in the same
    // form that Expected builds.
    std::map<int, FieldValue> Fields(intptr_t member) { return MemberFields(host_, member); }

    CDxNormalObjectCreator creator_;
};

// The record's defaults with the given fields written.
std::map<int, FieldValue> Expected(std::map<int, FieldValue> written) {
    // Starting from the full set of defaults means that a creator writing a field it should leave
    // alone fails the comparison too.
    std::map<int, FieldValue> all;
    const simhost::PluginDefinition definition = simhost::FramingMemberDefinition();
    // Field numbers start at 1 and the defaults at index 0, so defaults[0] belongs to field 1.
    for (size_t i = 0; i < definition.defaults.size(); ++i)
        all[static_cast<int>(i) + 1] = definition.defaults[i];
    for (const auto& [field, value] : written)
        all[field] = value;
    return all;
}

// Builds the string explicitly, so that the variant holds text and not whatever a bare character
// pointer might convert to.
FieldValue Text(const char* text) {
    return std::string(text);
}

} // namespace

// The arguments are mostly distinct numbers, so a value landing in the wrong field shows. The
// second argument of the rafter, 30, is its rotation and appears in no field.
TEST_F(ObjectCreatorTest, EachKindWritesExactlyItsFields) {
    // The start point of each member. The beam runs from here to (400, 600), a step of 300 by 400,
    // which is why its field 9 is expected to be 500.
    const Vector2D at(100, 200);
    struct Case {
        const char* kind;
        std::function<intptr_t(CDxNormalObjectCreator&)> make;
        std::map<int, FieldValue> fields;
    };
    // Zeros and "Square" are listed where a creator writes them itself, as for the ridge and the
    // trimmer, so these cases do not lean on the defaults. Field 20 is an int32_t, and a variant
    // holding the double 1150.0 would not compare equal to it.
    const Case cases[] = {
        {"rafter",
         [&](auto& c) {
             // The arguments do not follow field order: 4 and 5 go to fields 13 and 14, the text
             // to 11, and 6 to field 12.
             return c.CreateRafter(at, 30, 50, 150, 35, 1, 2, 3, 4, 5, "Double", 6, 7, 8);
         },
         {{1, 50.0},
          {2, 150.0},
          {3, Text("rafter")},
          {7, 35.0},
          {8, 1.0},
          {9, 2.0},
          {10, 3.0},
          {11, Text("Double")},
          {12, 6.0},
          {13, 4.0},
          {14, 5.0},
          {17, 7.0},
          {18, 8.0},
          {20, int32_t{1150}}}},
        {"purlin",
         [&](auto& c) { return c.CreatePurlin(at, 900, 30, 50, 150, 11, 12); },
         {{1, 50.0},
          {2, 150.0},
          {3, Text("purlin")},
          {9, 900.0},
          {15, 11.0},
          {16, 12.0},
          {20, int32_t{1150}}}},
        {"ridge",
         [&](auto& c) { return c.CreateRidge(at, 900, 30, 50, 150, 35); },
         {{1, 50.0},
          {2, 150.0},
          {3, Text("ridge")},
          {7, 35.0},
          {8, 0.0},
          {9, 900.0},
          {10, 0.0},
          {11, Text("Square")},
          {12, 0.0},
          {13, 0.0},
          {14, 0.0},
          {20, int32_t{1150}}}},
        {"plate",
         [&](auto& c) { return c.CreatePlate(at, 900, 30, 50, 150, 11, 12); },
         {{1, 50.0},
          {2, 150.0},
          {3, Text("plate")},
          {9, 900.0},
          {15, 11.0},
          {16, 12.0},
          {20, int32_t{1150}}}},
        {"beam",
         [&](auto& c) { return c.CreateBeam(at, Vector2D(400, 600), 50, 150, 11, 12); },
         {{1, 50.0},
          {2, 150.0},
          {3, Text("beam")},
          {9, 500.0},
          {15, 11.0},
          {16, 12.0},
          {20, int32_t{1150}}}},
        {"hipvalley",
         [&](auto& c) {
             // Takes the rafter's arguments without the last two, so fields 17 and 18 must keep
             // their defaults.
             return c.CreateHipValley(at, 30, 50, 150, 35, 1, 2, 3, 4, 5, "Horizontal", 6);
         },
         {{1, 50.0},
          {2, 150.0},
          {3, Text("hipvalley")},
          {7, 35.0},
          {8, 1.0},
          {9, 2.0},
          {10, 3.0},
          {11, Text("Horizontal")},
          {12, 6.0},
          {13, 4.0},
          {14, 5.0},
          {20, int32_t{1150}}}},
        {"trimmer",
         [&](auto& c) { return c.CreateTrimmer(at, 900, 30, 50, 150); },
         {{1, 50.0},
          {2, 150.0},
          {3, Text("trimmer")},
          {9, 900.0},
          {15, 0.0},
          {16, 0.0},
          {20, int32_t{1150}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const intptr_t member = c.make(creator_);
        // Stops here on a null handle, since the checks below need a real member.
        ASSERT_NE(member, 0);
        EXPECT_EQ(HostGetObjectType(gHostCallback, member), 86);
        // Compares whole maps: a missing or surplus field number fails just as a wrong value does.
        EXPECT_EQ(Fields(member), Expected(c.fields));
    }
}

TEST_F(ObjectCreatorTest, RotationIsTheDirectionAngleOfTheMember) {
    const Vector2D origin(0, 0);
    // Angles are in degrees from the positive x axis, counterclockwise, and not negative: straight
    // down is 270, not -90. Coinciding points have no direction and give 0.
    const std::pair<Vector2D, double> cases[] = {{{0, 1}, 90}, {{0, -1}, 270}, {{-1, 0}, 180},
                                                 {{1, 0}, 0},  {{1, 1}, 45},   {{0, 0}, 0}};
    for (const auto& [end, rotation] : cases) {
        EXPECT_NEAR(ObjectCreator::MemberRotation(origin, end), rotation, 1e-9);
        // The same pair goes through a real creation, so the angle stored on the object is checked
        // as well as the helper's result. The last pair shows that a beam without length is still
        // created.
        const intptr_t beam = creator_.CreateBeam(origin, end, 50, 100, 0, 0);
        ASSERT_NE(beam, 0);
        EXPECT_NEAR(host_.Doc().Find(beam)->plugin.rotation, rotation, 1e-9);
    }
    // Coinciding ends away from the origin: the length in field 9 must come from the difference of
    // the points and be exactly 0.
    const intptr_t point = creator_.CreateBeam(Vector2D(5, 5), Vector2D(5, 5), 50, 100, 0, 0);
    // std::get throws when the field holds another type, so this checks that the length is stored
    // as a double too.
    EXPECT_EQ(std::get<double>(Fields(point)[9]), 0.0);
}

TEST_F(ObjectCreatorTest, RefusedOrRecordlessMembersGiveNull) {
    // Without a parameter record the member stays in the drawing unwritten.
    const intptr_t format = host_.Doc().Records().NewFormat(0, {{"Width", 7}}, false);
    // The format takes the member's name in the resource list before the creator runs, which sets
    // up the case of a member without a usable record.
    host_.Doc().Adopt(format);
    host_.Doc().SetName(format, "FramingMember");
    host_.Doc().AddToContainer(format, host_.Doc().ResourceList());
    // Counted after the format has been added, so that any growth below comes from the creator
    // alone.
    const size_t before = host_.Doc().Find(host_.Doc().EditContainer())->members.size();
    EXPECT_EQ(creator_.CreateTrimmer(Vector2D(0, 0), 900, 0, 50, 150), 0);
    // The null result does not mean that nothing happened: the object was made and is still in the
    // container. A caller cannot clean it up through the returned handle.
    EXPECT_EQ(host_.Doc().Find(host_.Doc().EditContainer())->members.size(), before + 1);

    // Without the plugin no object is made at all, so the count stays at the one member left by
    // the first attempt.
    host_.RemovePlugin("FramingMember");
    EXPECT_EQ(creator_.CreateTrimmer(Vector2D(0, 0), 900, 0, 50, 150), 0);
    EXPECT_EQ(host_.Doc().Find(host_.Doc().EditContainer())->members.size(), before + 1);
}

TEST_F(ObjectCreatorTest, MemberIsDrawnAsItsRectangle) {
    // Length 1000 at 90 degrees, so the axis runs from (100, 200) up to (100, 1200). The width of
    // 50 puts 25 on either side, giving x from 75 to 125. The 150 has no effect in plan.
    const intptr_t member = creator_.CreatePlate(Vector2D(100, 200), 1000, 90, 50, 150, 0, 0);
    const simhost::Chain chain = simhost::Outline(host_.Doc(), member);
    // The corner count has to hold before the loop below indexes four points.
    ASSERT_EQ(chain.points.size(), 4u);
    EXPECT_TRUE(chain.closed);
    // The order matters: it starts on the right of the axis at the start point, follows that side
    // to the far end and returns on the left, which is counterclockwise.
    const std::pair<double, double> corners[] = {{125, 200}, {125, 1200}, {75, 1200}, {75, 200}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(chain.points[i].x, corners[i].first, 1e-9);
        EXPECT_NEAR(chain.points[i].y, corners[i].second, 1e-9);
    }
}
