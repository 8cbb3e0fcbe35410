/*
 * Checks the result list that cuts and intersections return: a handle that shares a
 * reference-counted body with other lists. Without a body it acts as an empty list. Transforms
 * change the shared body, so its other holders see them, while queries build a new result.
 */
#include "list_fixture.h"

#include <vector>

namespace {

using Types = std::vector<int>;

class ResultList : public ListTest {};

TEST_F(ResultList, WithoutABodyItIsEmpty) {
    geolist_ref none;
    EXPECT_EQ(none.type, GEO_LIST_REF);
    EXPECT_EQ(none.count(), 0);
    EXPECT_FALSE(static_cast<char>(none));
    EXPECT_EQ(none[0].cell, nullptr);
    geolist_ref copy(none);
    EXPECT_EQ(copy.body, nullptr);
    geolist taken(none);
    EXPECT_EQ(taken.count(), 0);
    // A list made from a result without a body is still usable and takes its first cell here.
    taken + 1.0;
    EXPECT_EQ(taken.count(), 1);
    g_point p;
    EXPECT_TRUE(none > p);
    EXPECT_EQ((none % p).count(), 0);
}

TEST_F(ResultList, SharesItsBodyAndKeepsItOnSelfAssignment) {
    geolist source = OwnedBody().Point(1, 2).List();
    geolist_pr* body = source.body;
    geolist_ref r(body);
    geolist_ref& same = r;
    // Self-assignment through an alias must not release the body: source and r still account for
    // both references.
    r = same;
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(body->refs, 2);
    EXPECT_TRUE(static_cast<char>(r));
    ExpectValues(r[0], {1, 2});

    geolist other = OwnedBody().Number(1).List();
    // The temporary gives up its reference at the end of the statement, leaving source alone on
    // the old body, and other and r on the new one.
    r = geolist_ref(other.body);
    EXPECT_EQ(body->refs, 1);
    EXPECT_EQ(other.body->refs, 2);
}

// Copying a result list deep keeps its values after the result list is gone; sharing does not
// copy.
TEST_F(ResultList, ACopiedResultOutlivesTheResult) {
    line axis(0.0, 0.0);
    line a(100001.0, 1.0);
    line b(100001.0, 4.0);
    geolist cut;
    cut + a + b;
    geolist copy;
    {
        geolist_ref inside = axis << cut;
        geolist shared(inside);
        EXPECT_EQ(shared.body, inside.body);
        copy = shared;
        EXPECT_NE(copy.body, inside.body);
    }
    ASSERT_EQ(CellTypes(copy), (Types{-GEO_SEGMENT}));
    ExpectValues(copy[0], {1, 0, 4, 0});
}

TEST_F(ResultList, TransformsActOnTheBodyAndAnswerTheResultList) {
    geolist source = OwnedBody().Point(1, 2).Segment(0, 0, 1, 0).List();
    geolist_ref r(source.body);
    EXPECT_EQ(r.move(1.0, 1.0), &r);
    g_point origin;
    EXPECT_EQ(r.rotate(origin, 3.141592653589793), &r);
    EXPECT_EQ(r.scale(2.0), &r);
    // The point goes (1, 2), (2, 3), (-2, -3), (-4, -6).
    ExpectValues(source[0], {-4, -6}, 1e-12);
    ExpectValues(source[1], {-2, -2, -4, -2}, 1e-12);
}

TEST_F(ResultList, QueriesRunOverTheCells) {
    line axis(0.0, 0.0);
    line a(100001.0, 1.0);
    line b(100001.0, 3.0);
    geolist cut;
    cut + b + a;
    geolist_ref r(cut.body);
    geolist_ref points = r % axis;
    ASSERT_EQ(points.count(), 2);
    // Results follow the order of the cells, and b at x = 3 was added first.
    ExpectValues(points[0], {3, 0});
    ExpectValues(points[1], {1, 0});
    EXPECT_FALSE(r < axis);
    EXPECT_FALSE(r > axis);
}

} // namespace
