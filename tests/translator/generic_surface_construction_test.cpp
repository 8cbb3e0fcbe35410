/*
 * Builds spline patches from corner data and upper hyperboloid sheets, then evaluates the surfaces
 * and compares points and derivatives with closed formulas. Each test keeps one CvNlibStack, whose
 * ws() goes to every builder and allocation call. The patch builder hands back its surface through
 * a pointer that starts null, while the hyperboloid builder fills a surface that MakeRawSurface
 * must have made first. A status of 1000 means success, and the refusal tests expect other codes.
 */
#include "cv_test.h"
#include "nlib_matrices.h"

#include "CvNlibGenericSurfaceConstruction.h"
#include "CvNlibObject.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/testing.h"
#include "nlib/workspace.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using GenericSurfaceConstructionTest = CvTest;

// The Hermite data of a patch.
struct Patch {
    // u and v hold the two ends of the rectangle. In the 2 x 2 arrays the first index picks the u
    // end and the second the v end, so z[1][0] is the height at (u[1], v[0]).
    double u[2];
    double v[2];
    double z[2][2];
    double dzdu[2][2];
    double dzdv[2][2];
    double twist[2][2];

    long Make(stacks* ws, surface*& out) const {
        return CvMakeSplinePatch(ws, u, v, z, dzdu, dzdv, twist, out);
    }
};

// The point and the derivatives of s at (s, t): [1][0] along s, [0][1] along t, [1][1] mixed.
void Derivatives(const surface* s, double a, double b, point** ders) {
    // The selector is 1 in the lower half of a parameter and 2 in the upper half, so parameter 0
    // gets 1 and parameter 1 gets 2. The call at (0.3, 0.6) passes 1 and 2.
    ASSERT_EQ(N_surder(s, a, b, a < 0.5 ? 1 : 2, b < 0.5 ? 1 : 2, 0, 1, 1, ders), 0);
}

TEST_F(GenericSurfaceConstructionTest, SplinePatchReproducesItsCornerData) {
    const Patch patches[] = {
        {{2, 4},
         {0, 1},
         {{0, 1}, {0.5, 2}},
         {{1, -1}, {0, 2}},
         {{0.5, 0}, {1, -0.5}},
         {{0, 1}, {-1, 0.25}}},
        {{-1, 3},
         {2, 2.5},
         {{3, -2}, {1, 0}},
         {{0.2, 0.4}, {-3, 1}},
         {{2, -1}, {0, 0}},
         {{5, -2}, {0.5, 3}}},
        {{0, 1}, {0, 1}, {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}},
    };
    for (const Patch& d : patches) {
        CvNlibStack ws;
        surface* s = nullptr;
        ASSERT_EQ(d.Make(ws(), s), 1000);
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        ASSERT_EQ(U_surpar(s, &u0, &u1, &v0, &v1), 0);
        // The surface runs over 0 to 1 whatever the rectangle is, which is why the expected
        // derivatives below are scaled by du and dv.
        EXPECT_EQ(u0, 0);
        EXPECT_EQ(u1, 1);
        EXPECT_EQ(v1, 1);
        point** ders = S_getp2d(1, 1, ws());
        const double du = d.u[1] - d.u[0];
        const double dv = d.v[1] - d.v[0];
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                Derivatives(s, i, j, ders);
                // The tolerance is zero: corner points must come back exactly, while derivatives
                // may carry rounding.
                ExpectPointNear(ders[0][0], CvMakePoint(d.u[i], d.v[j], d.z[i][j]), 0);
                // Chain rule: the first patch has du = 2 and dzdu[0][0] = 1, so the z part at that
                // corner is 2.
                ExpectPointNear(ders[1][0], CvMakePoint(du, 0, du * d.dzdu[i][j]), 1e-12);
                ExpectPointNear(ders[0][1], CvMakePoint(0, dv, dv * d.dzdv[i][j]), 1e-12);
                // The mixed derivative takes both factors: in the second patch du = 4, dv = 0.5
                // and twist[0][0] = 5 give 10.
                ExpectPointNear(ders[1][1], CvMakePoint(0, 0, du * dv * d.twist[i][j]), 1e-12);
            }
        }
        // The patch lies over its rectangle, linear in x and y.
        Derivatives(s, 0.3, 0.6, ders);
        EXPECT_NEAR(ders[0][0].x, d.u[0] + 0.3 * du, 1e-12);
        EXPECT_NEAR(ders[0][0].y, d.v[0] + 0.6 * dv, 1e-12);
    }
}

TEST_F(GenericSurfaceConstructionTest, SplinePatchRefusesDataNLibCannotBuild) {
    Patch d{{0, 1}, {0, 1}, {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}};
    d.z[1][0] = std::numeric_limits<double>::quiet_NaN();
    CvNlibStack ws;
    surface* s = nullptr;
    EXPECT_EQ(d.Make(ws(), s), 1001);
    // The height is made valid again, so the next refusal can come only from the failed
    // allocation.
    d.z[1][0] = 0;
    nlib_test_fail_allocation(1);
    EXPECT_EQ(d.Make(ws(), s), 1002);
    nlib_test_fail_allocation(0);
    // Two calls were refused, yet just one report is expected.
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, ".\\src\\CvNlibGeneric");
}

// The points of a sheet on an 8 x 8 grid of its rectangle.
std::vector<point> SheetPoints(const surface* s) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    EXPECT_EQ(U_surpar(s, &u0, &u1, &v0, &v1), 0);
    // Points are stored with j running fastest, so point (i, j) is at i * 8 + j and two sheets can
    // be compared index by index. Both ends of each range are sampled.
    std::vector<point> points;
    for (int i = 0; i <= 7; ++i)
        for (int j = 0; j <= 7; ++j) {
            point p{};
            EXPECT_EQ(N_surevn(s, u0 + (u1 - u0) * i / 7, v0 + (v1 - v0) * j / 7, i < 7 ? 1 : 2,
                               j < 7 ? 1 : 2, &p),
                      0);
            points.push_back(p);
        }
    return points;
}

TEST_F(GenericSurfaceConstructionTest, HyperboloidSheetsLieOnTheirSurfaces) {
    struct Case {
        double a, b, c, height, angle;
    };
    const Case cases[] = {{1, 1, 2, 5, 360}, {1.5, 3, 0.5, 2, 360}, {2, 0.5, 1, 3, 90}};
    for (const Case& k : cases) {
        CvNlibStack ws;
        surface* sheet = nullptr;
        ASSERT_EQ(MakeRawSurface(ws(), sheet), 1000);
        ASSERT_EQ(CvMakeUpperSheetOfHyperboloid(ws(), k.a, k.b, k.c, k.height, k.angle, 2, sheet),
                  1000);
        double zmax = 0;
        for (const point& p : SheetPoints(sheet)) {
            EXPECT_NEAR(p.x * p.x / (k.a * k.a) + p.y * p.y / (k.b * k.b) - p.z * p.z / (k.c * k.c),
                        -1, 1e-9);
            // The lower sheet satisfies the equation above as well; only this bound tells the two
            // apart. The apex has x = y = 0 and therefore z = c.
            EXPECT_GE(p.z, k.c - 1e-12);
            zmax = std::max(zmax, p.z);
        }
        // The grid includes the ends of the range, so the rim is among the samples and the largest
        // z must equal the height, 5 in the first case.
        EXPECT_NEAR(zmax, k.height, 1e-12);
    }
}

// Only b differs, 2 against 1. Since (2y)² / 2² = y², doubling y carries a point of the circular
// sheet onto the other, and the test also asks that equal parameters give matching points.
TEST_F(GenericSurfaceConstructionTest, UnequalAxesStretchTheCircularSheet) {
    CvNlibStack ws;
    surface* circular = nullptr;
    surface* stretched = nullptr;
    ASSERT_EQ(MakeRawSurface(ws(), circular), 1000);
    ASSERT_EQ(MakeRawSurface(ws(), stretched), 1000);
    ASSERT_EQ(CvMakeUpperSheetOfHyperboloid(ws(), 1, 1, 1, 3, 360, 2, circular), 1000);
    ASSERT_EQ(CvMakeUpperSheetOfHyperboloid(ws(), 1, 2, 1, 3, 360, 2, stretched), 1000);
    const auto a = SheetPoints(circular);
    const auto b = SheetPoints(stretched);
    for (std::size_t i = 0; i < a.size(); ++i)
        ExpectPointNear(b[i], CvMakePoint(a[i].x, 2 * a[i].y, a[i].z), 1e-12);
}

TEST_F(GenericSurfaceConstructionTest, HeightNotAboveTheApexIsRefused) {
    CvNlibStack ws;
    surface* sheet = nullptr;
    ASSERT_EQ(MakeRawSurface(ws(), sheet), 1000);
    // The apex lies at z = c = 2, so height 2 leaves no sheet and height 1 is below it. Each
    // refusal adds one report.
    EXPECT_EQ(CvMakeUpperSheetOfHyperboloid(ws(), 1, 1, 2, 2, 360, 2, sheet), 1005);
    EXPECT_EQ(CvMakeUpperSheetOfHyperboloid(ws(), 1, 1, 2, 1, 360, 2, sheet), 1005);
    EXPECT_EQ(nmtlib::ErrorReports().size(), 2u);
}

} // namespace
