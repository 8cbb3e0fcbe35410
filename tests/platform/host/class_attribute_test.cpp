// Classes and object attributes through the SDK stubs: class names, indexes,
// visibility and textures, deleting a class, fill, pen, line weight, bounds,
// by-class flags, defaults and dash styles.
#include "DrawingFixture.h"

#include "simhost/Settings.h"

#include "ByClassFlags.h"
#include "HostRoutines.h"
#include "Rect2D.h"

using namespace simhost;
using namespace simhost::fixtures;

namespace {

// The tests call the SDK stubs through the callback cb on the drawing that DrawingTest provides,
// and compare what the getters report before and after a change. Objects are found by name with
// Named; results come back as return values or through output arguments passed by address. Output
// variables often start at a value that is not expected, so that a stub which writes nothing is
// noticed. The indexes, names and sizes expected here belong to that drawing, so a change to it
// must be followed here.
class ClassAttributeTest : public DrawingTest {};

// Starts from "stale" so that the empty text expected for index 9 proves that the host clears the
// name of a missing class instead of leaving the buffer alone.
std::string ClassName(HostCallbackProc cb, intptr_t index) {
    PString name("stale");
    HostGetClassName(cb, index, name.Address());
    return name.Text();
}

TEST_F(ClassAttributeTest, ClassesByIndexWithNamesVisibilityAndTextures) {
    EXPECT_EQ(HostGetMinClassIndex(cb), 0);
    EXPECT_EQ(HostGetMaxClassIndex(cb), 3);
    EXPECT_EQ(HostGetActiveClass(cb), 1);
    EXPECT_EQ(ClassName(cb, 2), "Roofs");
    EXPECT_EQ(ClassName(cb, 9), "");
    EXPECT_TRUE(HostIsValidClassIndex(cb, 0));
    EXPECT_FALSE(HostIsValidClassIndex(cb, 4));
    EXPECT_FALSE(HostIsValidClassIndex(cb, -1));
    EXPECT_FALSE(HostIsClassVisible(cb, 3));
    HostSetClassVisible(cb, 3, 1);
    EXPECT_TRUE(HostIsClassVisible(cb, 3));
    EXPECT_EQ(HostGetClassFillPattern(cb, 1), 3);
    EXPECT_EQ(HostGetClassTexture(cb, 2), 1);
    int32_t a = -1, b = -1, c = -1;
    HostGetClassPartTextures1(cb, 2, AddressOf(&a), AddressOf(&b), AddressOf(&c));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 0);
    // The two calls report different sets of three textures: the last is 0 in the first set and 1
    // in the second, so c also shows that the second call overwrote it.
    HostGetClassPartTextures2(cb, 2, AddressOf(&a), AddressOf(&b), AddressOf(&c));
    EXPECT_EQ(c, 1);
    // The texture index names the texture resource.
    PString name;
    HostGetResourceName(cb, HostGetClassTexture(cb, 2), name.Address());
    EXPECT_EQ(name.Text(), "Brick");
    int32_t index = 0;
    EXPECT_TRUE(HostGetResourceIndex(cb, PString("Wall Data").Address(), AddressOf(&index)));
    EXPECT_EQ(HostGetResourceFromIndex(cb, index), Named("Wall Data"));
    // The lookup covers resources only; a wall in the drawing is not found by its name.
    EXPECT_FALSE(HostGetResourceIndex(cb, PString("North Wall").Address(), AddressOf(&index)));
}

TEST_F(ClassAttributeTest, DeletedClassLeavesAGapAndItsObjectsFallBackToClass0) {
    const intptr_t wall = Named("North Wall");
    EXPECT_EQ(HostGetObjectClass(cb, wall), 1);
    HostDeleteClassByName(cb, PString("Walls").Address());
    EXPECT_FALSE(HostIsValidClassIndex(cb, 1));
    EXPECT_EQ(HostGetObjectClass(cb, wall), 0);
    EXPECT_EQ(HostGetActiveClass(cb), 0);
    // The indexes after the deleted class do not move up: "Roofs" stays 2, so class numbers held
    // by other objects keep their meaning.
    EXPECT_EQ(ClassName(cb, 2), "Roofs");
    HostDeleteClassByName(cb, PString("None").Address()); // class 0 stays
    EXPECT_TRUE(HostIsValidClassIndex(cb, 0));
    HostSetObjectClass(cb, wall, 1); // no such class: unchanged
    EXPECT_EQ(HostGetObjectClass(cb, wall), 0);
}

TEST_F(ClassAttributeTest, AttributesAndByClassFlags) {
    const intptr_t wall = Named("North Wall");
    EXPECT_EQ(HostGetLineWeight(cb, wall), 35);
    // An object without a weight of its own reads as the default; the North Wall has its own, 35.
    EXPECT_EQ(HostGetLineWeight(cb, Named("South Wall")), HostGetDefaultLineWeight(cb));
    EXPECT_EQ(HostGetFillPattern(cb, wall), HostGetDefaultFillPattern(cb));
    EXPECT_EQ(HostGetPenPattern(cb, wall), HostGetDefaultPenPattern(cb));
    HostSetPenPattern(cb, wall, -2);
    HostSetLineWeight(cb, wall, 14);
    EXPECT_EQ(HostGetPenPattern(cb, wall), -2);
    EXPECT_EQ(HostGetLineWeight(cb, wall), 14);

    const auto& flags = kByClassFlags;
    for (size_t i = 0; i < std::size(flags); ++i) {
        EXPECT_FALSE(flags[i].isSet(cb, wall)) << i;
        flags[i].set(cb, wall);
        // Flags are only added, so after step i exactly the flags 0 to i are set. With i = 1,
        // flags 0 and 1 must answer true and the later ones false, which catches a setter that
        // also touches another flag.
        for (size_t j = 0; j < std::size(flags); ++j)
            EXPECT_EQ(flags[j].isSet(cb, wall), j <= i) << i << " " << j;
    }
}

TEST_F(ClassAttributeTest, BoundsAreReadAndSet) {
    const intptr_t slab = Named("Slab");
    Rect2D bounds;
    ASSERT_TRUE(HostGetObjectBounds(cb, slab, AddressOf(&bounds)));
    EXPECT_EQ(bounds.right, 8000.0);
    EXPECT_EQ(bounds.top, 5000.0);
    // Top 20 lies above bottom 5, as y grows upwards in the drawing.
    const Rect2D smaller(10, 20, 30, 5); // left, top, right, bottom
    HostSetObjectBounds(cb, slab, AddressOf(&smaller));
    ASSERT_TRUE(HostGetObjectBounds(cb, slab, AddressOf(&bounds)));
    EXPECT_EQ(bounds.left, 10.0);
    EXPECT_EQ(bounds.bottom, 5.0);
    EXPECT_FALSE(HostGetObjectBounds(cb, 4711, AddressOf(&bounds)));
}

TEST_F(ClassAttributeTest, DashStylesByIndex) {
    const int16_t count = HostCountDashStyles(cb);
    ASSERT_EQ(count, 4);
    DashStyleRecord style;
    ASSERT_TRUE(HostGetDashStyle(cb, 3, AddressOf(&style)));
    EXPECT_EQ(style.count, 4);
    EXPECT_EQ(style.segments[2], 2.0f);
    // With four styles the valid indexes run from 0 to 3, so the count itself is the first one
    // refused.
    EXPECT_FALSE(HostGetDashStyle(cb, count, AddressOf(&style)));
    EXPECT_FALSE(HostGetDashStyle(cb, -1, AddressOf(&style)));
}

TEST_F(ClassAttributeTest, TexturesOfPartsAndTheirMappings) {
    const intptr_t roof = Named("Main Roof");
    int32_t parts[3] = {-1, -1, -1};
    HostGetObjectPartTextures(cb, roof, AddressOf(&parts[0]), AddressOf(&parts[1]),
                              AddressOf(&parts[2]));
    EXPECT_EQ(parts[0], 1);
    EXPECT_EQ(parts[1], 0);
    EXPECT_EQ(HostGetObjectTexture(cb, roof, 0, 1), 1);
    // A part that the roof does not have answers 0, no texture, instead of failing.
    EXPECT_EQ(HostGetObjectTexture(cb, roof, 7, 1), 0);
    EXPECT_EQ(HostGetTextureMapping(cb, roof, 0), 0);
    HostCreateTextureMapping(cb, roof, 0);
    const intptr_t mapping = HostGetTextureMapping(cb, roof, 0);
    EXPECT_NE(mapping, 0);
    // Creating a mapping twice for one part keeps the first, so a handle already held stays good.
    HostCreateTextureMapping(cb, roof, 0);
    EXPECT_EQ(HostGetTextureMapping(cb, roof, 0), mapping);
    HostDeleteObject(cb, roof, 1);
    // The mapping goes with its roof: type 0 is the answer for a handle that no longer names an
    // object.
    EXPECT_EQ(HostGetObjectType(cb, mapping), 0);
}

} // namespace
