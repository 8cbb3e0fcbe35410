/*
 * Builds the upper sheet of the hyperboloid z = c * sqrt(x²/a² + y²/b² + 1) from its lowest point
 * up to a given height. A conic arc in the xz plane is revolved about the z axis and, where a and
 * b differ, stretched in y; sampled points then confirm the result. The profile lives in a local
 * workspace, while the surface is built with the caller's.
 */
#include "CvNlibGenericSurfaceConstruction.h"

#include "CvCommon.h"
#include "CvNlibGenericShared.h"
#include "CvNlibObject.h"
#include "CvNlibStack.h"

#include "nlib/access.h"
#include "nlib/conics.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/surfaces.h"

#include <cmath>

namespace {

// The check grid: this many points along u and along v, corners included.
constexpr int kGridPointsU = 12;
// Both counts must be at least 2, because the grid steps divide by the count minus one. The grid
// has 12 * 14 = 168 points.
constexpr int kGridPointsV = 14;

// The hyperboloid the sheet must lie on.
struct Hyperboloid {
    double a;
    double b;
    double c;
};

// Whether the point at (u, v) lies on the upper sheet within (|a| + |b| + |c|) tolerance.
long CheckHyperboloidPoint(const surface* sheet, const Hyperboloid& h, double u, double v,
                           double uEnd, double vEnd, double tolerance) {
    point p{};
    if (N_surevn(sheet, u, v, u < uEnd ? 1 : 2, v < vEnd ? 1 : 2, &p) != 0)
        return 1001;
    const double z = h.c * std::sqrt(p.x * p.x / (h.a * h.a) + p.y * p.y / (h.b * h.b) + 1.0);
    // The deviation is measured along z, not at right angles to the sheet. For a = 3, b = 4, c = 5
    // and a tolerance of 1e-8, 1.2e-7 is allowed.
    const double allowed = (std::fabs(h.a) + std::fabs(h.b) + std::fabs(h.c)) * tolerance;
    return std::fabs(z - p.z) <= allowed ? 1000 : 2329;
}

// The four corners of the parameter rectangle, then a grid over it stepped by index, so that a
// collapsed range still ends.
long CheckHyperboloidSheet(const surface* sheet, const Hyperboloid& h, double tolerance) {
    double umin = 0.0;
    double umax = 0.0;
    double vmin = 0.0;
    double vmax = 0.0;
    if (U_surpar(sheet, &umin, &umax, &vmin, &vmax) != 0)
        return 1001;
    const double corners[4][2] = {{umin, vmin}, {umax, vmin}, {umin, vmax}, {umax, vmax}};
    for (const auto& corner : corners) {
        const long status =
            CheckHyperboloidPoint(sheet, h, corner[0], corner[1], umax, vmax, tolerance);
        if (status != 1000)
            return status;
    }
    for (int m = 0; m < kGridPointsU; ++m) {
        const double u = umin + m * (umax - umin) / (kGridPointsU - 1);
        for (int n = 0; n < kGridPointsV; ++n) {
            const double v = vmin + n * (vmax - vmin) / (kGridPointsV - 1);
            const long status = CheckHyperboloidPoint(sheet, h, u, v, umax, vmax, tolerance);
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

} // namespace

long CvMakeUpperSheetOfHyperboloid(stacks* ws, double a, double b, double c, double height,
                                   double angle, short flag, surface* result) {
    // For a positive c this keeps the radicand of r above zero, so the arc has a real extent.
    long status = cv_assert2(height > c, kGenericSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    CvNlibStack scratch;
    const double d = height;
    // r is the radius at the top and t the height halfway up. With a = 3, c = 4 and height 5, r =
    // 3 * sqrt(25/16 - 1) = 2.25 and t = 4.5.
    const double r = a * std::sqrt(d * d / (c * c) - 1.0);
    const double t = (std::fabs(c) + d) / 2.0;
    const point start{0.0, 0.0, std::fabs(c)};
    const point startTangent{a, 0.0, 0.0};
    const point end{r, 0.0, d};
    // The direction follows the slope c²x / (a²z) of the hyperbola. For the same numbers it is
    // (3.75, 0, 3), a slope of 0.8.
    const point endTangent{a * d / c, 0.0, c * r / a};
    const point shoulder{a * std::sqrt(t * t / (c * c) - 1.0), 0.0, t};
    curve* profile = nullptr;
    status = MakeRawCurve(scratch(), profile);
    if (status != 1000)
        return status;
    // Two end points with their tangents leave a family of conics; the shoulder point on the curve
    // picks the hyperbola.
    if (N_conarc(&start, &startTangent, &end, &endTangent, &shoulder, profile, scratch()) != 0)
        return 1001;
    const point origin{0.0, 0.0, 0.0};
    const point axis{0.0, 0.0, 1.0};
    if (N_cmsrev(profile, &origin, &axis, angle, flag, result, ws) != 0)
        return 1001;
    // Revolving gives circular sections of radius a, so y is scaled by b / a to make them
    // ellipses: a = 3 and b = 6 give a factor of 2.
    if (std::fabs(a - b) > 1e-12) {
        point factors{};
        G_vecmak(1.0, b / a, 1.0, &factors);
        if (N_sursca(result, &origin, &factors) != 0)
            return 1001;
    }
    // The surface is already in result when this check fails, so the caller must go by the status.
    return CheckHyperboloidSheet(result, Hyperboloid{a, b, c}, 1e-8);
}
