/*
 * Checks that indexing a polygon yields a handle to one vertex: assignments and transforms on the
 * handle change its own point and the polygon's vertex array together. The tests take a handle
 * from a square of half-side 2, act through it, then read body->poly.vertices to see that the
 * write arrived. A handle without an owner, default-built or from an index off either end, ignores
 * writes.
 */
#include "list_fixture.h"

#include <cmath>
#include <numbers>

namespace {

class PolyMember : public ListTest {};

TEST_F(PolyMember, WritesGoThroughToTheVertex) {
    polygon square(2.0);
    g_point moved(3, -2);
    poly_member m = square[1];
    EXPECT_EQ(m.owner, GEO_POLYGON);
    m = moved;
    EXPECT_DOUBLE_EQ(m.x(), 3);
    EXPECT_DOUBLE_EQ(square.body->poly.vertices[1].x, 3);
    line axis(0.0, 0.0);
    m = axis;
    EXPECT_DOUBLE_EQ(square.body->poly.vertices[1].y, 0);
    EXPECT_DOUBLE_EQ(m.point.rec.y, 0);
    poly_member other = square[0];
    EXPECT_EQ(m = other, 1);
    EXPECT_DOUBLE_EQ(square.body->poly.vertices[1].y, 2);
}

TEST_F(PolyMember, AnEmptyMemberIgnoresWrites) {
    poly_member empty;
    g_point q(4, 5);
    g_point& answer = (empty = q);
    EXPECT_EQ(&answer, &q);
    EXPECT_DOUBLE_EQ(empty.point.rec.x, 0);
    polygon square(2.0);
    poly_member m = square[0];
    EXPECT_EQ(m = empty, 0);
    EXPECT_EQ(empty = m, 0);
    // The square stores five vertices, the closing one included, so 5 is the first index past the
    // end.
    EXPECT_EQ(square[5].owner, 0);
    EXPECT_EQ(square[-1].owner, 0);
}

TEST_F(PolyMember, ComparisonsReadTheVertexStrictlyWithinGeoSnap) {
    polygon square(2.0);
    poly_member m = square[0];
    g_point near(2.005, 2);
    g_point off(2, 2.02);
    EXPECT_TRUE(m == near);
    EXPECT_FALSE(m != near);
    EXPECT_FALSE(m == off);
    EXPECT_TRUE(m != off);
    // The vertex is (2, 2): 4 + 4 = 8 puts it on this circle, and y = x below runs through it.
    circle c(std::sqrt(8.0));
    EXPECT_TRUE(m == c);
    line l(1.0, 0.0);
    EXPECT_TRUE(m == l);
}

TEST_F(PolyMember, TransformsReturnThePointAndMoveTheVertex) {
    polygon square(2.0);
    poly_member m = square[2];
    geobject* result = m.scale(2.0);
    EXPECT_EQ(result, &m.point);
    EXPECT_DOUBLE_EQ(square.body->poly.vertices[2].x, -4);
    EXPECT_DOUBLE_EQ(square.body->poly.vertices[2].y, -4);
    m.move(1.0, 1.0);
    EXPECT_DOUBLE_EQ(square.body->poly.vertices[2].x, -3);
    g_point origin(0, 0);
    m.rotate(origin, std::numbers::pi);
    EXPECT_NEAR(square.body->poly.vertices[2].x, 3, 1e-12);
    EXPECT_EQ(m.offset(5.0), &m);
    EXPECT_EQ((m % square).count(), 0);
}

TEST_F(PolyMember, ListsStoreTheMembersPoint) {
    polygon square(2.0);
    poly_member m = square[1];
    geolist list(m);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.body->items[0].type, GEO_POINT);
    // The item holds the address of the point inside m, so m has to outlive the list.
    EXPECT_EQ(list.body->items[0].data.obj, &m.point);
    polygon p;
    p + m;
    EXPECT_DOUBLE_EQ(p.body->poly.vertices[0].y, -2);
}

} // namespace
