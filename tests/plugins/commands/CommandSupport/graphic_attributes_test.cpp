// Copying graphic attributes between objects of the simulated host: every
// attribute and the class are copied, end markers from lines and arcs only,
// and by-class flags are set where the source has them, never cleared.
#include "GraphicAttributes.h"

#include "HostRoutines.h"
#include "Rect2D.h"
#include "Vector2D.h"

#include "simhost/SimHost.h"

#include <gtest/gtest.h>

using namespace simhost;

namespace {

// Runs CopyGraphicAttributes against documents of the simulated host and reads the outcome
// straight from the host's objects. The fixture gives a test a new document with one extra class
// at index 3, creates shapes through the host callback, which takes coordinates as integer
// addresses, and resolves the returned handles to objects that the test can edit. One test carries
// a line's values into a second line and then a rectangle's into the same target; the other goes
// through the by-class bits one at a time.
template <class T> intptr_t AddressOf(const T* value) {
    return reinterpret_cast<intptr_t>(value);
}

class GraphicAttributesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.NewDocument();
        ClassEntry walls;
        walls.name = "Walls";
        // Index 3 has to exist before a test assigns it to an object. A fatal failure here keeps
        // the test body from running.
        ASSERT_TRUE(host.Doc().Classes().Put(3, walls));
    }

    intptr_t Line() {
        const Vector2D start(0, 0), end(100, 0);
        return HostCreateLine(cb, AddressOf(&start), AddressOf(&end));
    }
    intptr_t Rectangle() {
        const Rect2D box(0, 10, 10, 0);
        return HostCreateRectangle(cb, AddressOf(&box));
    }
    HostObject& Object(intptr_t handle) { return *host.Doc().Find(handle); }

    SimHost host;
    // Declared after host because members are initialised in declaration order and this
    // initialiser calls into host.
    HostCallbackProc cb = host.Callback();
};

TEST_F(GraphicAttributesTest, CopiesEachAttributeTheClassAndTheMarkersOfALine) {
    const intptr_t source = Line();
    // Five different values, so one that landed in the wrong field would break the comparison
    // below.
    Object(source).attributes = {-3, -2, 35, 0x01020304, 0};
    Object(source).classIndex = 3;
    Object(source).shape.markers = {4, 5, 6};
    Object(source).shape.markerFlags = {true, false};
    const intptr_t target = Line();
    CopyGraphicAttributes(cb, source, target);
    EXPECT_EQ(Object(target).attributes, Object(source).attributes);
    EXPECT_EQ(Object(target).classIndex, 3);
    EXPECT_EQ(Object(target).shape.markers, Object(source).shape.markers);
    EXPECT_EQ(Object(target).shape.markerFlags, Object(source).shape.markerFlags);

    // A rectangle has no markers to give: the line keeps its own.
    const intptr_t box = Rectangle();
    Object(box).attributes.lineWeight = 70;
    CopyGraphicAttributes(cb, box, target);
    EXPECT_EQ(Object(target).attributes.lineWeight, 70);
    EXPECT_EQ(Object(target).shape.markers, (std::array<int16_t, 3>{4, 5, 6}));

    const Attributes before = Object(target).attributes;
    // Handle 0 is tried as source and then as target; neither call may change the line.
    CopyGraphicAttributes(cb, 0, target);
    CopyGraphicAttributes(cb, box, 0);
    EXPECT_EQ(Object(target).attributes, before);
}

TEST_F(GraphicAttributesTest, SetsTheSourcesByClassFlagsAndClearsNone) {
    const uint8_t flags[] = {kAttrByClass1,      kFillByClass1, kFillByClass2,
                             kLineWeightByClass, kPenByClass1,  kPenByClass2};
    for (const uint8_t flag : flags) {
        SCOPED_TRACE(int(flag));
        const intptr_t source = Rectangle();
        Object(source).attributes.byClass = flag;
        const intptr_t bare = Rectangle();
        CopyGraphicAttributes(cb, source, bare);
        EXPECT_EQ(Object(bare).attributes.byClass, flag);

        // A target with every other flag keeps them.
        const intptr_t full = Rectangle();
        // A flag of 0x04, for example, leaves 0x3B here, and adding the source's bit gives 0x3F
        // again.
        const uint8_t others = static_cast<uint8_t>(0x3F & ~flag);
        Object(full).attributes.byClass = others;
        CopyGraphicAttributes(cb, source, full);
        EXPECT_EQ(Object(full).attributes.byClass, 0x3F);

        const intptr_t none = Rectangle();
        // The copy above filled the target to 0x3F, so the starting value is restored before a
        // source without flags is tried.
        Object(full).attributes.byClass = others;
        CopyGraphicAttributes(cb, none, full);
        EXPECT_EQ(Object(full).attributes.byClass, others);
    }
}

} // namespace
