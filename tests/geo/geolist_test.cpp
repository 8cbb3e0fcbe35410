/*
 * Checks how a list stores, orders, shares, copies and measures its cells. A list is a handle on a
 * reference-counted body: copy construction shares that body, while assignment from another list
 * gives the target a body of its own with copies of the owned values. New objects, numbers,
 * keywords and controls are placed by descending type, but copied cells go to the end. A refused
 * operation leaves the cells as they were and reports through GeoError(), which the tests set back
 * to 0 between checks.
 */
#include "list_fixture.h"

#include <cmath>
#include <vector>

namespace {

using Types = std::vector<int>;

class GeoList : public ListTest {};

TEST_F(GeoList, ChainedObjectsNumbersAndKeywordsKeepTheOrderOfTypes) {
    g_point p(1, 2);
    line l(2.0, 1.0);
    g_point q(3, 4);
    geolist list = p & l;
    // q arrives after the number yet is placed with the points, and -1.0 goes in front of the
    // keyword. Cells of equal type keep their order of arrival. Type 2 is a number, 1 a keyword.
    list & 2.5 & "INSIDE" & q & -1.0;
    EXPECT_EQ(CellTypes(list), (Types{GEO_LINE, GEO_POINT, GEO_POINT, 2, 2, 1}));
    EXPECT_EQ(list[1].cell->data.obj, &p);
    EXPECT_EQ(list[2].cell->data.obj, &q);
    EXPECT_EQ(list[3].cell->data.number, 2.5);
    EXPECT_EQ(list[4].cell->data.number, -1.0);
    EXPECT_EQ(list[5].cell->data.code, 11);
    EXPECT_EQ(GeoError(), 0);
}

TEST_F(GeoList, TwoObjectsGoHigherTypeFirstWhicheverComesFirst) {
    g_point p;
    line l;
    g_point q;
    EXPECT_EQ(CellTypes(p & l), (Types{GEO_LINE, GEO_POINT}));
    EXPECT_EQ(CellTypes(l & p), (Types{GEO_LINE, GEO_POINT}));
    geolist same = p & q;
    EXPECT_EQ(same[0].cell->data.obj, &p);
    EXPECT_EQ(same[1].cell->data.obj, &q);
    // A pair is created with one spare cell.
    EXPECT_EQ(same.body->capacity, 3);
}

TEST_F(GeoList, ControlsAndCopiedCellsGoToTheEnd) {
    g_point p;
    line l;
    geolist list(p, control(13));
    // A control has type 0, the lowest, so the line, the number and the keyword are each inserted
    // before it.
    list + l + 4.0 + "left";
    EXPECT_EQ(CellTypes(list), (Types{GEO_LINE, GEO_POINT, 2, 1, 0}));
    EXPECT_EQ(list[4].cell->data.code, 13);

    // An item on a number cell is copied as a number, after every cell already there.
    geolist numbers = OwnedBody().Number(7.0).List();
    geoitem seven = numbers[0];
    list + seven;
    EXPECT_EQ(CellTypes(list), (Types{GEO_LINE, GEO_POINT, 2, 1, 0, 2}));
    EXPECT_EQ(list[5].cell->data.number, 7.0);
    // An item on an object cell stores the object itself, in its place.
    geoitem on_line = list[0];
    list + on_line;
    EXPECT_EQ(CellTypes(list), (Types{GEO_LINE, GEO_LINE, GEO_POINT, 2, 1, 0, 2}));
    EXPECT_EQ(list[1].cell->data.obj, &l);
}

TEST_F(GeoList, PairWithANonObjectItemStoresTheItemItself) {
    geolist numbers = OwnedBody().Number(7.0).List();
    geoitem seven = numbers[0];
    g_point p;
    // Unlike list + seven, which copies the viewed cell, this constructor stores the address of
    // the item, so seven must outlive any use of the pair.
    geolist pair(p, seven);
    EXPECT_EQ(CellTypes(pair), (Types{GEO_ITEM, GEO_POINT}));
    EXPECT_EQ(pair[0].cell->data.obj, &seven);
}

TEST_F(GeoList, ANumberOnAListGrowsTheListItself) {
    g_point p;
    line l;
    geolist list = p & l;
    geobject& as_object = list;
    geolist returned = as_object & 3.0;
    // The returned list is a second handle on the same body, not a copy.
    EXPECT_EQ(returned.body, list.body);
    EXPECT_EQ(list.count(), 3);
    as_object & "BIG";
    as_object& control(2);
    EXPECT_EQ(CellTypes(list), (Types{GEO_LINE, GEO_POINT, 2, 1, 0}));
}

TEST_F(GeoList, EmptyOrMissingKeywordsAreRefused) {
    g_point p;
    geolist list(p);
    list + "";
    EXPECT_EQ(GeoError(), 3);
    GeoError() = 0;
    // The & here appends; the cast gives the null pointer the type that selects the keyword
    // overload.
    list& static_cast<const char*>(nullptr);
    EXPECT_EQ(GeoError(), 3);
    EXPECT_EQ(list.count(), 1);

    GeoError() = 0;
    geolist refused(p, "");
    // The same empty keyword sets 2 when a list is being constructed, but 3 when it is added to an
    // existing list.
    EXPECT_EQ(GeoError(), 2);
    EXPECT_EQ(refused.count(), 0);

    GeoError() = 0;
    list + "LFT";
    EXPECT_EQ(GeoError(), 0);
    EXPECT_EQ(list.type(1), 1);
    // The word is stored with code 0 and raises no error, so a zero code alone is no sign of a
    // refusal.
    EXPECT_EQ(list[1].cell->data.code, 0);
}

TEST_F(GeoList, ReadingByIndexAndType) {
    geolist list = OwnedBody().Point(1, 2).Number(3).List();
    g_point p;
    list + p;
    EXPECT_EQ(list.type(0), GEO_POINT);
    EXPECT_EQ(list.type(1), GEO_POINT);
    EXPECT_EQ(list.type(2), 2);
    // Indexes outside the list give type 0, which is also the type of a control cell; only the
    // cell pointer tells them apart.
    EXPECT_EQ(list.type(list.count()), 0);
    EXPECT_EQ(list.type(-1), 0);
    EXPECT_EQ(list[3].cell, nullptr);
    EXPECT_EQ(list[-1].cell, nullptr);
}

TEST_F(GeoList, ExcludeRemovesTheFirstCellOfTheType) {
    g_point p;
    g_point q;
    line l;
    geolist list = p & q;
    list + l + 1.0;
    EXPECT_EQ(list.exclude(GEO_POINT), 1);
    EXPECT_EQ(CellTypes(list), (Types{GEO_LINE, GEO_POINT, 2}));
    EXPECT_EQ(list[1].cell->data.obj, &q);
    // The answer is 1 even when no cell has the type, so only the count shows whether a cell was
    // removed.
    EXPECT_EQ(list.exclude(GEO_CIRCLE), 1);
    EXPECT_EQ(list.count(), 3);
}

TEST_F(GeoList, CopiesShareTheBodyAndSeeAppendedCells) {
    g_point p;
    geolist a(p);
    geolist b(a);
    // Taken as a plain object, a list is still recognised and its body shared; it does not become
    // a cell of the new list.
    geolist c(static_cast<geobject&>(a));
    EXPECT_EQ(b.body, a.body);
    EXPECT_EQ(c.body, a.body);
    EXPECT_EQ(a.body->refs, 3);
    b + 2.0;
    EXPECT_EQ(a.count(), 2);
}

TEST_F(GeoList, ClearGivesASharedListABodyOfItsOwn) {
    g_point p;
    geolist a(p);
    geolist b(a);
    // Clearing drops b's reference and leaves the cells to a. When a is later cleared as sole
    // holder, it stays usable.
    b.clear();
    EXPECT_EQ(b.count(), 0);
    EXPECT_NE(b.body, a.body);
    EXPECT_EQ(a.count(), 1);
    EXPECT_EQ(a.body->refs, 1);
    a.clear();
    EXPECT_EQ(a.count(), 0);
    a + p;
    EXPECT_EQ(a.count(), 1);
}

TEST_F(GeoList, AssignmentCopiesCellsAndOwnedValuesIntoItsOwnBody) {
    geolist copy;
    {
        geolist owner = OwnedBody().Segment(0, 0, 1, 1).Number(2).Point(5, 6).List();
        geolist sharer(owner);
        EXPECT_EQ(copy = owner, 3);
        EXPECT_NE(copy.body, owner.body);
        // Even self-assignment makes a fresh copy when the body is shared, which brings the
        // owner's count down to 1.
        EXPECT_EQ(sharer = sharer, 3);
        EXPECT_NE(sharer.body, owner.body);
        EXPECT_EQ(owner.body->refs, 1);
    }
    EXPECT_EQ(CellTypes(copy), (Types{-GEO_SEGMENT, 2, -GEO_POINT}));
    // The units match pairs of doubles: two for the segment, one for the point, none for the
    // number.
    EXPECT_EQ(copy.body->pool_units, 3);
    ExpectValues(copy[0], {0, 0, 1, 1});
    ExpectValues(copy[2], {5, 6});
    // Copied cells must point into the new pool, since the owner's pool is gone by now.
    EXPECT_EQ(copy[0].cell->data.pool, copy.body->pool);
}

TEST_F(GeoList, AssignmentReturnsTheLowByteOfTheCount) {
    geolist big;
    for (int i = 0; i < 256; ++i)
        big + static_cast<double>(i);
    geolist copy;
    // 256 is 0x100 and its low byte is 0, so this result can't be used to test for an empty list.
    EXPECT_EQ(copy = big, 0);
    EXPECT_EQ(copy.count(), 256);
    EXPECT_EQ(copy[255].cell->data.number, 255.0);
}

TEST_F(GeoList, AppendingAListCopiesItsOwnedValues) {
    geolist target = OwnedBody().Point(1, 1).List();
    geolist source = OwnedBody().Number(3).Ray(2, 2, 0.5).List();
    // This is an append and not a declaration. Unlike +, which would store the list as one cell, &
    // merges its cells.
    target& source;
    source.clear();
    EXPECT_EQ(CellTypes(target), (Types{-GEO_POINT, 2, -GEO_RAY}));
    ExpectValues(target[0], {1, 1});
    ExpectValues(target[2], {2, 2, 0.5});
    // A list appended to itself doubles, each copy owning its values.
    target& target;
    EXPECT_EQ(CellTypes(target), (Types{-GEO_POINT, 2, -GEO_RAY, -GEO_POINT, 2, -GEO_RAY}));
    ExpectValues(target[5], {2, 2, 0.5});
    EXPECT_NE(target[5].cell->data.pool, target[2].cell->data.pool);
    // The point takes one unit and the ray, with three doubles, two; both are then doubled.
    EXPECT_EQ(target.body->pool_units, 6);
}

// A copied owned cell gets its value copied too, so it outlives the list it came from.
TEST_F(GeoList, AnItemOnAnOwnedValueIsCopiedIntoThePool) {
    geolist target;
    {
        geolist source = OwnedBody().Arc(1, 2, 3, 0.5, 1.5).List();
        geoitem arc_item = source[0];
        target + arc_item;
        geolist single(static_cast<geobject&>(arc_item));
        EXPECT_EQ(CellTypes(single), (Types{-GEO_ARC}));
        EXPECT_NE(single[0].cell->data.pool, source[0].cell->data.pool);
    }
    ExpectValues(target[0], {1, 2, 3, 0.5, 1.5});
}

TEST_F(GeoList, AResultListIsTakenOnlyWhenItHasCells) {
    g_point p;
    geolist list(p);
    // An empty result answers false and leaves the old cells in place.
    EXPECT_FALSE(list = geolist_ref());
    EXPECT_EQ(list.count(), 1);
    geolist source = OwnedBody().Point(1, 2).List();
    geolist_ref result(source.body);
    EXPECT_TRUE(list = result);
    EXPECT_EQ(list.body, source.body);
    // The three holders are source, result and list.
    EXPECT_EQ(source.body->refs, 3);
}

TEST_F(GeoList, AListThatWouldHoldItselfIsRefused) {
    g_point p;
    geolist list(p);
    geolist sharer(list);
    // sharer is another object on the same body, so the test for a list holding itself has to
    // compare bodies, not addresses of lists.
    list + sharer;
    EXPECT_EQ(GeoError(), 3);
    EXPECT_EQ(list.count(), 1);
    GeoError() = 0;
    geolist other(p);
    list + other;
    EXPECT_EQ(CellTypes(list), (Types{GEO_LIST, GEO_POINT}));
    EXPECT_EQ(GeoError(), 0);
    // Nor through a list it holds.
    geolist outer(list);
    other + outer;
    EXPECT_EQ(GeoError(), 3);
    EXPECT_EQ(other.count(), 1);
}

TEST_F(GeoList, GrowthStopsAtTheLargestCount) {
    geolist list;
    list + 1.0;
    // Doubling from 1 passes 8192 and stops at 16384. The copy loses one cell, so 16384 + 16383
    // gives exactly 32767, the largest value of a short.
    while (list.count() <= 16383)
        list& list;
    geolist rest;
    rest = list;
    rest.exclude(2);
    list& rest;
    EXPECT_EQ(GeoError(), 0);
    EXPECT_EQ(list.count(), 32767);
    list + 2.0;
    EXPECT_EQ(GeoError(), 2);
    EXPECT_EQ(list.count(), 32767);
    GeoError() = 0;
    geolist more(list);
    // An append that doesn't fit is refused as a whole; no part of it is added.
    list& more;
    EXPECT_EQ(GeoError(), 2);
    EXPECT_EQ(list.count(), 32767);
}

TEST_F(GeoList, DistanceOfTwoObjects) {
    g_point p(0, 3);
    line axis(0.0, 0.0);
    EXPECT_DOUBLE_EQ((p & axis).distance(), 3.0);
    EXPECT_EQ(GeoError(), 0);
}

// The first arc is centred on the origin and the second at (d, 0); keyword is the code stored in
// the third cell.
struct RoundCase {
    double d;
    double r0;
    double r1;
    char keyword;
    double expected;
};

class GeoListRoundDistance : public ::testing::TestWithParam<RoundCase> {};

// Two arcs and a keyword: the gap between them, or which one holds the other's centre.
TEST_P(GeoListRoundDistance, MeasuresTheGapOrTheContainment) {
    const RoundCase& c = GetParam();
    geolist list =
        OwnedBody().Arc(0, 0, c.r0, 0, 1).Arc(c.d, 0, c.r1, 0, 1).Keyword(c.keyword).List();
    EXPECT_DOUBLE_EQ(list.distance(), c.expected);
}

// With code 15 the result is the size of d - r0 - r1: 10 - 1 - 2 = 7, and 1 - 1 - 2 = -2 gives 2.
// With code 11 it is 1 if the first circle holds the other centre, 2 if only the second does, and
// 0 if neither does; in the row with two radii of 2 both do, and the first wins.
INSTANTIATE_TEST_SUITE_P(Table, GeoListRoundDistance,
                         ::testing::Values(RoundCase{10, 1, 2, 15, 7}, RoundCase{1, 1, 2, 15, 2},
                                           RoundCase{1, 3, 2, 11, 1}, RoundCase{1, 2, 2, 11, 1},
                                           RoundCase{1, 0.5, 2, 11, 2}, RoundCase{5, 1, 2, 11, 0}));

TEST_F(GeoList, DistanceOfAnyOtherListIsAnError) {
    g_point p;
    geolist one(p);
    // Zero is also a possible distance, so a caller has to look at GeoError() to tell it from a
    // failure.
    EXPECT_EQ(one.distance(), 0.0);
    EXPECT_EQ(GeoError(), 3);
    GeoError() = 0;
    geolist numbers = OwnedBody().Number(1).Number(2).List();
    EXPECT_EQ(numbers.distance(), 0.0);
    EXPECT_EQ(GeoError(), 3);
    GeoError() = 0;
    // The third cell has to be a keyword: a number with the value 15 is not accepted in its place.
    geolist no_keyword = OwnedBody().Arc(0, 0, 1, 0, 1).Arc(3, 0, 1, 0, 1).Number(15).List();
    EXPECT_EQ(no_keyword.distance(), 0.0);
    EXPECT_EQ(GeoError(), 3);
}

TEST_F(GeoList, ListOverAnArrayOfObjects) {
    g_point points[3] = {g_point(1, 0), g_point(2, 0), g_point(3, 0)};
    // The call treats the object as the first of an array, so that many objects of its class must
    // follow it in memory.
    geolist list = points[0](3);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.body->capacity, 3);
    for (short i = 0; i < 3; ++i)
        EXPECT_EQ(list[i].cell->data.obj, &points[i]);
    line lines[2];
    // The step between elements is the size of a line here, not of a point.
    EXPECT_EQ(lines[0](2)[1].cell->data.obj, &lines[1]);

    geolist of_list;
    EXPECT_EQ(of_list(2).count(), 0);
    EXPECT_EQ(GeoError(), 3);
}

TEST_F(GeoList, EqualityOfObjectsOfOneClass) {
    g_point p(1, 1);
    g_point near(1.005, 1);
    g_point far(1.5, 1);
    line l(1.0, 0.0);
    line same(1.0, 0.001);
    // Both sides as objects: with a point on the right, C++20 would also consider the point's
    // incidence test written the other way round.
    geobject& gp = p;
    geobject& gnear = near;
    geobject& gfar = far;
    geobject& gl = l;
    geobject& gsame = same;
    EXPECT_TRUE(gp == gnear);
    EXPECT_FALSE(gp == gfar);
    EXPECT_FALSE(gp == gl);
    EXPECT_TRUE(gl == gsame);
    geolist a;
    geolist b;
    geobject& ga = a;
    geobject& gb = b;
    // Belonging to the same class is not enough: even two empty lists compare as different.
    EXPECT_FALSE(ga == gb);
}

TEST_F(GeoList, AResultListJoinsAnObjectAsCopiedCells) {
    g_point p;
    geolist list;
    {
        geolist source = OwnedBody().Point(7, 8).Number(1).List();
        // The point is stored by address, while the cells of the result are copied, so they remain
        // readable after source is gone.
        list = p & geolist_ref(source.body);
    }
    EXPECT_EQ(CellTypes(list), (Types{GEO_POINT, -GEO_POINT, 2}));
    ExpectValues(list[1], {7, 8});
}

} // namespace
