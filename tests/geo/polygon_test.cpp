/*
 * Exercises polygons from construction through editing, transforms, crossings and containment,
 * mostly on small squares whose results can be worked out by hand. A polygon is a handle to a
 * reference-counted body that holds the vertex array, so the tests look at both the handle's
 * answers and the body's contents. A closed outline stores its first vertex again at the end,
 * which is why a square counts five. In the comparisons, < means wholly inside and > wholly
 * outside; a shape that touches or straddles the boundary is neither.
 */
#include "list_fixture.h"
#include "vertical_slope.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

using Points = std::vector<G_POINT>;

// Compares the stored vertices in order, the repeated closing one included. The count is asserted
// first because a longer polygon would make the loop read past the end of expected. A failed
// assertion leaves only this helper, so the calling test carries on.
void ExpectVertices(polygon& p, const Points& expected, double tol = 1e-12) {
    ASSERT_EQ(p.count(), static_cast<short>(expected.size()));
    for (short i = 0; i < p.count(); ++i) {
        EXPECT_NEAR(p.body->poly.vertices[i].x, expected[i].x, tol) << "vertex " << i;
        EXPECT_NEAR(p.body->poly.vertices[i].y, expected[i].y, tol) << "vertex " << i;
    }
}

class Polygon : public ListTest {};

TEST_F(Polygon, TheSquareAboutTheOrigin) {
    polygon square(2.0);
    ExpectVertices(square, {{2, 2}, {2, -2}, {-2, -2}, {-2, 2}, {2, 2}});
    EXPECT_EQ(square.type, GEO_POLYGON);
    EXPECT_EQ(square.clockwise(), 1);
    EXPECT_DOUBLE_EQ(square.area(), 16);
    EXPECT_DOUBLE_EQ(square.perimeter(), 16);
    EXPECT_EQ(square.closed(), 1);
    -square;
    // Negation reverses the order in place. The closed outline still starts at (2, 2), since its
    // first and last vertices are equal; the direction flips while the area stays positive.
    ExpectVertices(square, {{2, 2}, {-2, 2}, {-2, -2}, {2, -2}, {2, 2}});
    EXPECT_EQ(square.clockwise(), 0);
    EXPECT_DOUBLE_EQ(square.area(), 16);
}

TEST_F(Polygon, OutlinesOfCirclesRectanglesAndBands) {
    circle unit(1.0);
    polygon round(unit);
    // Seventeen sides, plus the repeated first vertex.
    EXPECT_EQ(round.count(), 18);
    EXPECT_EQ(round.closed(), 1);
    g_point a(0, 0);
    g_point b(2, 1);
    polygon box(a, b);
    ExpectVertices(box, {{0, 0}, {0, 1}, {2, 1}, {2, 0}, {0, 0}});

    line level(0.0, 1.0);
    polygon band(level, 0.5);
    // The second argument is half the band's width: the line y = 1 gives edges at 0.5 and 1.5. The
    // endless line is cut off at 100000 either way along x.
    ExpectVertices(band,
                   {{100000, 0.5}, {-100000, 0.5}, {-100000, 1.5}, {100000, 1.5}, {100000, 0.5}});
    // For a vertical line the second number is its x, so a half-width of 1 gives sides at 2 and 4,
    // and the cut-off applies to y instead.
    line upright(kVertical, 3.0);
    polygon tall(upright, 1.0);
    ExpectVertices(tall, {{2, 100000}, {2, -100000}, {4, -100000}, {4, 100000}, {2, 100000}});
}

// The ring is one closed outline: its area is that of the annulus, less what the inscribed
// outlines lose.
TEST_F(Polygon, TheRingAboutACircleIsOneOutline) {
    circle c(2.0, g_point(1, 1));
    polygon ring(c, 0.5);
    ASSERT_GT(ring.count(), 30);
    EXPECT_EQ(ring.closed(), 1);
    double annulus = std::numbers::pi * (2.5 * 2.5 - 1.5 * 1.5);
    EXPECT_NEAR(ring.area(), annulus, 0.05 * annulus);
    // The ring lies between radii 1.5 and 2.5 about (1, 1). The centre is therefore outside the
    // outline, while (1, 3), at distance 2, is within the band.
    g_point hole(1, 1);
    g_point band(1, 3);
    g_point far(10, 10);
    EXPECT_TRUE(hole > ring);
    EXPECT_TRUE(band < ring);
    EXPECT_TRUE(far > ring);
}

TEST_F(Polygon, CopiesShareTheBodyAndAssignmentCopiesTheVertices) {
    polygon square(1.0);
    polygon shared(square);
    EXPECT_EQ(shared.body, square.body);
    EXPECT_EQ(square.body->refs, 2);
    shared.move(1.0, 0.0);
    // The move was made through the other handle, yet it shows here because both use one body: x
    // goes from 1 to 2. The assigned copy below moves on to 3 alone.
    EXPECT_DOUBLE_EQ(square.body->poly.vertices[0].x, 2);
    polygon copy;
    copy = square;
    EXPECT_NE(copy.body, square.body);
    copy.move(1.0, 0.0);
    EXPECT_DOUBLE_EQ(square.body->poly.vertices[0].x, 2);
    EXPECT_DOUBLE_EQ(copy.body->poly.vertices[0].x, 3);
    // Loading coordinates into a shared polygon gives it a body of its own.
    double xy[4] = {0, 0, 5, 5};
    shared.load(xy, 2);
    EXPECT_EQ(shared.count(), 2);
    EXPECT_EQ(square.count(), 5);
    // Clearing a shared polygon leaves the other sharers their vertices.
    polygon other(square);
    other.clear();
    EXPECT_EQ(other.count(), 0);
    EXPECT_EQ(square.count(), 5);
}

// The caller keeps its array: the polygon never frees it.
TEST_F(Polygon, AViewOfACallersRecordLeavesTheArray) {
    G_POINT v[3] = {{0, 0}, {1, 0}, {1, 1}};
    POLY rec{3, 3, v};
    polygon_pr* body = nullptr;
    {
        polygon view(rec);
        body = view.body;
        EXPECT_EQ(view.count(), 3);
        // Two references although only one polygon holds the body: the extra one keeps the view's
        // destructor from releasing the body and, with it, an array that lives on the stack.
        EXPECT_EQ(body->refs, 2);
    }
    EXPECT_EQ(body->refs, 1);
    // Only the body is released here, by hand, as the leftover reference means that no polygon
    // will do it.
    std::free(body);
}

TEST_F(Polygon, InsertRemoveAndClose) {
    polygon p = PolygonOf({{0, 0}, {4, 0}, {4, 3}});
    g_point extra(9, 9);
    // An index equal to the count appends, whereas remove below refuses the same index because no
    // vertex is stored there.
    EXPECT_EQ(p.insert(p.count(), extra), 1);
    EXPECT_EQ(p.count(), 4);
    EXPECT_EQ(p.insert(static_cast<short>(-1), extra), 0);
    EXPECT_EQ(p.remove(p.count()), 0);
    EXPECT_EQ(p.remove(3), 1);
    g_point mid(2, 0);
    // The new vertex takes index 1 and pushes the later ones up by one.
    EXPECT_EQ(p.insert(1, mid), 1);
    ExpectVertices(p, {{0, 0}, {2, 0}, {4, 0}, {4, 3}});
    p.close();
    ExpectVertices(p, {{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 0}});
    // Closing an outline that is already closed must not add another copy of the first vertex.
    p.close();
    EXPECT_EQ(p.count(), 5);
    // A last vertex 0.005 from the first already closes the outline.
    polygon near = PolygonOf({{0, 0}, {1, 0}, {1, 1}, {0.005, 0.005}});
    near.close();
    EXPECT_EQ(near.count(), 4);
    EXPECT_EQ(near.closed(), 1);
}

TEST_F(Polygon, ChainsJoinAtTheirSharedEnds) {
    struct Case {
        Points other;
        Points joined;
    };
    const Points base{{0, 0}, {1, 0}};
    // The four ways two ends can meet: the other chain's first or last vertex on this chain's
    // last, then its first or last on this chain's first. In the second and third cases the other
    // chain has to be read backwards. The shared vertex is kept once, so two and two vertices make
    // three.
    for (const Case& c : {Case{{{1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
                          Case{{{2, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
                          Case{{{0, 0}, {-1, 0}}, {{-1, 0}, {0, 0}, {1, 0}}},
                          Case{{{-1, 0}, {0, 0}}, {{-1, 0}, {0, 0}, {1, 0}}}}) {
        polygon p = PolygonOf(base);
        polygon o = PolygonOf(c.other);
        p + o;
        EXPECT_EQ(GeoError(), 0);
        ExpectVertices(p, c.joined);
    }
    polygon p = PolygonOf(base);
    polygon apart = PolygonOf({{5, 5}, {6, 6}});
    p + apart;
    // Chains without a common end set the error code and leave the left operand as it was.
    EXPECT_EQ(GeoError(), 1);
    ExpectVertices(p, base);
}

TEST_F(Polygon, ConstructionFromLists) {
    polygon square(1.0);
    geolist offset_list(square, 0.5);
    polygon grown(offset_list);
    EXPECT_EQ(GeoError(), 0);
    // Each side moves out by 0.5, from 1 to 1.5. The source square is checked next, since building
    // the grown outline must not alter it.
    ExpectVertices(grown, {{1.5, 1.5}, {1.5, -1.5}, {-1.5, -1.5}, {-1.5, 1.5}, {1.5, 1.5}}, 1e-9);
    ExpectVertices(square, {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}});

    circle unit(1.0);
    geolist outside(unit, "OUTSIDE");
    polygon around(outside);
    ASSERT_EQ(around.count(), 18);
    // The sides touch the circle here instead of the vertices lying on it, so with 17 sides the
    // vertices sit at 1 / cos(pi / 17), about 1.017.
    EXPECT_NEAR(std::hypot(around.body->poly.vertices[3].x, around.body->poly.vertices[3].y),
                1 / std::cos(std::numbers::pi / 17), 1e-9);

    g_point a(0, 0);
    g_point b(2, 1);
    geolist corners(a, b);
    polygon box(corners);
    EXPECT_EQ(box.count(), 5);

    g_point c(5, 5);
    line l(0.0, 0.0);
    geolist run;
    // The trailing number is no vertex: the polygon takes the three points in order and passes
    // over the 2.5.
    run + a + b + c + 2.5;
    polygon from_run;
    EXPECT_EQ(from_run = run, 1);
    ExpectVertices(from_run, {{0, 0}, {2, 1}, {5, 5}});

    geolist unsupported(unit, l);
    polygon none;
    // A circle followed by a line describes no outline, so the assignment returns 0 and sets the
    // error code.
    EXPECT_EQ(none = unsupported, 0);
    EXPECT_EQ(GeoError(), 3);
}

TEST_F(Polygon, ReadingItemsOfResultLists) {
    geolist owned = OwnedBody().Polygon({0, 0, 0, 3, 3, 3, 0, 0}).Segment(1, 1, 2, 2).List();
    polygon from_chain(owned[0]);
    ExpectVertices(from_chain, {{0, 0}, {0, 3}, {3, 3}, {0, 0}});
    polygon from_segment(owned[1]);
    ExpectVertices(from_segment, {{1, 1}, {2, 2}});
    polygon square(1.0);
    geolist objects(square);
    polygon shared(objects[0]);
    // An item that refers to a polygon object shares that object's body, while the owned chain and
    // segment above are read out as vertices.
    EXPECT_EQ(shared.body, square.body);
    geoitem none;
    polygon empty(none);
    EXPECT_EQ(empty.count(), 0);
}

TEST_F(Polygon, TransformsMoveEveryVertex) {
    polygon p = PolygonOf({{1, 5}, {2, 0}});
    line axis(kVertical, 3.0);
    p.mirror(axis);
    // Mirroring at x = 3 maps x to 6 - x, so 1 becomes 5 and 2 becomes 4.
    ExpectVertices(p, {{5, 5}, {4, 0}});
    g_point origin(0, 0);
    p.rotate(origin, std::numbers::pi / 2);
    ExpectVertices(p, {{-5, 5}, {0, 4}}, 1e-12);
    p.scale(2.0, 3.0);
    ExpectVertices(p, {{-10, 15}, {0, 12}}, 1e-12);
    g_point shift(1, 1);
    // Moving by a point subtracts its coordinates, as if that point became the new origin: (-10,
    // 15) goes to (-11, 14). The overload with two numbers adds them instead.
    p.move(shift);
    ExpectVertices(p, {{-11, 14}, {-1, 11}}, 1e-12);
    g_point centre(0, 10);
    p.mirror(centre);
    ExpectVertices(p, {{11, 6}, {1, 9}}, 1e-12);
    polygon square(1.0);
    square.offset(1.0);
    // A positive distance grows this square: half-side 1 becomes 2, and 4 * 4 = 16.
    EXPECT_NEAR(square.area(), 16, 1e-9);
}

TEST_F(Polygon, CrossingPointsWithLinesAndCircles) {
    polygon square(2.0);
    line level(0.0, 0.0);
    geolist_ref points = square % level;
    ASSERT_EQ(points.count(), 2);
    // The points come in order along the line, not round the outline, whose first edge is the one
    // through (2, 0).
    ExpectValues(points[0], {-2, 0});
    ExpectValues(points[1], {2, 0});
    // The triangle's long side touches the square's corner (2, 2) without entering: the two
    // edges that meet there do not cross it.
    polygon triangle = PolygonOf({{0, 4}, {4, 0}, {0, 0}, {0, 4}});
    geolist_ref crossings = square % triangle;
    ASSERT_EQ(crossings.count(), 2);
    ExpectValues(crossings[0], {0, 2});
    ExpectValues(crossings[1], {2, 0});
    circle big(2.5);
    // The radius 2.5 lies between the half-side 2 and the corner distance of about 2.83, so the
    // circle cuts each side twice.
    EXPECT_EQ((square % big).count(), 8);
    g_point p(2, 0);
    EXPECT_EQ((square % p).count(), 0);
}

TEST_F(Polygon, ContainmentOfPolygonsAndCircles) {
    polygon outer(2.0);
    polygon inner(1.0);
    polygon apart = SquareAbout(1.0, 5, 0);
    // Spans x from 1 to 3 and so straddles the side x = 2, which makes both comparisons with the
    // outer square false.
    polygon across = SquareAbout(1.0, 2, 0);
    EXPECT_TRUE(inner < outer);
    EXPECT_FALSE(inner > outer);
    EXPECT_TRUE(outer > inner);
    EXPECT_TRUE(apart > outer);
    EXPECT_FALSE(apart < outer);
    EXPECT_FALSE(across < outer);
    EXPECT_FALSE(across > outer);
    circle wide(5.0);
    EXPECT_TRUE(outer < wide);
    line l(0.0, 9.0);
    EXPECT_FALSE(outer < l);
    EXPECT_FALSE(outer > l);
}

TEST_F(Polygon, PointsInsideAndNearTheOutline) {
    polygon square(2.0);
    g_point centre = square.center();
    EXPECT_NEAR(centre.rec.x, 0, 1e-12);
    EXPECT_NEAR(centre.rec.y, 0, 1e-12);
    g_point outside(3, 0);
    g_point in = square.GetInsidePoint(outside);
    // The point lies two snap distances inside the side that faces the given point, far enough in
    // for the strict inside test below to hold.
    EXPECT_NEAR(in.rec.x, 2 - 2 * GeoSnap(), 1e-12);
    EXPECT_NEAR(in.rec.y, 0, 1e-12);
    EXPECT_TRUE(in < square);
}

TEST_F(Polygon, PointContainmentByTheShapeItLiesIn) {
    g_point p(0.5, 0.5);
    circle unit(1.0);
    polygon square(1.0);
    EXPECT_TRUE(p < unit);
    EXPECT_TRUE(p < square);
    g_point far(3, 0);
    EXPECT_TRUE(far > unit);
    EXPECT_TRUE(far > square);
    // This point lies on the circle and on the square's side at once, so it counts as neither
    // inside nor outside.
    g_point on(1, 0);
    EXPECT_FALSE(on > unit);
    EXPECT_FALSE(on < unit);
    EXPECT_FALSE(on < square);
    line l(0.0, 0.0);
    EXPECT_FALSE(p < l);
    EXPECT_FALSE(p > l);
    // A list of two lines holds the band between them.
    line high(0.0, 1.0);
    line low(0.0, -1.0);
    geolist band;
    band + high + low;
    EXPECT_TRUE(p < band);
    g_point above(0, 2);
    EXPECT_TRUE(above > band);
    geolist owned = OwnedBody().Polygon({0, 0, 0, 1, 1, 1, 1, 0, 0, 0}).Ray(0, 0, 0).List();
    EXPECT_TRUE(p < owned[0]);
    g_point under(0.5, -1);
    // The ray's upper side counts as inside: (0.5, -1) is outside it, and (0.5, 0.5) inside.
    EXPECT_TRUE(under > owned[1]);
    EXPECT_TRUE(p < owned[1]);
}

TEST_F(Polygon, ALineCutByAPolygonAndAnOwnedOutline) {
    line level(0.0, 0.5);
    polygon square(2.0);
    geolist_ref chord = level << square;
    ASSERT_EQ(chord.count(), 1);
    // The line is cut to the stretch within the square, given as its two end points.
    ExpectValues(chord[0], {-2, 0.5, 2, 0.5});
    geolist owned = OwnedBody().Polygon({0, 0, 0, 1, 1, 1, 1, 0, 0, 0}).List();
    geolist_ref across = level % owned;
    ASSERT_EQ(across.count(), 2);
    ExpectValues(across[0], {0, 0.5});
    ExpectValues(across[1], {1, 0.5});
    // Offsetting the owned outline moves each edge outward.
    owned.offset(0.5);
    // The leading pair carries the vertex count, 5, and the vertices follow; the unit square's
    // sides go from 0 and 1 to -0.5 and 1.5.
    ExpectValues(owned[0], {5, 0, -0.5, -0.5, -0.5, 1.5, 1.5, 1.5, 1.5, -0.5, -0.5, -0.5}, 1e-9);
}

} // namespace
