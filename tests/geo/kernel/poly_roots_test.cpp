/*
 * Runs polynomials of degree two to four through the library's root solvers and compares the real
 * roots one by one, in order, with a table. Solve picks the solver from the number of
 * coefficients, so a row needs no degree of its own. Separate tests pin the cube root, the
 * near-zero bound and the mapping of a point into a turned frame and back.
 */
#include "kernel_fixture.h"
#include "poly_roots.h"

#include <cmath>
#include <vector>

namespace {

struct RootCase {
    const char* name;
    // Constant term first, so {12, -10, 2} stands for 2x^2 - 10x + 12, which is zero at 3 and 2.
    std::vector<double> coefficients;
    std::vector<double> roots; // in the order the solver writes them
    double tol;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row's name instead of
// its raw bytes.
void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<double> Solve(const std::vector<double>& c) {
    // NaN is near no number, so a slot that a solver counts but does not write fails the
    // comparison.
    double s[4] = {NAN, NAN, NAN, NAN};
    int n = 0;
    switch (c.size()) {
    case 3:
        n = SolveQuadratic(c.data(), s);
        break;
    case 4:
        n = SolveCubic(c.data(), s);
        break;
    // Sizes other than 3 and 4 end up here, so a quartic row must hold five coefficients.
    default:
        n = SolveQuartic(c.data(), s);
        break;
    }
    return {s, s + n};
}

class PolynomialRoots : public ::testing::TestWithParam<RootCase> {};

TEST_P(PolynomialRoots, ComeOutInTheSolversOrder) {
    const RootCase& c = GetParam();
    std::vector<double> roots = Solve(c.coefficients);
    // Stops on a wrong count, as the loop could otherwise read past the end of the expected roots.
    ASSERT_EQ(roots.size(), c.roots.size());
    for (size_t i = 0; i < roots.size(); ++i)
        EXPECT_NEAR(roots[i], c.roots[i], c.tol) << "root " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PolynomialRoots,
    ::testing::Values(RootCase{"quadratic two roots, plus root first", {-4, 0, 1}, {2, -2}, 1e-15},
                      RootCase{"quadratic double root", {1, 2, 1}, {-1}, 1e-15},
                      RootCase{"quadratic no root", {1, 0, 1}, {}, 0},
                      // The discriminant -1e-07 lies within the near-zero bound.
                      RootCase{"quadratic near-zero discriminant", {1e-07, 0, 1}, {0}, 1e-15},
                      RootCase{"quadratic scaled", {12, -10, 2}, {3, 2}, 1e-14},
                      // The library's pi/3 moves the second and third roots by about 2e-08.
                      RootCase{"cubic three roots", {-6, 11, -6, 1}, {3, 2, 1}, 3e-08},
                      RootCase{"cubic one root", {1, 0, 0, 1}, {-1}, 1e-12},
                      RootCase{"cubic double root", {4, 0, -3, 1}, {-1, 2}, 1e-12},
                      RootCase{"cubic triple root", {-1, 3, -3, 1}, {1}, 1e-12},
                      RootCase{"quartic four roots", {24, -50, 35, -10, 1}, {2, 1, 4, 3}, 1e-07},
                      // The depressed quartic's q is negative: the factors swap the sign of v.
                      RootCase{"quartic negative q", {-24, -38, -13, 2, 1}, {4, -1, -2, -3}, 1e-07},
                      // r is near zero: the cubic's root 0 and the appended 0.
                      RootCase{"quartic all zero roots", {0, 0, 0, 0, 1}, {0, 0}, 1e-12},
                      RootCase{"quartic no real root", {1, 0, 0, 0, 1}, {}, 0},
                      RootCase{
                          "quartic scaled leading", {48, -100, 70, -20, 2}, {2, 1, 4, 3}, 1e-07}));

TEST(PolynomialRoots, CubeRootKeepsTheSignAndFlushesNearZero) {
    EXPECT_NEAR(CubeRoot(-8), -2, 1e-15);
    EXPECT_NEAR(CubeRoot(27), 3, 1e-14);
    // The flush goes by the argument: the true cube root of 5e-07 is about 0.0079.
    EXPECT_EQ(CubeRoot(5e-07), 0.0);
    EXPECT_EQ(CubeRoot(-5e-07), 0.0);
}

TEST(PolynomialRoots, NearZeroBoundIsStrict) {
    EXPECT_TRUE(IsNearZero(9.99e-07));
    EXPECT_TRUE(IsNearZero(-9.99e-07));
    EXPECT_FALSE(IsNearZero(1e-06));
    EXPECT_FALSE(IsNearZero(-1e-06));
}

TEST(LocalFrame, MapsIntoATurnedFrameAndBack) {
    const double a = 0.7;
    const G_POINT origin{3, -2};
    const G_POINT p{5, 1};
    G_POINT local = ToLocalFrame(p, origin, std::sin(a), std::cos(a));
    // The frame is turned by -a: its distance from the origin is kept.
    EXPECT_NEAR(std::hypot(local.x, local.y), std::hypot(2.0, 3.0), 1e-12);
    ExpectPoint(local, 3 * std::sin(a) + 2 * std::cos(a), 3 * std::cos(a) - 2 * std::sin(a));
    // Negating the origin and the sine undoes the mapping; the cosine is the same for a and -a.
    G_POINT back = ToWorldFrame(local, G_POINT{-origin.x, -origin.y}, -std::sin(a), std::cos(a));
    ExpectPoint(back, p.x, p.y);
}

} // namespace
