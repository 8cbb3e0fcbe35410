/*
 * Checks an item as a view on one cell of a list, and how moves, turns, mirrors, scaling and
 * offsets reach the shape behind that cell. OwnedBody() builds lists whose values live in the
 * list's own storage, while objects added with + are stored by address and change themselves. A
 * transform on a list runs over its cells, and reading list[i] afterwards shows the new values
 * because an item holds no copy. Numbers and keywords pass through unchanged.
 */
#include "list_fixture.h"
#include "vertical_slope.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

class ListItem : public ListTest {};

TEST_F(ListItem, ViewsACellOrNone) {
    geoitem none;
    // The item's own type() hides the data member of the same name in the base class, so the cast
    // is needed to read it.
    EXPECT_EQ(static_cast<geobject&>(none).type, GEO_ITEM);
    EXPECT_EQ(none.cell, nullptr);
    EXPECT_EQ(none.type(), 0);
    EXPECT_EQ(none.closed(), 0);
    EXPECT_EQ(none.scale(2.0), &none);
    EXPECT_EQ((none % none).count(), 0);

    geolist list = OwnedBody().Point(1, 2).List();
    geoitem item = list[0];
    geoitem copy(item);
    geoitem assigned;
    assigned = copy;
    EXPECT_EQ(assigned.cell, list.body->items);
    // A negative type marks a value owned by the list; the same positive type marks an object
    // stored by address.
    EXPECT_EQ(assigned.type(), -GEO_POINT);
}

// Scaling a list changes the objects and owned values of its cells and leaves numbers alone.
TEST_F(ListItem, ScalingAListChangesShapesButNotNumbers) {
    g_point p(1, 2);
    line l(1.0, 1.0);
    geolist list = OwnedBody().Point(3, 4).Number(2.5).List();
    // Added objects go ahead of the cells already there, giving line, point, owned point, number;
    // hence indexes 2 and 3 below.
    list + p + l;
    EXPECT_EQ(list.scale(2.0), &list);
    EXPECT_DOUBLE_EQ(p.x(), 2);
    EXPECT_DOUBLE_EQ(p.y(), 4);
    // Scaling about the origin turns y = x + 1 into y = x + 2.
    EXPECT_DOUBLE_EQ(l.laxe(), 2);
    ExpectValues(list[2], {6, 8});
    EXPECT_EQ(list[3].cell->data.number, 2.5);
}

TEST_F(ListItem, AnObjectCellAnswersWithTheObject) {
    g_point p(1, 2);
    geolist list(p);
    geoitem item = list[0];
    EXPECT_EQ(item.move(1.0, 1.0), &p);
    EXPECT_DOUBLE_EQ(p.x(), 2);
    line axis(0.0, 0.0);
    EXPECT_EQ(item.mirror(axis), &p);
    EXPECT_DOUBLE_EQ(p.y(), -3);
}

TEST_F(ListItem, NumbersAndKeywordsStayAsTheyAre) {
    geolist list = OwnedBody().Number(1.5).Keyword(9).List();
    g_point c(1, 1);
    line axis(0.0, 0.0);
    for (short i = 0; i < 2; ++i) {
        geoitem item = list[i];
        // Without a shape to change, the item answers with its own address; over an object cell it
        // answers with the object's address.
        EXPECT_EQ(item.rotate(c, 1.0), &item);
        EXPECT_EQ(item.offset(2.0), &item);
        EXPECT_EQ(item.mirror(axis), &item);
        EXPECT_FALSE(item < axis);
        EXPECT_FALSE(item > axis);
        EXPECT_EQ((item % axis).count(), 0);
        EXPECT_EQ((item << axis).count(), 0);
        EXPECT_EQ((item >> axis).count(), 0);
    }
    EXPECT_EQ(list[0].cell->data.number, 1.5);
    EXPECT_EQ(list[1].cell->data.code, 9);
}

TEST_F(ListItem, AnOwnedPointIsMovedButCutsNothing) {
    geolist list = OwnedBody().Point(1, 2).List();
    geoitem item = list[0];
    g_point shift(1, 1);
    item.move(shift);
    ExpectValues(item, {0, 1});
    line axis(0.0, 0.0);
    EXPECT_EQ((item % axis).count(), 0);
    EXPECT_EQ((item << axis).count(), 0);
    EXPECT_FALSE(item < axis);
}

TEST_F(ListItem, RotatingAnArcTurnsItsCentreAndRange) {
    geolist list = OwnedBody().Arc(1, 0, 2, 0, std::numbers::pi / 2).Ray(1, 0, 3.0).List();
    g_point origin;
    // A full turn more is wrapped away before the rotation.
    list.rotate(origin, std::numbers::pi / 2 + 6.28318530718);
    ExpectValues(list[0], {0, 1, 2, std::numbers::pi / 2, std::numbers::pi}, 1e-9);
    // The direction 3.0 + pi/2 is about 4.57, beyond pi, so one full turn is taken off.
    ExpectValues(list[1], {0, 1, 3.0 + std::numbers::pi / 2 - 2 * std::numbers::pi}, 1e-9);
}

TEST_F(ListItem, MirroringReflectsPointsAndDirections) {
    geolist list = OwnedBody()
                       .Ray(1, 1, std::numbers::pi / 4)
                       .Arc(1, 1, 1, 0, std::numbers::pi / 2)
                       .Segment(0, 1, 2, 3)
                       .List();
    line axis(0.0, 0.0);
    list.mirror(axis);
    ExpectValues(list[0], {1, -1, -std::numbers::pi / 4});
    // A mirror reverses the sense of the arc, so its ends are negated and swapped to stay
    // counter-clockwise: 0..pi/2 becomes -pi/2..0.
    ExpectValues(list[1], {1, -1, 1, -std::numbers::pi / 2, 0});
    ExpectValues(list[2], {0, -1, 2, -3});

    line upright(kVertical, 0.0);
    list.mirror(upright);
    // In the line x = 0 an angle t becomes pi - t, again with swapped ends: 0 gives the start pi,
    // and -pi/2 gives the end 3*pi/2, wrapped to -pi/2.
    ExpectValues(list[1],
                 {-1, -1, 1, std::numbers::pi, 3 * std::numbers::pi / 2 - 2 * std::numbers::pi});

    g_point centre(0, 0);
    list.mirror(centre);
    ExpectValues(list[0], {1, 1, std::numbers::pi / 4});

    // Through two points: the line through them; nothing when they coincide.
    g_point a(0, 0);
    g_point b(2, 0);
    list.mirror(a, b);
    ExpectValues(list[0], {1, -1, -std::numbers::pi / 4});
    list.mirror(a, a);
    ExpectValues(list[0], {1, -1, -std::numbers::pi / 4});
}

TEST_F(ListItem, ScalingStretchesAnglesAndAveragesTheRadius) {
    geolist list = OwnedBody()
                       .Arc(1, 1, 2, std::numbers::pi / 4, std::numbers::pi / 2)
                       .Ray(1, 1, std::numbers::pi / 4)
                       .List();
    list.scale(1.0, 3.0);
    // The radius takes the mean of the factors, 2 * (1 + 3) / 2 = 4. The direction (1, 1)
    // stretches to (1, 3), while pi/2 stays upright.
    ExpectValues(list[0], {1, 3, 4, std::atan2(3.0, 1.0), std::numbers::pi / 2}, 1e-12);
    ExpectValues(list[1], {1, 3, std::atan2(3.0, 1.0)}, 1e-12);

    geolist flat = OwnedBody().Arc(1, 1, 2, 0.5, 1.0).Ray(1, 1, 0.5).List();
    flat.scale(0.0, 0.0);
    // With zero factors the arc keeps even its centre; the ray's start falls to the origin, but
    // its angle stays because a zero vector has no direction.
    ExpectValues(flat[0], {1, 1, 2, 0.5, 1.0});
    ExpectValues(flat[1], {0, 0, 0.5});
}

TEST_F(ListItem, OffsetMovesPiecesToTheRightOfTheirDirection) {
    geolist list = OwnedBody()
                       .Ray(0, 0, 0)
                       .Segment(0, 0, 2, 0)
                       .Segment(1, 1, 1, 1)
                       .Arc(0, 0, 1, 0, 1)
                       .Point(5, 5)
                       .List();
    // Right of direction 0 is downwards, so y drops by 2. For a counter-clockwise arc, right is
    // outwards and the radius grows from 1 to 3. A segment of no length has no direction and
    // stays, as does a point.
    list.offset(2.0);
    ExpectValues(list[0], {0, -2, 0});
    ExpectValues(list[1], {0, -2, 2, -2});
    ExpectValues(list[2], {1, 1, 1, 1});
    ExpectValues(list[3], {0, 0, 3, 0, 1});
    ExpectValues(list[4], {5, 5});
}

TEST_F(ListItem, AnOwnedPolygonIsClosedWhenItsEndsMeet) {
    geolist list = OwnedBody()
                       .Polygon({0, 0, 1, 0, 1, 1, 0.005, 0})
                       .Polygon({0, 0, 1, 0, 1, 1})
                       .Polygon({})
                       .Point(0, 0)
                       .List();
    EXPECT_NE(list[0].closed(), 0);
    EXPECT_EQ(list[1].closed(), 0);
    EXPECT_EQ(list[2].closed(), 0);
    EXPECT_EQ(list[3].closed(), 0);
    g_point shift(-1, -1);
    list.move(shift);
    // The leading 4 is the vertex count. Moving by a point subtracts it, so (-1, -1) adds 1 to
    // each coordinate.
    ExpectValues(list[0], {4, 0, 1, 1, 2, 1, 2, 2, 1.005, 1});
}

} // namespace
