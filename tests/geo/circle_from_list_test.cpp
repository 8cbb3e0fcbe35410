/*
 * Builds circles from lists of geometric objects, numbers and keywords joined with &, and checks
 * the circle or the error code that the assignment leaves. A table covers constructions whose
 * answer is known in closed form, and the fixtures after it cover the choice of centre line,
 * tangency to several shapes and radius searches. The assignment yields a success flag, writes the
 * circle and sets the shared GeoError, which is why the table's fixture clears that value around
 * each case. Order within a list matters, since the same kind of object can be a constraint in one
 * place and a hint in another.
 */
#include "list_fixture.h"

#include <cmath>
#include <functional>

namespace {

const double kRoot2 = std::sqrt(2.0);

// One construction with a known circle: the list is built and assigned inside run; the circle
// starts at centre (1, 1) with radius 9, so that the cases that read its centre as a hint see
// (1, 1) and an unchanged circle shows.
struct CircleCase {
    // Also becomes the suffix of the test name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    std::function<bool(circle&)> run;
    double x;
    double y;
    double r;
    // 0 means success. With 1 the values of x, y and r are not checked, so those rows hold zeros;
    // with 3 they must repeat the starting circle, (1, 1) and 9.
    char error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CircleCase; failures then show the case name.
void PrintTo(const CircleCase& c, std::ostream* os) {
    *os << c.name;
}

class CircleFromList : public ::testing::TestWithParam<CircleCase> {
protected:
    // The error value outlives a single test, so a code left by an earlier failure would otherwise
    // be read as the result of this one.
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

TEST_P(CircleFromList, GivesTheCircleOrTheErrorCode) {
    const CircleCase& c = GetParam();
    circle k(g_point(1, 1), 9);
    bool ok = c.run(k);
    // The returned flag and the error code must agree, in both directions.
    EXPECT_EQ(ok, c.error == 0);
    EXPECT_EQ(GeoError(), c.error);
    // Code 3 still goes through these checks, which prove that a list matching no construction
    // leaves the circle alone.
    if (c.error != 1) {
        EXPECT_NEAR(k.rec.center.x, c.x, 1e-9);
        EXPECT_NEAR(k.rec.center.y, c.y, 1e-9);
        EXPECT_NEAR(k.rec.radius, c.r, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CircleFromList,
    ::testing::Values(
        CircleCase{"CentreAndPoint",
                   [](circle& k) {
                       // The offsets 3 and 4 give a radius of 5.
                       g_point c(1, 2), p(4, 6);
                       return k = (c & p);
                   },
                   1, 2, 5, 0},
        CircleCase{"CentreAndNegativeRadiusKeepsTheSign",
                   [](circle& k) {
                       g_point c(3, 4);
                       return k = (c & -5.0);
                   },
                   3, 4, -5, 0},
        CircleCase{"CentreTangentToALine",
                   [](circle& k) {
                       line l(0.0, 0.0);
                       g_point c(2, 3);
                       return k = (l & c);
                   },
                   2, 3, 3, 0},
        CircleCase{"CentreTooCloseToTheLine",
                   [](circle& k) {
                       line l(0.0, 0.0);
                       // The radius would be the distance 0.005, which is too small to make a
                       // circle, so the code is 1.
                       g_point c(2, 0.005);
                       return k = (l & c);
                   },
                   0, 0, 0, 1},
        CircleCase{"SegmentEndOnTheLeft",
                   [](circle& k) {
                       // With no keywords the circle touches the segment at its end and lies to
                       // the left of its direction, hence (4, 1).
                       segment s(g_point(0, 0), g_point(4, 0));
                       return k = (s & 1.0);
                   },
                   4, 1, 1, 0},
        CircleCase{"CentreTouchingACircle",
                   [](circle& k) {
                       // The centre is 3 away and the circle has radius 1, so touching it from
                       // outside takes 3 - 1 = 2.
                       circle c(g_point(0, 0), 1);
                       g_point p(3, 0);
                       return k = (c & p);
                   },
                   3, 0, 2, 0},
        CircleCase{"CentreEnvelopingACircle",
                   [](circle& k) {
                       // To enclose the other circle, the radius has to reach its far side: 3 + 1
                       // = 4.
                       circle c(g_point(0, 0), 1);
                       g_point p(3, 0);
                       return k = (c & p & "ENVELOPS");
                   },
                   3, 0, 4, 0},
        CircleCase{"CentreInsideACircleSmall",
                   [](circle& k) {
                       // From 0.5 off the centre, radii 0.5 and 1.5 both touch the unit circle;
                       // SMALL picks the first.
                       circle c(g_point(0, 0), 1);
                       g_point p(0.5, 0);
                       return k = (c & p & "SMALL");
                   },
                   0.5, 0, 0.5, 0},
        CircleCase{"BetweenACircleAndALine",
                   [](circle& k) {
                       // The gap on the y axis runs from 1 to 3, so the circle between has centre
                       // (0, 2) and radius 1.
                       circle c(g_point(0, 0), 1);
                       line l(0.0, 3.0);
                       return k = (c & l);
                   },
                   0, 2, 1, 0},
        CircleCase{"ConcentricWithAnotherRadius",
                   [](circle& k) {
                       // The number is subtracted from the old radius, 2 - 0.5 = 1.5, and does not
                       // replace it.
                       circle c(g_point(0, 0), 2);
                       return k = (c & 0.5);
                   },
                   0, 0, 1.5, 0},
        CircleCase{"ThroughThreePoints",
                   [](circle& k) {
                       // The angle at a is a right angle, so the centre is the midpoint of b and
                       // c.
                       g_point a(0, 0), b(2, 0), c(0, 2);
                       return k = (a & b & c);
                   },
                   1, 1, kRoot2, 0},
        CircleCase{"ThroughThreePointsExternal",
                   [](circle& k) {
                       g_point a(0, 0), b(2, 0), c(0, 2);
                       return k = (a & b & c & "EXTERNAL");
                   },
                   1, 1, kRoot2, 0},
        CircleCase{"ThreePointsAndLeftFitNoCase",
                   [](circle& k) {
                       // A side keyword has no meaning for three points, and the list is rejected
                       // as a whole.
                       g_point a(0, 0), b(2, 0), c(0, 2);
                       return k = (a & b & c & "LEFT");
                   },
                   1, 1, 9, 3},
        CircleCase{"Diameter",
                   [](circle& k) {
                       // INSIDE turns two points into the ends of a diameter.
                       g_point a(0, 0), b(2, 0);
                       return k = (a & b & "INSIDE");
                   },
                   1, 0, 1, 0},
        CircleCase{"ShortDiameterFails",
                   [](circle& k) {
                       g_point a(0, 0), b(0.005, 0);
                       return k = (a & b & "INSIDE");
                   },
                   0, 0, 0, 1},
        CircleCase{"ChordAndSweep",
                   [](circle& k) {
                       g_point a(0, 0), b(2, 0);
                       // Half the chord is 1 and half the sweep is pi / 4, so the radius is 1 /
                       // sin(pi / 4), the square root of 2, with the centre 1 to the left of a to
                       // b.
                       angle sweep(std::acos(-1.0) / 2, 'r');
                       return k = (a & b & sweep);
                   },
                   1, 1, kRoot2, 0},
        CircleCase{"TwoPointsAndRadiusOnTheHintSide",
                   [](circle& k) {
                       // Half the chord is 1, so the centre is sqrt(4 - 1) above or below it; the
                       // starting centre (1, 1) selects the upper one.
                       g_point a(0, 0), b(2, 0);
                       return k = (a & b & 2.0);
                   },
                   1, std::sqrt(3.0), 2, 0},
        CircleCase{"TwoPointsRadiusOnTheRight",
                   [](circle& k) {
                       // The keyword overrides the hint: right of a to b is below, although the
                       // starting centre is above.
                       g_point a(0, 0), b(2, 0);
                       return k = (a & b & 2.0 & "RIGHT");
                   },
                   1, -std::sqrt(3.0), 2, 0},
        CircleCase{"TwoPointsRadiusTooSmall",
                   [](circle& k) {
                       // A radius of 0.9 cannot span half a chord of 1, whichever side h asks for.
                       g_point a(0, 0), b(2, 0), h(1, 1);
                       return k = (a & b & h & 0.9);
                   },
                   0, 0, 0, 1},
        CircleCase{"TwoLinesAPointAndADistance",
                   [](circle& k) {
                       line x(0.0, 0.0), y(100001.0, 0.0);
                       // The point only chooses one of the four sectors between the lines; the
                       // number gives the radius.
                       g_point p(1, 1);
                       return k = (x & y & p & 1.0);
                   },
                   1, 1, 1, 0},
        CircleCase{"TwoLinesTheOppositeSector",
                   [](circle& k) {
                       // A negative number selects the sector opposite the point, while the
                       // resulting radius stays positive.
                       line x(0.0, 0.0), y(100001.0, 0.0);
                       g_point p(1, 1);
                       return k = (x & y & p & -1.0);
                   },
                   -1, -1, 1, 0},
        CircleCase{"IncircleOfThreeLines",
                   [](circle& k) {
                       // The lines form a right triangle with legs 4 and hypotenuse 4 sqrt(2), so
                       // the inradius is (4 + 4 - 4 sqrt(2)) / 2, about 1.17.
                       line a(0.0, 0.0), b(100001.0, 0.0), c(-1.0, 4.0);
                       return k = (a & b & c);
                   },
                   4 - 2 * kRoot2, 4 - 2 * kRoot2, 4 - 2 * kRoot2, 0},
        CircleCase{"CentreOnALineThroughTwoPoints",
                   [](circle& k) {
                       // The line carries the centre here and is not touched; (1, 0) is the spot
                       // on it equally far from a and b.
                       line l(0.0, 0.0);
                       g_point a(0, 1), b(2, 1);
                       return k = (l & a & b & "CENTER");
                   },
                   1, 0, kRoot2, 0},
        CircleCase{"LineAndTwoCoincidentPoints",
                   [](circle& k) {
                       line l(0.0, 0.0);
                       // Two equal points leave one constraint short, and the circle taken is the
                       // one whose diameter drops straight from the point to the line.
                       g_point a(0, 2), b(0, 2);
                       return k = (l & a & b);
                   },
                   0, 1, 1, 0},
        CircleCase{"TwoCirclesARadiusOnTheRight",
                   [](circle& k) {
                       // Touching both from outside puts the centre 4 + 1 = 5 from each, so it is
                       // 4 off the line between them. The lower one is expected although the
                       // starting centre is above.
                       circle a(g_point(-3, 0), 1), b(g_point(3, 0), 1);
                       return k = (a & b & 4.0);
                   },
                   0, -4, 4, 0},
        CircleCase{"TwoCirclesTooFarForTheRadius",
                   [](circle& k) {
                       // The centre would have to be 2 from both circles' centres, which lie 6
                       // apart, so no such circle exists.
                       circle a(g_point(-3, 0), 1), b(g_point(3, 0), 1);
                       return k = (a & b & 1.0);
                   },
                   0, 0, 0, 1},
        CircleCase{"CircleThroughAPointWithARadius",
                   [](circle& k) {
                       // The gap from (1, 0) to (3, 0) equals the diameter, which leaves (2, 0) as
                       // the one outside solution.
                       circle c(g_point(0, 0), 1);
                       g_point p(3, 0);
                       return k = (c & p & 1.0 & "SMALL");
                   },
                   2, 0, 1, 0},
        CircleCase{"CircleThroughTwoCoincidentPoints",
                   [](circle& k) {
                       circle c(g_point(0, 0), 1);
                       // The repeated point acts as a single one, and the gap to the circle then
                       // fixes the radius without a number.
                       g_point p(3, 0), q(3, 0);
                       return k = (c & p & q & "SMALL");
                   },
                   2, 0, 1, 0},
        CircleCase{"SegmentStartOnTheRight",
                   [](circle& k) {
                       // START and RIGHT replace the defaults of end and left, so the centre drops
                       // to (0, -1).
                       segment s(g_point(0, 0), g_point(4, 0));
                       return k = (s & 1.0 & "START" & "RIGHT");
                   },
                   0, -1, 1, 0},
        CircleCase{"SegmentMidpointOnTheLeft",
                   [](circle& k) {
                       segment s(g_point(0, 0), g_point(4, 0));
                       return k = (s & 1.0 & "MIDPOINT" & "LEFT");
                   },
                   2, 1, 1, 0},
        CircleCase{"OnePointFitsNoCase",
                   [](circle& k) {
                       g_point p(1, 1);
                       geolist one(p);
                       return k = one;
                   },
                   1, 1, 9, 3},
        CircleCase{"OneCircleIsCopied",
                   [](circle& k) {
                       circle c(g_point(5, 6), 7);
                       // A list of one cell has to be built explicitly, as there is no & to create
                       // it.
                       geolist one(c);
                       return k = one;
                   },
                   5, 6, 7, 0},
        CircleCase{"PointAndControlFitNoCase",
                   [](circle& k) {
                       g_point p(1, 1);
                       return k = (p & control(13));
                   },
                   1, 1, 9, 3},
        CircleCase{"EightCellsFitNoCase",
                   [](circle& k) {
                       // Two points and six numbers fill eight cells; a list this long must be
                       // refused without touching the circle.
                       g_point a(0, 0), b(1, 1);
                       return k = (a & b & 1.0 & 2.0 & 3.0 & 4.0 & 5.0 & 6.0);
                   },
                   1, 1, 9, 3}),
    [](const ::testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

class CircleFromListCentreOnLine : public ListTest {};

// CENTER puts the centre on the second line for a point, on the first for a number; CENTER_1ST
// the other way round.
TEST_F(CircleFromListCentreOnLine, TheKeywordChoosesTheLineOfTheCentre) {
    // The first line is y = 0 and the second is y = x, so the centre's coordinates tell which line
    // carries it.
    line x(0.0, 0.0), y(1.0, 0.0);
    g_point p(4, 1);
    circle k(g_point(3, 1), 1);
    ASSERT_TRUE(k = (x & y & p & "CENTER"));
    EXPECT_NEAR(k.rec.center.y, k.rec.center.x, 1e-9);
    // The line that does not carry the centre is the tangent, so the distance to y = 0 must equal
    // the radius.
    EXPECT_NEAR(std::fabs(k.rec.center.y), k.rec.radius, 1e-9);
    // k is not reset, so this construction starts from the circle found just before.
    ASSERT_TRUE(k = (x & y & p & "CENTER_1ST"));
    EXPECT_NEAR(k.rec.center.y, 0.0, 1e-9);

    circle m(g_point(3, 1), 1);
    ASSERT_TRUE(m = (x & y & 1.0 & "CENTER"));
    EXPECT_NEAR(m.rec.center.y, 0.0, 1e-9);
    ASSERT_TRUE(m = (x & y & 1.0 & "CENTER_1ST"));
    EXPECT_NEAR(m.rec.center.y, m.rec.center.x, 1e-9);
    // LEFT in the keyword's place fails with code 1, not with the 3 used for lists that match
    // nothing.
    EXPECT_EQ(m = (x & y & 1.0 & "LEFT"), false);
    EXPECT_EQ(GeoError(), 1);
}

// Constructions whose answer is checked by what the circle touches.
class CircleFromListTangency : public ListTest {
protected:
    static double Gap(const circle& k, const circle& c) {
        return std::hypot(k.rec.center.x - c.rec.center.x, k.rec.center.y - c.rec.center.y);
    }
    // Holds for circles that touch from outside; if one enclosed the other, the gap would be the
    // difference of the radii.
    static void ExpectOutside(const circle& k, const circle& c, double tol = 1e-6) {
        EXPECT_NEAR(Gap(k, c), k.rec.radius + c.rec.radius, tol);
    }
    // The absolute value accepts a circle on either side of the level line.
    static void ExpectOnLevel(const circle& k, double y, double tol = 1e-6) {
        EXPECT_NEAR(std::fabs(k.rec.center.y - y), k.rec.radius, tol);
    }
    // The tolerance has no default because searched circles meet their point less exactly than
    // those computed directly.
    static void ExpectThrough(const circle& k, double x, double y, double tol) {
        EXPECT_NEAR(std::hypot(k.rec.center.x - x, k.rec.center.y - y), k.rec.radius, tol);
    }
};

TEST_F(CircleFromListTangency, ThreeCircles) {
    circle a(g_point(0, 0), 1), b(g_point(10, 0), 2), c(g_point(4, 8), 3);
    circle k;
    // Three circles can have up to eight common tangent circles; without keywords the answer must
    // be the one touching each from outside.
    ASSERT_TRUE(k = (a & b & c));
    ExpectOutside(k, a);
    ExpectOutside(k, b);
    ExpectOutside(k, c);
}

TEST_F(CircleFromListTangency, TwoCirclesAndALine) {
    circle a(g_point(-3, 2), 1), b(g_point(4, 3), 2);
    line floor(0.0, 0.0);
    // Lies between the two circles and above the floor, as a hint to the wanted solution; the
    // result is not required to pass through it.
    g_point p(0, 1);
    circle k;
    ASSERT_TRUE(k = (a & b & floor & p & "SMALL"));
    ExpectOutside(k, a);
    ExpectOutside(k, b);
    ExpectOnLevel(k, 0.0);
}

TEST_F(CircleFromListTangency, TwoCirclesThroughAPoint) {
    circle a(g_point(-3, 0), 1), b(g_point(3, 0), 1);
    g_point p(0, 5);
    circle k;
    ASSERT_TRUE(k = (a & b & p));
    // The looser 0.05 applies to both the point and the tangency here, unlike the 1e-6 default.
    ExpectThrough(k, 0, 5, 0.05);
    ExpectOutside(k, a, 0.05);
}

TEST_F(CircleFromListTangency, TwoCirclesAndTwoKindsTakeTheGapRadius) {
    circle a(g_point(-3, 0), 1), b(g_point(3, 0), 1);
    g_point p(0, 1);
    circle k;
    // With two kinds after it, the single point is only a hint: the circle fills the gap from x =
    // -2 to x = 2, so its radius is 2 and it does not pass through (0, 1).
    ASSERT_TRUE(k = (a & b & p & "OUTSIDE" & "OUTSIDE"));
    EXPECT_NEAR(k.rec.radius, 2.0, 1e-9);
    ExpectOutside(k, a);
    ExpectOutside(k, b);
}

TEST_F(CircleFromListTangency, CircleLineRadiusSideAndKind) {
    circle c(g_point(0, 3), 1);
    line floor(0.0, 0.0);
    circle k;
    // The centre is at height 2 and 2 + 1 = 3 from (0, 3), so its x is plus or minus sqrt(8), and
    // the side keyword decides the sign.
    ASSERT_TRUE(k = (c & floor & 2.0 & "EXTERNAL" & "RIGHT"));
    ExpectOutside(k, c);
    ExpectOnLevel(k, 0.0);
    circle m;
    // Side and kind may come in either order, and the opposite side gives the mirror image in the
    // y axis.
    ASSERT_TRUE(m = (c & floor & 2.0 & "LEFT" & "EXTERNAL"));
    EXPECT_NEAR(m.rec.center.x, -k.rec.center.x, 1e-9);
}

TEST_F(CircleFromListTangency, CentreOnALineTangentToACircleAndALine) {
    circle c(g_point(0, 3), 1);
    line floor(0.0, 0.0), axis(100001.0, 0.0);
    g_point low(0, 1);
    circle k;
    // The second line, x = 0, holds the centre and is not a tangent. The room between the floor
    // and the circle's lowest point (0, 2) then gives centre (0, 1) and radius 1.
    ASSERT_TRUE(k = (c & floor & axis & low & "CENTER" & "EXTERNAL"));
    EXPECT_NEAR(k.rec.center.x, 0.0, 1e-9);
    EXPECT_NEAR(k.rec.center.y, 1.0, 1e-9);
    EXPECT_NEAR(k.rec.radius, 1.0, 1e-9);
}

TEST_F(CircleFromListTangency, ThreeLinearObjectsAtTheirPoints) {
    segment base(g_point(0, 0), g_point(4, 0));
    line side(100001.0, 0.0), slant(-1.0, 4.0);
    // One point for each linear object, in the same order, near where the circle should touch it;
    // none needs to lie exactly on its line.
    g_point pb(2, 0.1), ps(0.1, 2), pl(1.9, 1.9);
    geolist list = base & side;
    // An expression, not a declaration. Its result is dropped, so the test relies on & appending
    // to list itself.
    list& slant& pb& ps& pl;
    double in = 4 - 2 * kRoot2;
    circle k;
    ASSERT_TRUE(k = list);
    EXPECT_NEAR(k.rec.center.x, in, 1e-9);
    EXPECT_NEAR(k.rec.center.y, in, 1e-9);
    EXPECT_NEAR(k.rec.radius, in, 1e-9);
}

// Constructions that search the radius of the circle through a point. The circle must pass
// through the point within GeoDif, also where near the first trial the centre moves much faster
// than the radius, and a kind keyword must not keep the search from the smaller circles.
TEST_F(CircleFromListTangency, SearchedCirclesPassThroughThePoint) {
    circle a(g_point(0, 0), 2), b(g_point(12, 0), 3), high(g_point(0, 6), 3), low(g_point(0, 2), 3);
    line floor(0.0, 0.0);
    // In each list below, the first point is the one to pass through and the second is a hint; the
    // first two cases use the same point for both.
    g_point near(6, 4), far(6, 8), beside(7, 2), above(7, 4), under(1, 0.5), right(2, 1);
    const struct {
        const char* name;
        geolist list;
        G_POINT through;
        // Rounded to five decimals. In the first case the centre is about 5.522 from a, which is
        // the radius 3.522 plus 2; in the inside case it is 3 - 0.885 from low.
        CIRCLE expected;
    } cases[] = {
        {"two circles, outside, the point near the gap",
         a & b & near & near & "OUTSIDE" & "OUTSIDE",
         {6, 4},
         {{5.49816, 0.51382}, 3.52211}},
        {"two circles, outside, a farther point",
         a & b & far & far & "OUTSIDE" & "OUTSIDE",
         {6, 8},
         {{5.41823, 3.55665}, 4.48128}},
        {"a circle and a line, outside",
         high & floor & beside & above & "OUTSIDE",
         {7, 2},
         {{4.46443, 2.60728}, 2.60728}},
        {"a circle and a line, inside",
         low & floor & under & right & "INSIDE",
         {1, 0.5},
         {{1.79705, 0.88530}, 0.88530}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new circle for each case, so that no answer becomes the starting point of the next
        // search.
        circle k;
        // EXPECT rather than ASSERT lets the remaining cases run after a failure.
        EXPECT_TRUE(k = c.list);
        // Uses the library's own tolerance, so the check follows GeoDif if that is changed.
        ExpectThrough(k, c.through.x, c.through.y, GeoDif());
        // Wider than the check on the point, because a small miss there can go with a larger shift
        // of the centre; it still tells the wanted solution from the others.
        EXPECT_NEAR(k.rec.center.x, c.expected.center.x, 2e-3);
        EXPECT_NEAR(k.rec.center.y, c.expected.center.y, 2e-3);
        EXPECT_NEAR(k.rec.radius, c.expected.radius, 2e-3);
    }
}

} // namespace
