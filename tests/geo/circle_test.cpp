#include "geo/Geo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

void ExpectCircle(const circle& c, double x, double y, double r, double tol = 1e-12) {
    EXPECT_EQ(c.type, GEO_CIRCLE);
    EXPECT_NEAR(c.rec.center.x, x, tol);
    EXPECT_NEAR(c.rec.center.y, y, tol);
    EXPECT_NEAR(c.rec.radius, r, tol);
}

class Circle : public ::testing::Test {
protected:
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

TEST_F(Circle, ConstructionFromValues) {
    ExpectCircle(circle(), 0, 0, 0);
    ExpectCircle(circle(2.5), 0, 0, 2.5);
    ExpectCircle(circle(2, g_point(1, 3)), 1, 3, 2);
    ExpectCircle(circle(g_point(-1, 4), 0.5), -1, 4, 0.5);
    ExpectCircle(circle(CIRCLE{{7, 8}, 9}), 7, 8, 9);
    circle original(3, g_point(1, 2));
    ExpectCircle(circle(original), 1, 2, 3);
    // No invariant: a negative radius is kept as given.
    ExpectCircle(circle(-1), 0, 0, -1);
}

TEST_F(Circle, AssignmentsAnswerOne) {
    circle c(1, g_point(1, 1));
    g_point centre(4, 5);
    EXPECT_EQ(c = centre, 1);
    ExpectCircle(c, 4, 5, 1);
    EXPECT_EQ(c = 3.0, 1);
    ExpectCircle(c, 4, 5, 3);
    EXPECT_EQ(c = circle(2, g_point(0, 1)), 1);
    ExpectCircle(c, 0, 1, 2);

    c.set(g_point(2, 2), 5);
    ExpectCircle(c, 2, 2, 5);
    c.set(g_point(-2, 0));
    ExpectCircle(c, -2, 0, 5);
    c.set(1.5);
    ExpectCircle(c, -2, 0, 1.5);
    c.rad() = 4;
    EXPECT_EQ(c.rad(), 4);
    g_point at = c.center();
    EXPECT_EQ(at.x(), -2);
    EXPECT_EQ(at.y(), 0);
}

TEST_F(Circle, AssignmentFromAnObjectByItsType) {
    circle c(1, g_point(1, 1));
    circle other(2, g_point(3, 4));
    EXPECT_EQ(c = static_cast<geobject*>(&other), 1);
    ExpectCircle(c, 3, 4, 2);
    // Other kinds change nothing and leave the error state alone.
    line l(1, 0);
    g_point p(5, 5);
    EXPECT_EQ(c = static_cast<geobject*>(&l), 0);
    EXPECT_EQ(c = static_cast<geobject*>(&p), 0);
    EXPECT_EQ(c = static_cast<geobject*>(nullptr), 0);
    ExpectCircle(c, 3, 4, 2);
    EXPECT_EQ(GeoError(), 0);
}

// At a difference of exactly GeoSnap neither == nor != holds.
TEST_F(Circle, EqualityIsStrictInEachValue) {
    const double snap = GeoSnap();
    circle base(1, g_point(0, 0));
    struct Case {
        circle other;
        bool eq;
        bool ne;
    };
    const Case cases[] = {
        {circle(1, g_point(snap, 0)), false, false},
        {circle(1, g_point(0, snap)), false, false},
        {circle(1 + snap, g_point(0, 0)), false, false},
        {circle(1.005, g_point(0.005, -0.005)), true, false},
        {circle(1, g_point(0.02, 0)), false, true},
        {circle(1.02, g_point(0, 0)), false, true},
        {circle(1, g_point(0, -0.02)), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base == c.other, c.eq);
        EXPECT_EQ(base != c.other, c.ne);
    }
    // Ordering by value holds for any two circles.
    EXPECT_TRUE(base < circle(5, g_point(9, 9)));
    EXPECT_TRUE(circle(5, g_point(9, 9)) < base);
}

TEST_F(Circle, ClosestPoint) {
    circle c(2, g_point(1, 1));
    G_POINT p{4, 5};
    G_POINT q = c.GetClosestPoint(p);
    EXPECT_NEAR(q.x, 1 + 2 * 0.6, 1e-12);
    EXPECT_NEAR(q.y, 1 + 2 * 0.8, 1e-12);
    // The centre has no nearest point: the point to the right of it is taken.
    G_POINT centre{1, 1};
    q = c.GetClosestPoint(centre);
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 1);
    // Through the virtual slot the base answer stays.
    geobject& as_object = c;
    q = as_object.GetClosestPoint(G_POINT{4, 5});
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
}

TEST_F(Circle, OffsetAndScaleChangeTheRadius) {
    circle c(1, g_point(1, 1));
    geobject& o = c;
    EXPECT_EQ(o.scale(2, 4), &c);
    ExpectCircle(c, 2, 4, 3);
    o.scale(0.5);
    ExpectCircle(c, 1, 2, 1.5);
    o.offset(-0.5);
    ExpectCircle(c, 1, 2, 1);
}

TEST_F(Circle, MovesTranslateTheCentre) {
    circle c(1, g_point(5, 5));
    geobject& o = c;
    g_point by(1, 2);
    // A point is subtracted: it becomes the new origin.
    EXPECT_EQ(o.move(by), &c);
    ExpectCircle(c, 4, 3, 1);
    o.move(-1.0, 0.5);
    ExpectCircle(c, 3, 3.5, 1);
}

TEST_F(Circle, RotatesTheCentreAboutAPoint) {
    circle c(1, g_point(2, 1));
    geobject& o = c;
    g_point pivot(1, 1);
    EXPECT_EQ(o.rotate(pivot, std::numbers::pi / 2), &c);
    ExpectCircle(c, 1, 2, 1);
    // Radians are wrapped first: a quarter turn plus a full turn is a quarter turn.
    o.rotate(std::numbers::pi / 2 + 2 * std::numbers::pi, pivot);
    ExpectCircle(c, 0, 1, 1, 1e-9);
}

TEST_F(Circle, MirrorsTheCentre) {
    circle c(1, g_point(2, 1));
    geobject& o = c;
    g_point origin(0, 0);
    g_point diagonal(1, 1);
    EXPECT_EQ(o.mirror(origin, diagonal), &c);
    ExpectCircle(c, 1, 2, 1);
    // Coinciding points define no line: nothing changes.
    g_point near_origin(0.005, 0.005);
    o.mirror(origin, near_origin);
    ExpectCircle(c, 1, 2, 1);
    line level(0, 3);
    o.mirror(level);
    ExpectCircle(c, 1, 4, 1);
    o.mirror(diagonal);
    ExpectCircle(c, 1, -2, 1);
}

// A shape that meets the circle, or one that can hold nothing, answers false both ways.
TEST_F(Circle, ContainmentIsFalseForShapesThatCannotHoldIt) {
    circle c(1, g_point(0, 0));
    g_point inside(0.2, 0.1);
    line beside(0, 5);
    line across(1, 0);
    circle crossing(1, g_point(1, 0));
    for (const geobject* o :
         std::initializer_list<const geobject*>{&inside, &beside, &across, &crossing}) {
        EXPECT_FALSE(c < *o) << o->type;
        EXPECT_FALSE(c > *o) << o->type;
    }
}

} // namespace
