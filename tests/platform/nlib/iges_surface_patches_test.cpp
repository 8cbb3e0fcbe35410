// The IGES plane, parametric spline surface and rational B-spline surface builders and the
// reworking of spline surfaces, against closed forms.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace nlib_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One global bicubic polynomial per coordinate, g[c][a][b] the coefficient of u^a v^b.
struct Bicubic {
    double g[3][4][4];

    // Sums the powers directly as a reference independent of the library. std::pow(0, 0) is 1, so
    // the constant terms survive at u = 0 or v = 0.
    double at(int c, double u, double v) const {
        double sum = 0.0;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                sum += g[c][a][b] * std::pow(u, a) * std::pow(v, b);
        return sum;
    }
};

// The coefficients vary with coordinate and both powers, so mixed-up indices change the surface.
// They are the same on every run, and the divisor damps the higher powers.
Bicubic sampleBicubic() {
    Bicubic p{};
    for (int c = 0; c < 3; ++c)
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                p.g[c][a][b] = std::sin(1.0 + c + 3.0 * a + 7.0 * b) / (1 + a + b);
    return p;
}

// Multiplying before dividing keeps every intermediate value a whole number: choose(3, 2) goes 1,
// 2/1 = 2, 2*3/2 = 3. For k = 0 the loop does not run and the result is 1.
double choose(int n, int k) {
    double r = 1.0;
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

// A 114 entity of m x n patches over the breakpoints: the polynomial re-expanded about each
// patch's lower corner, plus bump[i][j] s (hu - s) t (hv - t) on x, which vanishes on the patch's
// border so that neighbours still meet.
struct Spline114 {
    // One more breakpoint than patches in each direction, in increasing order; bump needs an entry
    // for each patch.
    std::vector<double> us;
    std::vector<double> vs;
    std::vector<std::vector<double>> bump;
    // Allocated from the workspace given to the constructor and not released here, so the
    // workspace must outlive the entity.
    double*** coefficients = nullptr;

    Spline114(stacks* ws, const Bicubic& p, std::vector<double> u, std::vector<double> v,
              std::vector<std::vector<double>> bumps)
        : us(std::move(u)), vs(std::move(v)), bump(std::move(bumps)) {
        const long m = static_cast<long>(us.size()) - 1;
        const long n = static_cast<long>(vs.size()) - 1;
        // The highest indices are passed, so the table has a row and a column beyond the m x n
        // patches, which the loops below leave alone. The last dimension holds 48 values, 16 for
        // each coordinate.
        coefficients = S_getr3d(m, n, 47, ws);
        for (long i = 0; i < m; ++i) {
            for (long j = 0; j < n; ++j) {
                double* c = coefficients[i][j];
                for (int k = 0; k < 3; ++k)
                    for (int a = 0; a < 4; ++a)
                        for (int b = 0; b < 4; ++b) {
                            // With u = us[i] + s, the binomial theorem gives u^a2 a share
                            // choose(a2, a) us[i]^(a2 - a) in the coefficient of s^a, and likewise
                            // for v. Only powers from a and b upwards contribute. For example u^2
                            // about us[i] = 2 becomes 4 + 4s + s^2.
                            double sum = 0.0;
                            for (int a2 = a; a2 < 4; ++a2)
                                for (int b2 = b; b2 < 4; ++b2)
                                    sum += p.g[k][a2][b2] * choose(a2, a) * choose(b2, b) *
                                           std::pow(us[i], a2 - a) * std::pow(vs[j], b2 - b);
                            // The coordinates follow one another in blocks of 16, and within a
                            // block the power of s runs fastest. The coefficient of s t^2 in y is
                            // therefore at 16 + 1 + 4*2 = 25.
                            c[16 * k + a + 4 * b] = sum;
                        }
                const double hu = us[i + 1] - us[i];
                const double hv = vs[j + 1] - vs[j];
                const double k = bump[i][j];
                // Multiplied out, s (hu - s) t (hv - t) is hu hv s t - hu s t^2 - hv s^2 t + s^2
                // t^2. These four terms go into the block of x, which starts at 0.
                c[1 + 4 * 1] += k * hu * hv;
                c[1 + 4 * 2] -= k * hu;
                c[2 + 4 * 1] -= k * hv;
                c[2 + 4 * 2] += k;
            }
        }
    }

    // The entity's own value at (u, v) inside patch (i, j).
    point at(const Bicubic& p, long i, long j, double u, double v) const {
        // The patch is given by the caller and not searched for, so a point on a shared border can
        // be evaluated from either side. p must be the polynomial the constructor was given, since
        // only the bump is stored here.
        const double s = u - us[i];
        const double t = v - vs[j];
        const double hu = us[i + 1] - us[i];
        const double hv = vs[j + 1] - vs[j];
        return {p.at(0, u, v) + bump[i][j] * s * (hu - s) * t * (hv - t), p.at(1, u, v),
                p.at(2, u, v)};
    }
};

// The surface comes from the workspace and is initialised before a builder receives it.
surface* newSurface(stacks* ws) {
    surface* s = S_getsus(ws);
    U_inisur(s);
    return s;
}

TEST(IgesParametricSplineSurface, PatchesFollowTheirPolynomials) {
    Workspace ws;
    const Bicubic p = sampleBicubic();
    // Patch widths differ in both directions and each row has its own bumps, so exchanged
    // directions or an assumed uniform spacing would show.
    const Spline114 e(ws(), p, {-1, 0.5, 2}, {0, 1, 1.5, 3}, {{0.5, -1, 2}, {0, 3, -0.25}});
    surface* s = newSurface(ws());
    // N_igs114 takes the numbers of patches, here 2 and 3, not the highest index of the
    // breakpoints.
    ASSERT_EQ(N_igs114(2, 3, e.us.data(), e.vs.data(), e.coefficients, s, ws()), NLIB_OK);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(s, &u0, &u1, &v0, &v1);
    EXPECT_EQ(u0, -1);
    EXPECT_EQ(u1, 2);
    EXPECT_EQ(v0, 0);
    EXPECT_EQ(v1, 3);
    // The local fractions include 0 and 1, so inner borders are evaluated once from each
    // neighbouring patch and the surface must agree with both.
    for (long i = 0; i < 2; ++i)
        for (long j = 0; j < 3; ++j)
            for (double a : {0.0, 0.3, 0.75, 1.0})
                for (double b : {0.0, 0.5, 0.9, 1.0}) {
                    const double u = e.us[i] + a * (e.us[i + 1] - e.us[i]);
                    const double v = e.vs[j] + b * (e.vs[j + 1] - e.vs[j]);
                    expectNear(surfaceAt(s, u, v), e.at(p, i, j, u, v), 1e-11);
                }
}

TEST(IgesParametricSplineSurface, ReworkRemovesTheKnotsOfOnePolynomialExactly) {
    Workspace ws;
    const Bicubic p = sampleBicubic();
    // All bumps are zero, so the six patches are pieces of one bicubic and every interior knot is
    // redundant.
    const Spline114 e(ws(), p, {0, 1, 2, 3}, {0, 0.5, 2}, {{0, 0}, {0, 0}, {0, 0}});
    surface* s = newSurface(ws());
    ASSERT_EQ(N_igs114(3, 2, e.us.data(), e.vs.data(), e.coefficients, s, ws()), NLIB_OK);
    long n = 0, m = 0;
    // Only the highest control point indices in u and v are wanted; U_surbre takes nullptr for the
    // parts not asked for.
    const auto counts = [&] {
        U_surbre(s, &n, &m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    // Only the chosen direction is reworked, then both.
    ASSERT_EQ(N_toosra(s, 1e-9, 1, s, ws()), NLIB_OK);
    counts();
    // Direction 1 is u, now down to the four points of a single cubic. The two segments in v are
    // untouched, with highest index 3*2 = 6; direction 3 then reworks both.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 6);
    ASSERT_EQ(N_toosra(s, 1e-9, 3, s, ws()), NLIB_OK);
    counts();
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 3);
    for (double u : {0.0, 0.4, 1.0, 2.2, 3.0})
        for (double v : {0.0, 0.25, 0.5, 1.7, 2.0})
            expectNear(surfaceAt(s, u, v), point{p.at(0, u, v), p.at(1, u, v), p.at(2, u, v)},
                       1e-9);
}

TEST(IgesParametricSplineSurface, ReworkMovesABentSurfaceByAtMostTheTolerance) {
    Workspace ws;
    const Bicubic p = sampleBicubic();
    // The joint at u = 1 is smooth, the bump of the last patch bends the surface at u = 2.
    const Spline114 e(ws(), p, {0, 1, 2, 3}, {0, 1}, {{0}, {0}, {8}});
    surface* s = newSurface(ws());
    surface* reworked = newSurface(ws());
    ASSERT_EQ(N_igs114(3, 1, e.us.data(), e.vs.data(), e.coefficients, s, ws()), NLIB_OK);
    const double tolerance = 0.01;
    ASSERT_EQ(N_toosra(s, tolerance, 3, reworked, ws()), NLIB_OK);
    long n = 0, m = 0;
    U_surbre(reworked, &n, &m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Three cubic segments in u have become two, highest index 3*2 = 6: the joint at u = 1 is gone
    // and the one at u = 2 stays. There the slope of x in u jumps by 8 v (1 - v), up to 2 at v =
    // 0.5, far too much for the tolerance.
    EXPECT_EQ(n, 6);
    EXPECT_EQ(m, 3);
    double worst = 0.0;
    // Steps of 1/20 cover u from 0 to 3 and v from 0 to 1 and land on both former joints. Both
    // surfaces keep their parameters, so equal (u, v) can be compared.
    for (int i = 0; i <= 60; ++i)
        for (int j = 0; j <= 20; ++j)
            worst = std::max(worst, distance(surfaceAt(s, i / 20.0, j / 20.0),
                                             surfaceAt(reworked, i / 20.0, j / 20.0)));
    EXPECT_LE(worst, tolerance);
}

// A rational biquadratic surface with interior knots in both directions, net indexed u first.
struct Rational128 {
    // The knot count is points plus degree plus 1: 4 + 2 + 1 = 7 in u and 3 + 2 + 1 = 6 in v. The
    // repeated end knots clamp the surface to its border points.
    double uKnots[7] = {0, 0, 0, 0.4, 1, 1, 1};
    double vKnots[6] = {-1, -1, -1, 2, 2, 2};
    double** weights;
    point** points;

    explicit Rational128(stacks* ws) : weights(S_getr2d(3, 2, ws)), points(S_getp2d(3, 2, ws)) {
        for (int i = 0; i <= 3; ++i)
            for (int j = 0; j <= 2; ++j) {
                // Cycles through the weights 1, 1.5 and 2, all positive and unequal, so the
                // surface is truly rational.
                weights[i][j] = 1.0 + 0.5 * ((i + 2 * j) % 3);
                // x and y are the indices themselves, so a control point shows its place in the
                // net.
                points[i][j] = point{double(i), double(j), std::cos(i + j * 1.5)};
            }
    }
};

TEST(IgesRationalBSplineSurface, RestrictedSurfaceRunsWhereTheFullOneRuns) {
    Workspace ws;
    Rational128 e(ws());
    surface* full = newSurface(ws());
    surface* part = newSurface(ws());
    // Extends past the knots in both directions and must be cut back to [0, 1] in u and [-1, 2] in
    // v.
    const double wide[] = {-5, 5};
    ASSERT_EQ(N_igs128(3, 2, 2, 2, e.uKnots, e.vKnots, e.weights, e.points, wide, wide, full, ws()),
              NLIB_OK);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(full, &u0, &u1, &v0, &v1);
    EXPECT_EQ(u0, 0);
    EXPECT_EQ(u1, 1);
    EXPECT_EQ(v0, -1);
    EXPECT_EQ(v1, 2);
    // The full surface keeps the given net and weights.
    hpoint** net = nullptr;
    U_surbre(full, nullptr, nullptr, &net, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // net[2][1] has weight 1 + 0.5 * ((2 + 2) % 3) = 1.5. The net stores coordinates multiplied by
    // the weight, and dividing must give (2, 1); a net indexed v first would give other values.
    EXPECT_EQ(net[2][1].w, e.weights[2][1]);
    EXPECT_EQ(net[2][1].x / net[2][1].w, 2.0);
    EXPECT_EQ(net[2][1].y / net[2][1].w, 1.0);

    // The range starts and ends inside knot spans and encloses the interior knot 0.4, while the
    // end of vRange is the end of the full surface. This covers cutting, keeping an inner knot and
    // leaving an end alone.
    const double uRange[] = {0.2, 0.7};
    const double vRange[] = {-0.5, 2};
    ASSERT_EQ(
        N_igs128(3, 2, 2, 2, e.uKnots, e.vKnots, e.weights, e.points, uRange, vRange, part, ws()),
        NLIB_OK);
    U_surpar(part, &u0, &u1, &v0, &v1);
    EXPECT_EQ(u0, 0.2);
    EXPECT_EQ(u1, 0.7);
    EXPECT_EQ(v0, -0.5);
    EXPECT_EQ(v1, 2);
    // The part keeps the parameters of the full surface, so both are evaluated at the same (u, v),
    // including the new borders and the inner knot.
    for (double u : {0.2, 0.4, 0.55, 0.7})
        for (double v : {-0.5, 0.0, 1.3, 2.0})
            expectNear(surfaceAt(part, u, v), surfaceAt(full, u, v), 1e-12);
}

TEST(IgesPlane, PatchLiesInThePlaneAndCoversTheBox) {
    struct Case {
        double a, b, c, d;
    };
    // Largest normal components along z, x and y, positive and negative.
    const Case cases[] = {{1, -2, 4, 3}, {5, 1, -1, -2}, {0.5, -3, 1, 1}, {0, 0, -2, 4}};
    // The limits differ between the axes and are not symmetric, so exchanged coordinates or signs
    // do not cancel.
    const minmaxbox box{-1, 2, 0.5, 3, -2, 1};
    for (const Case& k : cases) {
        Workspace ws;
        surface* s = newSurface(ws());
        ASSERT_EQ(N_igs108(k.a, k.b, k.c, k.d, &box, s, ws()), NLIB_OK);
        const point normal{k.a, k.b, k.c};
        const double size[3] = {std::fabs(k.a), std::fabs(k.b), std::fabs(k.c)};
        // The axis with the largest normal component is the one solved from the plane equation,
        // which divides by that component and so never by a zero one for a valid plane. For {1,
        // -2, 4, 3} it is z, with z = (3 - x + 2y) / 4.
        const int axis = static_cast<int>(std::max_element(size, size + 3) - size);
        const double low[3] = {box.xmin, box.ymin, box.zmin};
        const double high[3] = {box.xmax, box.ymax, box.zmax};
        // Starts beyond any coordinate of the box, so the first sample replaces both limits.
        double lowSeen[3] = {1e300, 1e300, 1e300};
        double highSeen[3] = {-1e300, -1e300, -1e300};
        for (double u : {0.0, 0.3, 1.0})
            for (double v : {0.0, 0.6, 1.0}) {
                point q{}, n{};
                ASSERT_EQ(N_surnor(s, u, v, 1, 1, &q, &n), NLIB_OK);
                EXPECT_NEAR(k.a * q.x + k.b * q.y + k.c * q.z, k.d, 1e-12);
                // For a unit normal n this product equals the length of (a, b, c) only when both
                // point the same way; an opposite normal would give the negative.
                EXPECT_NEAR(n.x * k.a + n.y * k.b + n.z * k.c, norm(normal), 1e-12);
                const double c[3] = {q.x, q.y, q.z};
                for (int i = 0; i < 3; ++i) {
                    lowSeen[i] = std::min(lowSeen[i], c[i]);
                    highSeen[i] = std::max(highSeen[i], c[i]);
                }
            }
        for (int i = 0; i < 3; ++i) {
            // The solved coordinate follows from the plane and may leave the box. In the first
            // case the corner x = -1, y = 3 has z = (3 + 1 + 6) / 4 = 2.5, above zmax = 1. The
            // other two must reach the limits of the box exactly.
            if (i == axis)
                continue;
            EXPECT_EQ(lowSeen[i], low[i]);
            EXPECT_EQ(highSeen[i], high[i]);
        }
    }
}

TEST(IgesSurfaceBuilders, MalformedInputIsRefused) {
    Workspace ws;
    surface* s = newSurface(ws());
    // 114: a single flat patch to spoil.
    double us[] = {0, 1};
    double vs[] = {0, 1};
    double*** c = S_getr3d(0, 0, 47, ws());
    double** w = S_getr2d(1, 1, ws());
    point** pts = S_getp2d(1, 1, ws());
    // Used for both directions of the 128 surface, so a spoiled knot affects u and v together.
    double knots[] = {0, 0, 1, 1};
    const double range[] = {0, 1};
    const minmaxbox box{0, 1, 0, 1, 0, 1};
    // Restores valid input. Coefficient 1 makes x = s and coefficient 20 = 16 + 4 makes y = t, so
    // the 114 patch is the unit square at z = 0; the 128 net gives the same square.
    const auto reset = [&] {
        for (int k = 0; k < 48; ++k)
            c[0][0][k] = k == 1 || k == 20 ? 1.0 : 0.0;
        us[0] = vs[0] = knots[0] = knots[1] = 0;
        us[1] = vs[1] = knots[2] = knots[3] = 1;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                w[i][j] = 1.0;
                pts[i][j] = point{double(i), double(j), 0};
            }
    };
    using Build = std::function<short()>;
    // The builders capture by reference and read the arrays when called, so they see whatever
    // spoil has just changed.
    const Build b114 = [&] { return N_igs114(1, 1, us, vs, c, s, ws()); };
    const Build b128 = [&] {
        return N_igs128(1, 1, 1, 1, knots, knots, w, pts, range, range, s, ws());
    };
    // spoil damages the shared input and build runs the builder on it. Cases that pass a bad
    // argument directly have an empty spoil; what names the case in a failure message.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        Build build;
    };
    const Case cases[] = {
        {"114 coefficient NaN", [&] { c[0][0][17] = kNaN; }, b114},
        {"114 breakpoints equal", [&] { us[1] = 0; }, b114},
        {"114 breakpoint infinite", [&] { vs[1] = HUGE_VAL; }, b114},
        {"114 no patches", [] {}, [&] { return N_igs114(0, 1, us, vs, c, s, ws()); }},
        {"114 null coefficients", [] {}, [&] { return N_igs114(1, 1, us, vs, nullptr, s, ws()); }},
        {"128 zero weight", [&] { w[1][0] = 0; }, b128},
        {"128 negative weight", [&] { w[0][1] = -2; }, b128},
        {"128 NaN weight", [&] { w[1][1] = kNaN; }, b128},
        {"128 point infinite", [&] { pts[0][0].z = HUGE_VAL; }, b128},
        {"128 decreasing knots", [&] { knots[1] = 2; }, b128},
        {"128 NaN knot", [&] { knots[3] = kNaN; }, b128},
        {"128 degree 0", [] {},
         [&] { return N_igs128(1, 1, 0, 1, knots, knots, w, pts, range, range, s, ws()); }},
        {"128 fewer points than the degree", [] {},
         [&] { return N_igs128(1, 0, 1, 1, knots, knots, w, pts, range, range, s, ws()); }},
        {"128 negative count", [] {},
         [&] { return N_igs128(-1, 1, 1, 1, knots, knots, w, pts, range, range, s, ws()); }},
        {"128 empty range", [] {},
         [&] {
             const double empty[] = {0.5, 0.5};
             return N_igs128(1, 1, 1, 1, knots, knots, w, pts, empty, range, s, ws());
         }},
        {"128 NaN range", [] {},
         [&] {
             // NaN compares false with everything, so a test for start >= end alone would not
             // catch it.
             const double nan[] = {kNaN, 1};
             return N_igs128(1, 1, 1, 1, knots, knots, w, pts, range, nan, s, ws());
         }},
        {"108 null normal", [] {}, [&] { return N_igs108(0, 0, 0, 1, &box, s, ws()); }},
        {"108 NaN coefficient", [] {}, [&] { return N_igs108(0, 0, 1, kNaN, &box, s, ws()); }},
        {"108 flat box", [] {},
         [&] {
             // No extent in y. With the normal along z, the patch has to span x and y and would
             // have no area.
             const minmaxbox flat{0, 1, 2, 2, 0, 1};
             return N_igs108(0, 0, 1, 0, &flat, s, ws());
         }},
        {"108 inverted box", [] {},
         [&] {
             const minmaxbox inverted{1, 0, 0, 1, 0, 1};
             return N_igs108(0, 0, 1, 0, &inverted, s, ws());
         }},
        {"108 null box", [] {}, [&] { return N_igs108(0, 0, 1, 0, nullptr, s, ws()); }},
        {"toosra negative tolerance", [] {}, [&] { return N_toosra(nullptr, -1, 3, s, ws()); }},
        {"toosra directions 4", [&] { ASSERT_EQ(b114(), NLIB_OK); },
         [&] { return N_toosra(s, 0.1, 4, s, ws()); }},
        {"toosra empty surface", [] {},
         [&] {
             // Initialised but never built, so it has no control points to rework.
             surface empty{};
             U_inisur(&empty);
             return N_toosra(&empty, 0.1, 3, s, ws());
         }},
    };
    reset();
    // Both builders must accept the unspoiled input first. A refusal in the loop can then be put
    // down to the one thing its case changes.
    ASSERT_EQ(b114(), NLIB_OK);
    ASSERT_EQ(b128(), NLIB_OK);
    for (const Case& k : cases) {
        // Spoiled values stay in the shared arrays, so each case has to start from restored input
        // or it would also meet the defects of the cases before it.
        reset();
        k.spoil();
        EXPECT_NE(k.build(), NLIB_OK) << k.what;
    }
}

} // namespace
