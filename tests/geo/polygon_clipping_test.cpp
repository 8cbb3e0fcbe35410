#include "generators/polygon_outlines.h"
#include "list_fixture.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <string>
#include <vector>

namespace {

using Points = std::vector<G_POINT>;
using Types = std::vector<int>;

// The vertices of an owned segment or chain.
Points PiecePoints(const geoitem& item) {
    const G_POINT* pool = item.cell->data.pool;
    if (item.cell->type == -GEO_SEGMENT)
        return Points{pool[0], pool[1]};
    return Points(pool + 1, pool + 1 + static_cast<int>(pool[0].x));
}

void ExpectPiece(const geoitem& item, const Points& expected) {
    Points got = PiecePoints(item);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << "vertex " << i;
    }
}

// Absolute area of an owned outline.
double PieceArea(const geoitem& item) {
    Points v = PiecePoints(item);
    double sum = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const G_POINT& a = v[i];
        const G_POINT& b = v[(i + 1) % v.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum) / 2;
}

// Writes the outlines of a result beside the operands, for a person to look at when a case
// fails: SX_GEO_SVG names the folder.
void WriteSvg(const std::string& name, const geolist_ref& result,
              const std::vector<polygon*>& operands) {
    const char* folder = std::getenv("SX_GEO_SVG");
    if (folder == nullptr)
        return;
    std::ofstream svg(std::string(folder) + "/" + name + ".svg");
    svg << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-6 -6 12 12'>\n";
    auto path = [&svg](const Points& v, const char* style) {
        svg << "<polyline style='" << style << "' points='";
        for (const G_POINT& p : v)
            svg << p.x << ',' << -p.y << ' ';
        svg << "'/>\n";
    };
    for (polygon* p : operands)
        path(Points(p->body->poly.vertices, p->body->poly.vertices + p->count()),
             "fill:none;stroke:#999;stroke-width:0.03");
    for (short i = 0; i < result.count(); ++i) {
        if (result[i].cell->type < 0)
            path(PiecePoints(result[i]),
                 "fill:#8c8;fill-opacity:0.5;stroke:#060;stroke-width:0.05");
    }
    svg << "</svg>\n";
}

class Clipping : public ListTest {};

TEST_F(Clipping, ASquareAgainstACircleInsideIt) {
    polygon square(2.0);
    circle unit(1.0);
    EXPECT_EQ((square << unit).count(), 0);
    geolist_ref outside = square >> unit;
    ASSERT_EQ(CellTypes(outside), (Types{-GEO_POLYGON}));
    ExpectPiece(outside[0], {{2, 2}, {2, -2}, {-2, -2}, {-2, 2}, {2, 2}});
}

TEST_F(Clipping, ASquareAgainstAnOverlappingSquare) {
    polygon big(2.0);
    polygon small = SquareAbout(1.0, 2, 0);
    geolist_ref inside = big << small;
    ASSERT_EQ(CellTypes(inside), (Types{-GEO_SEGMENT}));
    ExpectPiece(inside[0], {{2, 1}, {2, -1}});
    // Outside: the rest of the outline, as one chain from the split point round to the other.
    geolist_ref outside = big >> small;
    ASSERT_EQ(CellTypes(outside), (Types{-GEO_POLYGON}));
    ExpectPiece(outside[0], {{2, -1}, {2, -2}, {-2, -2}, {-2, 2}, {2, 2}, {2, 1}});
    geolist_ref other = small << big;
    ASSERT_EQ(CellTypes(other), (Types{-GEO_POLYGON}));
    ExpectPiece(other[0], {{2, -1}, {1, -1}, {1, 1}, {2, 1}});
}

// The line of the long top edge meets the square at (0.5, 0), half a unit past the edge's end
// and so on no edge of the triangle: the triangle lies apart from the square and stays whole.
TEST_F(Clipping, ACrossingPastAnEdgesEndDoesNotCutIt) {
    polygon triangle = PolygonOf({{-1000, 0}, {0, 0}, {0, -1000}, {-1000, 0}});
    g_point low(0.5, -10);
    g_point high(100, 10);
    polygon square(low, high);
    EXPECT_EQ((triangle << square).count(), 0);
    geolist_ref outside = triangle >> square;
    ASSERT_EQ(CellTypes(outside), (Types{-GEO_POLYGON}));
    ExpectPiece(outside[0], {{-1000, 0}, {0, 0}, {0, -1000}, {-1000, 0}});
}

TEST_F(Clipping, LinesPointsAndAnglesDoNotClip) {
    polygon square(2.0);
    line l(0.0, 0.0);
    g_point p(0, 0);
    EXPECT_EQ((square << l).count(), 0);
    EXPECT_EQ((square >> l).count(), 0);
    EXPECT_EQ((square << p).count(), 0);
}

// Set operations over small fixtures, checked by the outlines' count, area and, where the
// outline is short, its vertices.
struct SetCase {
    const char* name;
    polygon (*a)();
    polygon (*b)();
    char op; // '&' common part, '|' union, '-' difference
    int outlines;
    double area;
};

polygon Big() {
    return polygon(2.0);
}
polygon RightHalfIn() {
    return SquareAbout(1.0, 2, 0);
}
polygon Inner() {
    return polygon(1.0);
}
polygon Far() {
    return SquareAbout(1.0, 5, 0);
}
polygon SharedEdge() {
    return SquareAbout(2.0, 4, 0);
}
polygon SharedCorner() {
    return SquareAbout(2.0, 4, 4);
}
polygon Shifted() {
    return SquareAbout(2.0, 1, 1);
}
polygon Triangle() {
    return PolygonOf({{0, 0}, {0, 6}, {6, 0}, {0, 0}});
}

class SetOperations : public ::testing::TestWithParam<SetCase> {
protected:
    void SetUp() override { GeoError() = 0; }
};

TEST_P(SetOperations, OutlinesAndAreas) {
    const SetCase& c = GetParam();
    polygon a = c.a();
    polygon b = c.b();
    geolist_ref result = c.op == '&' ? (a && b) : c.op == '|' ? (a || b) : (a - b);
    WriteSvg(c.name, result, {&a, &b});
    ASSERT_EQ(result.count(), c.outlines);
    double area = 0;
    for (short i = 0; i < result.count(); ++i) {
        ASSERT_EQ(result[i].cell->type, -GEO_POLYGON);
        EXPECT_EQ(result[i].closed(), 1) << "outline " << i;
        area += PieceArea(result[i]);
    }
    EXPECT_NEAR(area, c.area, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    SmallFixtures, SetOperations,
    ::testing::Values(SetCase{"overlap_common", Big, RightHalfIn, '&', 1, 2},
                      SetCase{"overlap_union", Big, RightHalfIn, '|', 1, 18},
                      SetCase{"overlap_difference", Big, RightHalfIn, '-', 1, 14},
                      SetCase{"shifted_common", Big, Shifted, '&', 1, 9},
                      SetCase{"shifted_union", Big, Shifted, '|', 1, 23},
                      SetCase{"shifted_difference", Big, Shifted, '-', 1, 7},
                      SetCase{"triangle_common", Big, Triangle, '&', 1, 4},
                      SetCase{"triangle_difference", Big, Triangle, '-', 1, 12},
                      SetCase{"nested_common", Big, Inner, '&', 1, 4},
                      SetCase{"disjoint_common", Big, Far, '&', 0, 0},
                      // Outlines of the second operand that no piece of the first reaches
                      // are not added: a union with a square apart, or one that only shares
                      // an edge, keeps the first square's outline alone.
                      SetCase{"disjoint_union", Big, Far, '|', 1, 16},
                      SetCase{"shared_edge_union", Big, SharedEdge, '|', 1, 16},
                      SetCase{"shared_corner_common", Big, SharedCorner, '&', 0, 0}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

// Two star-shaped outlines of 1,000 spikes at radii 0.8 R to R about centres 0.15 R and 0.1 R
// apart: every outline of their common part, union and difference closes, and the areas add
// up: |A | B| + |A & B| = |A| + |B| and |A - B| + |A & B| = |A|.
class SpikyStars : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override { GeoError() = 0; }
};

double SignedArea(const Points& v) {
    double sum = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i)
        sum += v[i].x * v[i + 1].y - v[i + 1].x * v[i].y;
    return sum / 2;
}

// The sum of the outlines' signed areas; each outline must close.
double ClosedArea(const geolist_ref& result, const char* what) {
    double area = 0;
    for (short i = 0; i < result.count(); ++i) {
        EXPECT_EQ(result[i].closed(), 1) << what << " outline " << i;
        area += SignedArea(PiecePoints(result[i]));
    }
    return area;
}

TEST_P(SpikyStars, EveryOutlineClosesAndTheAreasAddUp) {
    const double r = 1e7;
    outlines::Random random(GetParam());
    outlines::Outline first = outlines::Spikes(1000, 0, 0, r, random);
    outlines::Outline second = outlines::Spikes(1000, 0.15 * r, 0.1 * r, r, random);
    polygon a;
    polygon b;
    a.load(first.data(), static_cast<short>(outlines::Vertices(first)));
    b.load(second.data(), static_cast<short>(outlines::Vertices(second)));
    double area_a = SignedArea(Points(a.body->poly.vertices, a.body->poly.vertices + a.count()));
    double area_b = SignedArea(Points(b.body->poly.vertices, b.body->poly.vertices + b.count()));
    double common = ClosedArea(a && b, "common part");
    double joined = ClosedArea(a || b, "union");
    double rest = ClosedArea(a - b, "difference");
    EXPECT_EQ(GeoError(), 0);
    EXPECT_NEAR(joined + common, area_a + area_b, 1e-9 * area_a);
    EXPECT_NEAR(rest + common, area_a, 1e-9 * area_a);
}

// Seeds whose outlines stayed open: a crossing past a long edge's end, and a long edge too
// near a test line's slope to be crossed.
INSTANTIATE_TEST_SUITE_P(OnceOpen, SpikyStars, ::testing::Values(4u, 6u, 8u, 27u, 31u));

TEST_F(Clipping, TheCommonPartOfOverlappingSquaresIsOneOutline) {
    polygon big(2.0);
    polygon small = SquareAbout(1.0, 2, 0);
    geolist_ref common = big && small;
    ASSERT_EQ(common.count(), 1);
    ExpectPiece(common[0], {{2, 1}, {2, -1}, {1, -1}, {1, 1}, {2, 1}});
}

// P enters the square through its vertex (1, 0), which lies on the square's side: the edge
// that starts there lies inside although the edge before it lies outside.
TEST_F(Clipping, AnOutlineThatEntersThroughAVertexOnTheOtherOutline) {
    double xy[] = {3, 2, 1, 0, 0, -0.5, 3, -0.5, 3, 2};
    polygon p;
    p.load(xy, 5);
    polygon square(1.0);
    geolist_ref common = p && square;
    ASSERT_EQ(common.count(), 1);
    EXPECT_EQ(common[0].closed(), 1);
    EXPECT_NEAR(PieceArea(common[0]), 0.25, 1e-12);
    geolist_ref rest = p - square;
    ASSERT_EQ(rest.count(), 1);
    EXPECT_EQ(rest[0].closed(), 1);
    EXPECT_NEAR(PieceArea(rest[0]), 3.25 - 0.25, 1e-12);
}

// A square inside P leaves P's own outline (the hole is not part of the answer); a square apart
// from P leaves P itself.
TEST_F(Clipping, DifferencesWithNestedAndDisjointSquares) {
    polygon big(2.0);
    polygon inner(1.0);
    geolist_ref holed = big - inner;
    ASSERT_EQ(holed.count(), 1);
    ExpectPiece(holed[0], {{2, 2}, {2, -2}, {-2, -2}, {-2, 2}, {2, 2}});
    polygon far = SquareAbout(1.0, 5, 0);
    geolist_ref untouched = big - far;
    ASSERT_EQ(CellTypes(untouched), (Types{GEO_POLYGON}));
    EXPECT_EQ(untouched[0].cell->data.obj, &big);
    EXPECT_EQ((inner - big).count(), 0);
    line l(0.0, 0.0);
    EXPECT_EQ((big && l).count(), 0);
}

TEST_F(Clipping, ModifyTakesTheOneClosedOutline) {
    polygon p(2.0);
    polygon inside(1.0);
    EXPECT_EQ(p.modify(&inside, 1), 0);
    EXPECT_EQ(p.count(), 5);
    EXPECT_DOUBLE_EQ(p.area(), 16);
    polygon right = SquareAbout(1.0, 2, 0);
    ASSERT_EQ(p.modify(&right, 1), 1);
    EXPECT_NEAR(p.area(), 18, 1e-9);
    EXPECT_EQ(p.closed(), 1);
    polygon q(2.0);
    ASSERT_EQ(q.modify(&right, 0), 1);
    EXPECT_NEAR(q.area(), 14, 1e-9);
    EXPECT_EQ(q.modify(nullptr, 1), 0);
}

TEST_F(Clipping, ListsAndItemsCombineLikePolygons) {
    polygon big(2.0);
    polygon small = SquareAbout(1.0, 2, 0);
    geolist list(big);
    geolist_ref common = list && small;
    ASSERT_EQ(common.count(), 1);
    EXPECT_NEAR(PieceArea(common[0]), 2, 1e-9);
    EXPECT_EQ((list.overlap(small)).count(), 1);
    EXPECT_NEAR(PieceArea((list || small)[0]), 18, 1e-9);
    EXPECT_NEAR(PieceArea((list - small)[0]), 14, 1e-9);
    geolist_ref shared(list.body);
    EXPECT_NEAR(PieceArea((shared && small)[0]), 2, 1e-9);
    // One-sided results give nothing for lists.
    polygon far = SquareAbout(1.0, 5, 0);
    EXPECT_EQ((list && far).count(), 0);
    circle c(1.0);
    EXPECT_EQ((list && c).count(), 0);

    geolist items(big);
    EXPECT_NEAR(PieceArea((items[0] && small)[0]), 2, 1e-9);
    geolist_ref owned_result = big && small;
    EXPECT_NEAR(PieceArea((owned_result[0] || big)[0]), 16, 1e-9);
    EXPECT_EQ((geolist(c)[0] && big).count(), 0);
}

// A small circle that no outline meets is whole inside a polygon around it, and whole outside
// one apart from it.
TEST_F(Clipping, ACircleThatMeetsNothingStaysWhole) {
    circle small(0.5);
    polygon around(2.0);
    geolist_ref inside = small << around;
    ASSERT_EQ(CellTypes(inside), (Types{-GEO_ARC}));
    ExpectValues(inside[0], {0, 0, 0.5, 0, 6.28318530718});
    EXPECT_EQ((small >> around).count(), 0);
    polygon far = SquareAbout(1.0, 5, 0);
    EXPECT_EQ((small << far).count(), 0);
    EXPECT_EQ((small >> far).count(), 1);
}

// Each side of the square of half-side cos(pi/6) cuts the unit circle twice, pi/3 apart: the
// circle bulges out over each side and lies inside at each corner.
TEST_F(Clipping, ACircleCutByASquare) {
    double h = std::cos(3.141592653589793 / 6);
    circle unit(1.0);
    polygon square(h);
    const double pi = 3.141592653589793;
    for (auto [arcs, sweep] :
         {std::pair{unit >> square, pi / 3}, std::pair{unit << square, pi / 6}}) {
        ASSERT_EQ(arcs.count(), 4);
        for (short i = 0; i < arcs.count(); ++i) {
            std::vector<double> v = OwnedValues(arcs[i], 5);
            EXPECT_NEAR(std::remainder(v[4] - v[3], 6.28318530718), sweep, 1e-9) << i;
        }
    }
}

// The outlines that the common part, union and difference give on the benchmark's operands:
// their number, their vertices and their area. The operations must keep these whatever is done
// to make them faster.
TEST_F(Clipping, TheBenchmarkOperandsKeepTheirResults) {
    struct Case {
        outlines::PairShape shape;
        int n;
        char op;
        int outlines;
        int vertices;
        double area;
    };
    const Case cases[] = {
        {outlines::PairShape::kSmooth, 1000, '&', 1, 953, 2773330259660.459},
        {outlines::PairShape::kSmooth, 1000, '|', 1, 1053, 3549073969538.541},
        {outlines::PairShape::kSmooth, 1000, '-', 1, 843, 387871854939.04126},
        {outlines::PairShape::kSpikes, 1000, '&', 17, 1247, 2209477652772.6055},
        {outlines::PairShape::kSpikes, 1000, '|', 17, 1399, 2902232623968.6831},
        {outlines::PairShape::kSpikes, 1000, '-', 137, 1457, 349643590958.39355},
        {outlines::PairShape::kSmooth, 10000, '&', 1, 9500, 2773352078792.0288},
        {outlines::PairShape::kSmooth, 10000, '|', 1, 10506, 3549102627063.9707},
        {outlines::PairShape::kSmooth, 10000, '-', 1, 8400, 387875274135.97107},
    };
    for (const Case& c : cases) {
        outlines::Pair pair = outlines::OverlappingPair(c.shape, c.n);
        polygon a;
        polygon b;
        a.load(pair.a.data(), static_cast<short>(outlines::Vertices(pair.a)));
        b.load(pair.b.data(), static_cast<short>(outlines::Vertices(pair.b)));
        geolist_ref result = c.op == '&' ? (a && b) : c.op == '|' ? (a || b) : (a - b);
        int vertices = 0;
        double area = 0;
        for (short i = 0; i < result.count(); ++i) {
            vertices += static_cast<int>(PiecePoints(result[i]).size());
            area += PieceArea(result[i]);
        }
        std::string what =
            std::string(c.shape == outlines::PairShape::kSmooth ? "smooth " : "spikes ") + c.op +
            " " + std::to_string(c.n);
        EXPECT_EQ(GeoError(), 0) << what;
        EXPECT_EQ(result.count(), c.outlines) << what;
        EXPECT_EQ(vertices, c.vertices) << what;
        EXPECT_NEAR(area, c.area, 1e-12 * c.area)
            << std::setprecision(17) << what << " area " << area;
    }
}

} // namespace
