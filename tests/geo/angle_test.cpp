/*
 * Pins down how an angle is built from numbers, points, lines and pairs of objects, and how it
 * then behaves in arithmetic, comparisons and transforms. Values are signed radians inside, while
 * plain numbers passed in count as degrees. Constructors report failure through the global
 * GeoError() code, so the fixture clears it around each test. Many expectations fix boundary
 * behaviour: when whole turns are taken off, and how small a difference counts as none.
 */
#include "geo/Geo.h"
#include "vertical_slope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Two pi to eleven decimals; it is about 4e-13 off the exact value, within the 1e-12 tolerance of
// the checks that use it.
const double kTurn = 6.28318530718;

class Angle : public ::testing::Test {
protected:
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

struct UnitCase {
    double v;
    char unit;
    double radians;
};

// Angle already derives from ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in that base a second time.
class AngleUnits : public Angle, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(AngleUnits, ConstructorsKeepTheSignAndReduceByWholeTurns) {
    const UnitCase& c = GetParam();
    EXPECT_NEAR(angle(c.v, c.unit).rad(), c.radians, 1e-12);
}

// Whole turns go but the sign stays: -90 is not turned into 270. The unit 'x' is read as degrees,
// so -400 becomes -40. With 'q' the fraction is dropped and the number picks the middle of a
// quadrant: 1.9 acts as 1, values from 0 down give 3pi/4, and values from 3 up give -pi/4.
INSTANTIATE_TEST_SUITE_P(Table, AngleUnits,
                         ::testing::Values(UnitCase{-90.0, 'd', -std::numbers::pi / 2},
                                           UnitCase{450.0, 'd', std::numbers::pi / 2},
                                           UnitCase{-400.0, 'x', -40 * std::numbers::pi / 180},
                                           UnitCase{7.0, 'r', 7.0 - kTurn},
                                           UnitCase{-7.0, 'r', -7.0 + kTurn},
                                           UnitCase{1.0, 'q', std::numbers::pi / 4},
                                           UnitCase{1.9, 'q', std::numbers::pi / 4},
                                           UnitCase{0.0, 'q', 3 * std::numbers::pi / 4},
                                           UnitCase{-5.0, 'q', 3 * std::numbers::pi / 4},
                                           UnitCase{2.0, 'q', -3 * std::numbers::pi / 4},
                                           UnitCase{3.0, 'q', -std::numbers::pi / 4},
                                           UnitCase{9.0, 'q', -std::numbers::pi / 4}));

TEST_F(Angle, DegreesMinutesAndSeconds) {
    EXPECT_EQ(angle().type, GEO_ANGLE);
    EXPECT_EQ(angle().rad(), 0.0);
    EXPECT_NEAR(angle(-90.0).rad(), -std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(angle(450.0).rad(), std::numbers::pi / 2, 1e-10);
    EXPECT_NEAR(angle(10.0, 30.0).deg(), 10.5, 1e-12);
    // 30 minutes add 0.5 degrees and 36 seconds add 36 / 3600 = 0.01.
    EXPECT_NEAR(angle(10.0, 30.0, 36.0).deg(), 10.51, 1e-12);
    angle a;
    a = 370.0;
    // Conversion to double gives degrees, not the radians of rad().
    EXPECT_NEAR(double(a), 10.0, 1e-9);
    angle copy(a);
    EXPECT_EQ(copy.rad(), a.rad());
}

TEST_F(Angle, QuadrantOfTheValue) {
    EXPECT_EQ(angle(1.0, 'q').quadrant(), 0);
    // The upper bound belongs to the quadrant: pi/2 is still 0, -pi/2 is 3, and so is 0.
    EXPECT_EQ(angle(std::numbers::pi / 2, 'r').quadrant(), 0);
    EXPECT_EQ(angle(100.0).quadrant(), 1);
    EXPECT_EQ(angle(-100.0).quadrant(), 2);
    EXPECT_EQ(angle(-std::numbers::pi / 2, 'r').quadrant(), 3);
    EXPECT_EQ(angle(0.0).quadrant(), 3);
}

TEST_F(Angle, FromPoints) {
    g_point origin(0, 0);
    g_point corner(1, 1);
    EXPECT_NEAR(angle(corner).rad(), std::numbers::pi / 4, 1e-15);
    EXPECT_EQ(GeoError(), 0);
    g_point tiny(0.005, 0.005);
    // Both coordinates are too small to give a direction, which is reported as code 2.
    angle none(tiny);
    EXPECT_EQ(GeoError(), 2);

    g_point almost_up(0.005, 3);
    // A sideways difference of 0.005 counts as none, so the result is exactly pi/2 and not
    // atan2(3, 0.005).
    EXPECT_EQ(angle(origin, almost_up).rad(), std::numbers::pi / 2);
    g_point same(0.001, -0.001);
    EXPECT_EQ(angle(origin, same).rad(), 0.0);
    g_point left(-3, -3);
    EXPECT_NEAR(angle(origin, left).rad(), -3 * std::numbers::pi / 4, 1e-15);

    g_point a(2, 0);
    g_point b(0, 0);
    g_point c(0, 5);
    EXPECT_NEAR(angle(a, b, c).rad(), std::numbers::pi / 2, 1e-15);
    g_point straight(-1, 0);
    EXPECT_NEAR(angle(a, b, straight).rad(), std::numbers::pi, 1e-15);
}

TEST_F(Angle, AtAVertexWithoutASideHasNone) {
    g_point a(2, 0);
    g_point b(0, 0);
    // The second side runs from b to b and has no direction.
    angle at(a, b, b);
    EXPECT_EQ(at.rad(), 0.0);
    EXPECT_EQ(GeoError(), 2);
}

TEST_F(Angle, FromLines) {
    line diagonal(1, 0);
    line falling(-1, 3);
    line level(0, 2);
    line vertical(kVertical, 4);
    EXPECT_NEAR(angle(diagonal).rad(), std::numbers::pi / 4, 1e-15);
    EXPECT_NEAR(angle(falling).rad(), -std::numbers::pi / 4, 1e-15);
    EXPECT_EQ(angle(vertical).rad(), std::numbers::pi / 2);
    angle a;
    a = level;
    EXPECT_EQ(a.rad(), 0.0);

    // The slopes stand at pi/4 and -pi/4; the difference of -pi/2 comes out as pi/2, since
    // undirected lines repeat every half turn.
    EXPECT_NEAR(angle(diagonal, falling).rad(), std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(angle(level, diagonal).rad(), std::numbers::pi / 4, 1e-15);
    // Directed: the falling line taken upwards points to 3pi/4, the diagonal downwards to -3pi/4.
    EXPECT_NEAR(angle(diagonal, 1, falling, 1).rad(), std::numbers::pi / 2, 1e-12);
    // From 3pi/4 to -3pi/4 is -3pi/2, and adding a turn makes it pi/2.
    EXPECT_NEAR(angle(falling, 1, diagonal, 0).rad(), kTurn - 3 * std::numbers::pi / 2, 1e-12);
}

TEST_F(Angle, FromTwoObjects) {
    g_point p(1, 1);
    circle c(g_point(1, 4), 2);
    line level(0, 3);
    line diagonal(1, 0);
    // The circle stands for its centre (1, 4), straight above p; swapping the arguments reverses
    // the direction.
    EXPECT_NEAR(angle(p, static_cast<geobject&>(c)).rad(), std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(angle(static_cast<geobject&>(c), p).rad(), -std::numbers::pi / 2, 1e-15);
    // From the position to its foot on the line, either way round; the direction upwards comes
    // out a full turn below pi/2.
    EXPECT_NEAR(angle(static_cast<geobject&>(p), static_cast<geobject&>(level)).rad(),
                -3 * std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(angle(static_cast<geobject&>(level), static_cast<geobject&>(c)).rad(),
                -std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(angle(static_cast<geobject&>(level), static_cast<geobject&>(diagonal)).rad(),
                std::numbers::pi / 4, 1e-15);
    EXPECT_EQ(GeoError(), 0);

    // The point (1, 1) lies on the diagonal, so there is no direction to a foot: code 1. An angle
    // as an operand gives code 3 below.
    angle on_line(static_cast<geobject&>(p), static_cast<geobject&>(diagonal));
    EXPECT_EQ(GeoError(), 1);
    GeoError() = 0;
    angle unsupported(static_cast<geobject&>(on_line), static_cast<geobject&>(p));
    EXPECT_EQ(GeoError(), 3);
}

TEST_F(Angle, Arithmetic) {
    angle a(170.0);
    angle b(-170.0);
    // A result past half a turn loses one turn: 340 becomes -20, while 300 + 300 = 600 becomes
    // 240. Values beyond 180 degrees are therefore possible after a sum.
    EXPECT_NEAR((a - b).deg(), -20.0, 1e-9);
    EXPECT_NEAR((a + b).deg(), 0.0, 1e-9);
    angle c(300.0);
    EXPECT_NEAR((c + c).deg(), 240.0, 1e-9);
    EXPECT_NEAR((a - 200.0).deg(), -30.0, 1e-9);

    a += 20.0;
    EXPECT_NEAR(a.deg(), -170.0, 1e-9);
    a -= 20.0;
    EXPECT_NEAR(a.deg(), 170.0, 1e-9);
    angle d(0.5, 'r');
    d *= 8.0;
    EXPECT_NEAR(d.rad(), 4.0 - kTurn, 1e-12);

    angle e(6.0, 'r');
    e /= 0.5;
    // Division does not take off whole turns, unlike the multiplication above.
    EXPECT_EQ(e.rad(), 12.0);

    angle f(30.0);
    EXPECT_NEAR(f.sin(), 0.5, 1e-15);
    EXPECT_NEAR(f.cos(), std::sqrt(3.0) / 2, 1e-15);
    EXPECT_NEAR(f.tan(), 1 / std::sqrt(3.0), 1e-15);
    // This is the arc tangent of the radian value itself, not the inverse of tan().
    EXPECT_EQ(f.atan(), std::atan(f.rad()));
}

// Equality and the inclusive comparisons allow a difference below 0.001, while < and > are strict.
// So 0 and 0.0005 are both equal and ordered. At a difference of exactly 0.001, == and != are both
// false; != is not the negation of ==.
TEST_F(Angle, ComparisonsWithAngles) {
    angle zero(0.0, 'r');
    angle near(0.0005, 'r');
    angle edge(0.001, 'r');
    EXPECT_TRUE(zero == near);
    EXPECT_FALSE(zero != near);
    EXPECT_FALSE(zero == edge);
    EXPECT_FALSE(zero != edge);
    EXPECT_TRUE(zero < near);
    EXPECT_TRUE(near > zero);
    EXPECT_TRUE(near >= edge);
    EXPECT_FALSE(zero >= edge);
    EXPECT_TRUE(edge <= near);
    EXPECT_FALSE(edge <= zero);
}

TEST_F(Angle, ComparisonsWithDegreesWrapTheNumber) {
    angle a(-170.0);
    // 190 degrees is wrapped to -170 before the comparison.
    EXPECT_TRUE(a == 190.0);
    EXPECT_FALSE(a != 190.0);
    EXPECT_TRUE(a != 170.0);
    EXPECT_TRUE(a < 0.0);
    EXPECT_TRUE(a > -175.0);
    EXPECT_TRUE(a >= -170.0);
    EXPECT_TRUE(a <= -170.0);
    EXPECT_FALSE(a <= -171.0);
}

TEST_F(Angle, TransformsTurnTheDirection) {
    g_point centre(5, 5);
    angle a(30.0);
    EXPECT_EQ(a.offset(4.0), &a);
    a.move(3.0, 4.0);
    a.move(centre);
    a.scale(2.0);
    EXPECT_NEAR(a.deg(), 30.0, 1e-12);

    a.rotate(std::numbers::pi, centre);
    // 30 + 180 = 210 wraps to -150; turning by -60 then gives -210, which wraps to 150.
    EXPECT_NEAR(a.deg(), -150.0, 1e-9);
    a.rotate(centre, angle(-60.0));
    EXPECT_NEAR(a.deg(), 150.0, 1e-9);

    angle b(45.0);
    b.scale(1.0, 2.0);
    // Stretching y by 2 doubles the tangent, from 1 to 2. Scaling both axes by 0 would leave no
    // direction, so the old one stays.
    EXPECT_NEAR(b.rad(), std::atan(2.0), 1e-15);
    b.scale(0.0, 0.0);
    EXPECT_NEAR(b.rad(), std::atan(2.0), 1e-15);

    angle m(30.0);
    g_point p(0, 0);
    g_point q(1, 1);
    m.mirror(p, q);
    // The axis stands at 45 degrees, so 30 becomes 2 * 45 - 30 = 60. An axis from p to p has no
    // direction and changes nothing.
    EXPECT_NEAR(m.deg(), 60.0, 1e-9);
    m.mirror(p, p);
    EXPECT_NEAR(m.deg(), 60.0, 1e-9);
    line level(0, 7);
    m.mirror(level);
    EXPECT_NEAR(m.deg(), -60.0, 1e-9);
    m.mirror(centre);
    // Mirroring in a point is a half turn: -60 + 180 = 120.
    EXPECT_NEAR(m.deg(), 120.0, 1e-9);

    // Against an object that is not an angle, both orderings are false.
    EXPECT_FALSE(m < static_cast<geobject&>(centre));
    EXPECT_FALSE(m > static_cast<geobject&>(centre));
}

} // namespace
