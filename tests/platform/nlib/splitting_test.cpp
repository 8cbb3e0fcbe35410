/*
 * Checks the operations that cut, reverse, refine and bend curves by comparing the result with the
 * source curve at matching parameters. Each test builds its curves in a Workspace of its own, runs
 * one routine into a record from S_getcus and evaluates both curves. Parameter ranges are mostly
 * compared exactly, because results must keep the parametrization of the source, while positions
 * usually get a tolerance of 1e-12. Several routines are also run with the source as the result.
 * The refusal tests ask only for a status other than NLIB_OK, not for a particular code.
 */
#include "nurbs_builders.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace nlib_test;

// A rational cubic with interior knots, not clamped-uniform, to exercise the
// insertion with weights.
curve* makeWavyCubic(stacks* ws) {
    // Six points of degree 3 need 6 + 3 + 1 = 10 knots. The range is 0 to 2, with simple interior
    // knots at 0.3 and 0.7 that leave three spans of unequal length.
    return makeCurve(ws, 3,
                     {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2), weighted(2, -1, 1, 0.5),
                      weighted(4, 3, 0, 1.5), weighted(5, 0, 2, 1), weighted(7, 1, 0, 1)},
                     {0, 0, 0, 0, 0.3, 0.7, 2, 2, 2, 2});
}

point at(const curve* c, double t, short side = 1) {
    point p{};
    // EXPECT rather than ASSERT, because the fatal form returns without a value and does not
    // compile in a function that returns a point.
    EXPECT_EQ(N_curevn(c, t, side, &p), NLIB_OK);
    return p;
}

void range(const curve* c, double& start, double& end) {
    EXPECT_EQ(U_curpar(c, &start, &end), NLIB_OK);
}

TEST(CurveSplitting, ReversedCurveRunsBackOverTheSameRange) {
    Workspace ws;
    curve* c = makeWavyCubic(ws());
    curve* r = S_getcus(ws());
    ASSERT_EQ(N_currev(c, r, ws()), NLIB_OK);
    double start = 0, end = 0;
    range(r, start, end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 2.0);
    // The mirror of t is start + end - t, here 2 - t. The reversed curve has its interior knots at
    // 1.3 and 1.7, so t = 1.3 lands on a knot and meets c at 0.7.
    for (double t : {0.0, 0.1, 0.3, 0.5, 1.3, 2.0})
        expectNear(at(r, t), at(c, 2.0 - t), 1e-12);

    // In place, twice, gives the curve back.
    curve* twice = S_getcus(ws());
    // Reversal works on a copy, because c itself is still needed as the reference for the final
    // comparison.
    ASSERT_EQ(U_curcop(c, twice, ws()), NLIB_OK);
    ASSERT_EQ(N_currev(twice, twice, ws()), NLIB_OK);
    // In place, the record is the one reversed into another.
    ASSERT_EQ(twice->maxKnot, r->maxKnot);
    for (long i = 0; i <= r->maxKnot; ++i)
        EXPECT_EQ(twice->knots[i], r->knots[i]) << i;
    for (long i = 0; i <= r->maxPoint; ++i)
        EXPECT_EQ(twice->points[i].x, r->points[i].x) << i;
    // The second reversal maps each knot through 2 - (2 - t), which may round, so the points are
    // compared with a tolerance and not bit for bit.
    ASSERT_EQ(N_currev(twice, twice, ws()), NLIB_OK);
    for (double t : {0.0, 0.45, 2.0})
        expectNear(at(twice, t), at(c, t), 1e-12);
}

TEST(CurveSplitting, PiecesRunWhereTheCurveRuns) {
    Workspace ws;
    curve* c = makeWavyCubic(ws());
    struct Case {
        double t0, t1;
    };
    // Inside one span, across knots, from a knot, the whole range.
    for (const Case k : {Case{0.1, 0.2}, Case{0.2, 1.5}, Case{0.3, 2.0}, Case{0.0, 2.0}}) {
        SCOPED_TRACE(k.t0);
        curve* piece = S_getcus(ws());
        ASSERT_EQ(N_toocsg(c, k.t0, k.t1, piece, ws(), ws()), NLIB_OK);
        double start = 0, end = 0;
        range(piece, start, end);
        // The ends must be the requested numbers exactly: a piece keeps the parameters of its
        // source and is not rescaled to 0..1.
        EXPECT_EQ(start, k.t0);
        EXPECT_EQ(end, k.t1);
        EXPECT_EQ(piece->knots[0], k.t0);
        EXPECT_EQ(piece->knots[piece->maxKnot], k.t1);
        for (int i = 0; i <= 10; ++i) {
            // The same t goes to both curves, since the piece is not reparametrized. For the case
            // 0.2 to 1.5, i = 5 gives 0.85.
            const double t = k.t0 + (k.t1 - k.t0) * i / 10.0;
            expectNear(at(piece, t), at(c, t), 1e-12);
        }
    }
}

TEST(CurveSplitting, PieceOfAnUnclampedCurveIsClamped) {
    Workspace ws;
    // With degree 2 and four points the range runs from knots[2] = 2 to knots[4] = 4, and the
    // curve does not begin or end at a control point.
    curve* c = makeCurve(
        ws(), 2,
        {weighted(0, 0, 0, 1), weighted(1, 1, 0, 1), weighted(2, 0, 0, 1), weighted(3, 1, 0, 1)},
        {0, 1, 2, 3, 4, 5, 6});
    double start = 0, end = 0;
    range(c, start, end);
    curve* piece = S_getcus(ws());
    // Cutting out the whole range removes nothing from the curve, so the only change is that the
    // ends become clamped.
    ASSERT_EQ(N_toocsg(c, start, end, piece, ws(), ws()), NLIB_OK);
    expectNear(at(piece, start), at(c, start), 1e-12);
    expectNear(at(piece, 2.5), at(c, 2.5), 1e-12);
    expectNear(at(piece, end), at(c, end), 1e-12);
    EXPECT_EQ(piece->knots[0], start);
    // With knots[0] equal to start as well and knots never decreasing, the first degree + 1 = 3
    // knots coincide, which is what clamps the start.
    EXPECT_EQ(piece->knots[2], start);
}

TEST(CurveSplitting, BadPiecesAreRefused) {
    Workspace ws;
    curve* c = makeWavyCubic(ws());
    curve* piece = S_getcus(ws());
    // The range is 0 to 2. The refusals cover a start before it, an end beyond it, an empty piece,
    // a piece that runs backwards and no result record.
    EXPECT_NE(N_toocsg(c, -0.5, 1, piece, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_toocsg(c, 1, 2.5, piece, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_toocsg(c, 1, 1, piece, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_toocsg(c, 1.5, 1, piece, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_toocsg(c, 0, 1, nullptr, ws(), ws()), NLIB_OK);
    // A parameter within a rounding margin of the end counts as the end.
    EXPECT_EQ(N_toocsg(c, 1, 2 + 1e-13, piece, ws(), ws()), NLIB_OK);
    curve empty{};
    U_inicur(&empty);
    EXPECT_NE(N_toocsg(&empty, 0, 1, piece, ws(), ws()), NLIB_OK);
}

TEST(CurveSplitting, RefinementLeavesTheCurveInPlace) {
    Workspace ws;
    curve* c = makeWavyCubic(ws());
    curve* unclamped = makeCurve(
        ws(), 2,
        {weighted(0, 0, 0, 1), weighted(1, 1, 0, 2), weighted(2, 0, 0, 1), weighted(3, 1, 0, 1)},
        {0, 1, 2, 3, 4, 5, 6});
    struct Case {
        const char* what;
        const curve* source;
        std::function<short(curve*)> refine;
        // Each insertion adds one point: 6 + 1 = 7 and 6 + 2 = 8. Raising leaves separate arcs
        // joined at their ends, so the count is spans times degree plus one: 3 * 5 + 1 = 16 for
        // the cubic and 2 * 3 + 1 = 7 for the unclamped curve. Raising to the same degree keeps
        // all 6 points.
        long points; // control points of the result
        short degree;
    } cases[] = {
        {"insert once", c, [&](curve* out) { return N_curins(c, 1.2, 1, out, ws()); }, 7, 3},
        {"insert at a knot up to the degree", c,
         [&](curve* out) { return N_curins(c, 0.7, 2, out, ws()); }, 8, 3},
        {"raise", c, [&](curve* out) { return N_curele(c, 5, out, ws()); }, 16, 5},
        {"raise to the same degree", c, [&](curve* out) { return N_curele(c, 3, out, ws()); }, 6,
         3},
        {"raise an unclamped curve", unclamped,
         [&](curve* out) { return N_curele(unclamped, 3, out, ws()); }, 7, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        curve* out = S_getcus(ws());
        ASSERT_EQ(k.refine(out), NLIB_OK);
        EXPECT_EQ(out->maxPoint + 1, k.points);
        EXPECT_EQ(out->degree, k.degree);
        double start = 0, end = 0, outStart = 0, outEnd = 0;
        range(k.source, start, end);
        range(out, outStart, outEnd);
        EXPECT_EQ(outStart, start);
        EXPECT_EQ(outEnd, end);
        for (int i = 0; i <= 20; ++i) {
            const double t = start + (end - start) * i / 20.0;
            // Source and result are evaluated with the same side flag, which changes to 2 only for
            // the last sample, at the end of the range.
            expectNear(at(out, t, i < 20 ? 1 : 2), at(k.source, t, i < 20 ? 1 : 2), 1e-12);
        }
    }
    // In place.
    ASSERT_EQ(N_curins(c, 1.5, 1, c, ws()), NLIB_OK);
    EXPECT_EQ(c->maxPoint, 6);
}

TEST(CurveSplitting, BadRefinementsAreRefused) {
    Workspace ws;
    curve* c = makeWavyCubic(ws());
    curve* out = S_getcus(ws());
    EXPECT_NE(N_curins(c, 0.0, 1, out, ws()), NLIB_OK); // at the start
    EXPECT_NE(N_curins(c, 2.5, 1, out, ws()), NLIB_OK); // beyond the end
    // The knot 0.3 is already there once, so three more would make 4. The accepted case above
    // takes 0.7 from 1 to 3, exactly the degree.
    EXPECT_NE(N_curins(c, 0.3, 3, out, ws()), NLIB_OK); // multiplicity above the degree
    EXPECT_NE(N_curins(c, 0.5, 0, out, ws()), NLIB_OK); // no insertion
    // NaN compares false with everything, so a range test has to be written to catch it.
    EXPECT_NE(N_curins(c, NAN, 1, out, ws()), NLIB_OK);
    EXPECT_NE(N_curins(c, 0.5, 1, nullptr, ws()), NLIB_OK);
    EXPECT_NE(N_curele(c, 2, out, ws()), NLIB_OK); // lowering
    EXPECT_NE(N_curele(c, 65, out, ws()), NLIB_OK);
    curve empty{};
    U_inicur(&empty);
    EXPECT_NE(N_curins(&empty, 0.5, 1, out, ws()), NLIB_OK);
    EXPECT_NE(N_curele(&empty, 3, out, ws()), NLIB_OK);
}

// Writers that round leave knots closer together than the rounding margin near the ends: nearly
// clamped knot vectors, some with an interior knot just inside an end.
struct NearlyClamped {
    const char* name;
    short degree;
    std::vector<double> knots;
};

// The range runs from knots[degree] to the knot at the index of the point count. The first line
// therefore starts at 1e-13 and not at 0, the quadratic runs from 2e-13 to 1 - 2e-13, and the
// cubic runs from 1e-13 to 1 with two knots beyond its end.
const NearlyClamped kNearlyClamped[] = {
    {"lineWithALowFirstKnot", 1, {0, 1e-13, 1, 1}},
    {"lineWithAKnotJustBeforeItsEnd", 1, {0, 0, 0.5, 1 - 1e-13, 1, 1}},
    {"quadraticOpenAtBothEnds", 2, {0, 1e-13, 2e-13, 0.5, 1 - 2e-13, 1 - 1e-13, 1}},
    {"cubicWithKnotsOutsideItsRange",
     3,
     {-1e-13, 0, 0, 1e-13, 0.3, 0.6, 1, 1, 1 + 1e-13, 1 + 2e-13}},
};

// A rational curve over the knots with control points far apart, so that a piece cut one
// control point off shows.
curve* makeNearlyClamped(stacks* ws, const NearlyClamped& k) {
    std::vector<hpoint> points;
    // Knots = points + degree + 1, so seven knots at degree 2 give four points.
    const std::size_t count = k.knots.size() - static_cast<std::size_t>(k.degree) - 1;
    for (std::size_t i = 0; i < count; ++i)
        points.push_back(weighted(10.0 * i, i % 2 == 0 ? 0 : 5, 0.5 * i, 1 + 0.25 * (i % 3)));
    return makeCurve(ws, k.degree, points, k.knots);
}

// Cuts at every knot of the range and a little to either side of each: every piece runs exactly
// over the parameters asked and where the curve runs.
TEST(CurveSplitting, PiecesOfNearlyClampedCurvesRunOverAllThatWasAsked) {
    for (const NearlyClamped& k : kNearlyClamped) {
        SCOPED_TRACE(k.name);
        Workspace ws;
        curve* c = makeNearlyClamped(ws(), k);
        ASSERT_NE(c, nullptr);
        double start = 0, end = 0;
        range(c, start, end);
        // Cuts are kept only within the range, ends included. Neighbours at 1e-6 are well outside
        // the rounding margin and so are true interior cuts.
        std::vector<double> cuts;
        for (double knot : k.knots)
            for (double t : {knot - 1e-6, knot, knot + 1e-6})
                if (t >= start && t <= end)
                    cuts.push_back(t);
        for (double cut : cuts) {
            for (const auto& [t0, t1] : {std::pair{start, cut}, std::pair{cut, end}}) {
                // A cut at the start or the end leaves one of the two pieces empty, which would be
                // refused. Pieces as short as 1e-13 do stay in, such as the one from 1 - 1e-13 to
                // 1.
                if (!(t0 < t1))
                    continue;
                SCOPED_TRACE(testing::Message() << t0 << " to " << t1);
                curve* piece = S_getcus(ws());
                ASSERT_EQ(N_toocsg(c, t0, t1, piece, ws(), ws()), NLIB_OK);
                double pieceStart = 0, pieceEnd = 0;
                range(piece, pieceStart, pieceEnd);
                // A cut near a knot may not be moved onto that knot: both ends must come back bit
                // for bit.
                EXPECT_EQ(pieceStart, t0);
                EXPECT_EQ(pieceEnd, t1);
                for (int i = 0; i <= 10; ++i) {
                    const double t = t0 + (t1 - t0) * i / 10.0;
                    expectNear(pointAt(piece, t), pointAt(c, t), 1e-12);
                }
            }
        }
        // Ends asked within the rounding margin outside the range are pulled onto it.
        curve* whole = S_getcus(ws());
        ASSERT_EQ(N_toocsg(c, start - 5e-13, end + 5e-13, whole, ws(), ws()), NLIB_OK);
        double wholeStart = 0, wholeEnd = 0;
        range(whole, wholeStart, wholeEnd);
        EXPECT_EQ(wholeStart, start);
        EXPECT_EQ(wholeEnd, end);
    }
}

TEST(CurveSplitting, TangentBreaksAreFoundAtCornersOnly) {
    Workspace ws;
    // A polyline: straight on through (1, 0, 0), a corner at (2, 0, 0).
    curve* polyline = makeCurve(
        ws(), 1,
        {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(2, 0, 0, 1), weighted(2, 3, 0, 1)},
        {0, 0, 1, 2, 5, 5});
    double* breaks = nullptr;
    // The -1 is a value no successful call reports here, so a last of 0 below can only have been
    // written by the routine.
    long last = -1;
    ASSERT_EQ(N_curg1s(polyline, 1, &breaks, &last, ws()), NLIB_OK);
    // last is the index of the last smooth piece, and breaks holds last + 2 parameters: two pieces
    // bounded by 0, 2 and 5. The knot at 1 is absent because the segments on both sides of it run
    // the same way.
    ASSERT_EQ(last, 1);
    EXPECT_EQ(breaks[0], 0.0);
    EXPECT_EQ(breaks[1], 2.0);
    EXPECT_EQ(breaks[2], 5.0);

    // Interior knots below the degree keep the curve smooth.
    ASSERT_EQ(N_curg1s(makeWavyCubic(ws()), 1, &breaks, &last, ws()), NLIB_OK);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(breaks[1], 2.0);
    // So does a circle, whose doubled knots join arcs tangentially.
    ASSERT_EQ(N_curg1s(makeCircle(ws(), 2), 1, &breaks, &last, ws()), NLIB_OK);
    EXPECT_EQ(last, 0);

    EXPECT_NE(N_curg1s(polyline, 2, &breaks, &last, ws()), NLIB_OK);
    EXPECT_NE(N_curg1s(polyline, 1, nullptr, &last, ws()), NLIB_OK);
}

TEST(CurveSplitting, MovedEndChangesTheCurveOnlyNearIt) {
    Workspace ws;
    std::vector<hpoint> points;
    for (int i = 0; i <= 10; ++i)
        points.push_back(weighted(i, 0, 0, i == 5 ? 2.0 : 1.0));
    // Eleven points of degree 2 over the range 0 to 9. Point i sits at x = i, so distances between
    // points are differences of their indices.
    curve* c = makeCurve(ws(), 2, points, {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9});
    const point target{10, 0.5, 0};
    curve* moved = S_getcus(ws());
    ASSERT_EQ(N_curmep(c, &target, 2, 2.0, 1, &target, 1, moved, ws(), ws()), NLIB_OK);
    expectNear(at(moved, 9), target, 1e-12);
    // Control points more than the region away stay, and with them the start.
    expectNear(at(moved, 0), at(c, 0), 0.0);
    // A tolerance of zero is right here: at parameter 5 a quadratic draws on points near index 5,
    // and the first point to move is 9.
    expectNear(at(moved, 5), at(c, 5), 0.0);
    // Half way into the region the point follows by half.
    EXPECT_NEAR(moved->points[9].y, 0.25, 1e-12);
    // The shift falls linearly to zero across the region of 2: point 9 is 1 away and moves by 0.5
    // * (1 - 1/2) = 0.25, point 8 is 2 away and does not move.
    EXPECT_EQ(moved->points[8].y, 0.0);

    const point start{0, 0, 1};
    // Source and result are the same record. The end flag 1 picks the start of the curve, as 2
    // picked its end above.
    ASSERT_EQ(N_curmep(c, &start, 1, 1.0, 1, &start, 1, c, ws(), ws()), NLIB_OK);
    expectNear(at(c, 0), start, 1e-12);
    // Point 1 lies exactly the region length 1.0 from the old start, where the shift has already
    // dropped to zero.
    EXPECT_EQ(c->points[1].z, 0.0);
}

TEST(CurveSplitting, BadEndMovesAreRefused) {
    Workspace ws;
    curve* clamped = makeWavyCubic(ws());
    curve* unclamped = makeCurve(
        ws(), 2,
        {weighted(0, 0, 0, 1), weighted(1, 1, 0, 1), weighted(2, 0, 0, 1), weighted(3, 1, 0, 1)},
        {0, 1, 2, 3, 4, 5, 6});
    const point p{1, 1, 1};
    // The accepted calls pass the same point in both places; this one serves to make them
    // disagree.
    const point other{2, 2, 2};
    curve* out = S_getcus(ws());
    // On an unclamped curve the end is not a control point, so it cannot be moved by moving one.
    // The calls below vary one argument at a time from an otherwise plain request.
    EXPECT_NE(N_curmep(unclamped, &p, 1, 1.0, 1, &p, 1, out, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_curmep(clamped, &p, 3, 1.0, 1, &p, 1, out, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_curmep(clamped, &p, 1, 0.0, 1, &p, 1, out, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_curmep(clamped, &p, 1, 1.0, 2, &p, 1, out, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_curmep(clamped, &p, 1, 1.0, 1, &other, 1, out, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_curmep(clamped, nullptr, 1, 1.0, 1, &p, 1, out, ws(), ws()), NLIB_OK);
}

} // namespace
