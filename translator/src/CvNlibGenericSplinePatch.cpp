/*
 * Builds a single bicubic Bezier surface from the positions, first derivatives and twists at the
 * four corners of a u-v rectangle, then evaluates it to confirm that it reproduces them.
 * CvMakeSplinePatch fills the control net through SetControlPoints, passes it with knots and
 * weights to N_igs128, and hands each corner to CheckSplinePatchCorner. Working arrays come from a
 * local CvNlibStack, while the surface is made in the caller's ws. Status 1000 means success, 1001
 * a failed nlib evaluation or construction, and 1002 no memory for the arrays.
 */
#include "CvNlibGenericSurfaceConstruction.h"

#include "CvCommon.h"
#include "CvNlibGenericShared.h"
#include "CvNlibObject.h"
#include "CvNlibStack.h"

#include "iwos_ErrorMessage.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"
#include "nlib/workspace.h"

#include <cmath>

namespace {

// How closely the patch's derivatives must reproduce the data.
constexpr double kDerivativeTolerance = 0.000001;

long ReportOutOfMemory(unsigned line) {
    iwos_ErrorMessage(1002, kGenericSourceFile, line, nullptr);
    return 1002;
}

// The Hermite data of the patch.
struct PatchData {
    // Borrowed pointers to the caller's arrays, which must outlive this struct. The first index
    // runs along u and the second along v, so z[1][0] is the height at (u[1], v[0]). Derivatives
    // are per unit of u and v and must be scaled before use on the 0 to 1 patch parameters.
    const double* u;
    const double* v;
    const double (*z)[2];
    const double (*dzdu)[2];
    const double (*dzdv)[2];
    const double (*twist)[2];
};

// The two inner control points of an edge from S to E: a third of the way from each end in x and
// y, their heights carried by the end derivative terms s and e.
void SetSplinePatchEdgePoints(double s, double e, const point& E, const point& S, point& nextToEnd,
                              point& nextToStart) {
    // A cubic Bezier's end derivative is three times the step to the neighbouring control point,
    // hence s / 3 and e / 3. With S.x = 0, E.x = 6, S.z = 1 and s = 3, nextToStart has x = 2 and z
    // = 2. The even spacing in x and y keeps both linear in the parameter.
    nextToStart = {S.x + (E.x - S.x) / 3.0, S.y + (E.y - S.y) / 3.0, S.z + s / 3.0};
    nextToEnd = {E.x - (E.x - S.x) / 3.0, E.y - (E.y - S.y) / 3.0, E.z - e / 3.0};
}

long CheckValue(bool holds, unsigned line) {
    return cv_assert2(holds, kGenericSourceFile, line, 2329);
}

// The first component out of tolerance ends the check. The tolerance is absolute, so it does not
// grow with the size of the patch.
long CheckDerivative(const point& d, double x, double y, double z, unsigned line) {
    long status = CheckValue(std::fabs(d.x - x) <= kDerivativeTolerance, line);
    if (status == 1000)
        status = CheckValue(std::fabs(d.y - y) <= kDerivativeTolerance, line);
    if (status == 1000)
        status = CheckValue(std::fabs(d.z - z) <= kDerivativeTolerance, line);
    return status;
}

// Whether the patch has at its parameter corner (s, t) the data of corner (i, j).
long CheckSplinePatchCorner(const surface* patch, double s, double t, const PatchData& data, int i,
                            int j) {
    // The caller passes just 0 or 1, so 0.5 merely tells the two ends apart.
    const short sSide = s < 0.5 ? 1 : 2;
    const short tSide = t < 0.5 ? 1 : 2;
    point p{};
    if (N_surevn(patch, s, t, sSide, tSide, &p) != 0)
        return 1001;
    // Positions are compared exactly, without a tolerance: the corner control points are plain
    // copies of the data, and a clamped patch passes through them.
    long status = CheckValue(p.x == data.u[i], __LINE__);
    if (status == 1000)
        status = CheckValue(p.y == data.v[j], __LINE__);
    if (status == 1000)
        status = CheckValue(p.z == data.z[i][j], __LINE__);
    if (status != 1000)
        return status;
    CvNlibStack scratch;
    point** ders = S_getp2d(3, 3, scratch());
    if (!ders)
        return ReportOutOfMemory(__LINE__);
    if (N_surder(patch, s, t, sSide, tSide, 1, 2, 2, ders) != 0)
        return 1001;
    // The patch parameters run from 0 to 1 while the data runs over u and v, so the chain rule
    // brings in du and dv. For u from 2 to 6 and dzdu = 0.5, the expected first derivative is (4,
    // 0, 2).
    const double du = data.u[1] - data.u[0];
    const double dv = data.v[1] - data.v[0];
    status = CheckDerivative(ders[1][0], du, 0.0, du * data.dzdu[i][j], __LINE__);
    if (status == 1000)
        status = CheckDerivative(ders[0][1], 0.0, dv, dv * data.dzdv[i][j], __LINE__);
    if (status == 1000)
        status = CheckDerivative(ders[1][1], 0.0, 0.0, du * dv * data.twist[i][j], __LINE__);
    return status;
}

// The 4 x 4 Bezier net of the patch, P[k][l] with k along u.
void SetControlPoints(const PatchData& data, point** P) {
    // The corners come first because the edge points are derived from them, and the inner points
    // from both.
    P[0][0] = {data.u[0], data.v[0], data.z[0][0]};
    P[3][0] = {data.u[1], data.v[0], data.z[1][0]};
    P[0][3] = {data.u[0], data.v[1], data.z[0][1]};
    P[3][3] = {data.u[1], data.v[1], data.z[1][1]};
    const double du = data.u[1] - data.u[0];
    const double dv = data.v[1] - data.v[0];
    // The end point is passed before the start point, and the point next to the end before the one
    // next to the start, although the derivative terms go start first.
    SetSplinePatchEdgePoints(du * data.dzdu[0][0], du * data.dzdu[1][0], P[3][0], P[0][0], P[2][0],
                             P[1][0]);
    SetSplinePatchEdgePoints(du * data.dzdu[0][1], du * data.dzdu[1][1], P[3][3], P[0][3], P[2][3],
                             P[1][3]);
    SetSplinePatchEdgePoints(dv * data.dzdv[0][0], dv * data.dzdv[0][1], P[0][3], P[0][0], P[0][2],
                             P[0][1]);
    SetSplinePatchEdgePoints(dv * data.dzdv[1][0], dv * data.dzdv[1][1], P[3][3], P[3][0], P[3][2],
                             P[3][1]);
    // The twists set the inner points: the mixed derivative at a corner is 9 times the corner's
    // cell of the net, over the parameter square.
    const double w = du * dv * 0.1111111111111111;
    // Completes the parallelogram of corner c and its edge neighbours a and b, then shifts its
    // height by dz.
    const auto combine = [](const point& a, const point& b, const point& c, double dz) {
        return point{a.x + b.x - c.x, a.y + b.y - c.y, a.z + b.z - c.z + dz};
    };
    // The sign of the twist term follows the corner: each parameter at its upper end reverses one
    // difference of the net, so the two mixed corners are negative and (1, 1) is positive again.
    // With du = dv = 3, w is 1, and a twist of 2 moves the inner point by 2.
    P[1][1] = combine(P[1][0], P[0][1], P[0][0], w * data.twist[0][0]);
    P[2][1] = combine(P[3][1], P[2][0], P[3][0], -w * data.twist[1][0]);
    P[1][2] = combine(P[1][3], P[0][2], P[0][3], -w * data.twist[0][1]);
    P[2][2] = combine(P[2][3], P[3][2], P[3][3], w * data.twist[1][1]);
}

} // namespace

// MakeRawSurface receives out before the surface is filled and checked, so a caller must go by the
// status and not by out.
long CvMakeSplinePatch(stacks* ws, const double u[2], const double v[2], const double z[2][2],
                       const double dzdu[2][2], const double dzdv[2][2], const double twist[2][2],
                       surface*& out) {
    const PatchData data{u, v, z, dzdu, dzdv, twist};
    CvNlibStack scratch;
    point** P = S_getp2d(4, 4, scratch());
    double* knots = S_getr1d(8, scratch());
    double** weights = S_getr2d(4, 4, scratch());
    if (!P || !knots || !weights)
        return ReportOutOfMemory(__LINE__);
    SetControlPoints(data, P);
    // Four zeros and four ones leave no interior knot at degree 3, which makes the surface one
    // Bezier patch. The same vector serves both directions.
    for (int k = 0; k < 8; ++k)
        knots[k] = k < 4 ? 0.0 : 1.0;
    for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 4; ++l)
            weights[k][l] = 1.0;
    const double range[2] = {0.0, 1.0};
    long status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    if (N_igs128(3, 3, 3, 3, knots, knots, weights, P, range, range, out, ws) != 0)
        return 1001;
    // Each pair serves both as patch parameters and as data indices, which works because the range
    // is 0 to 1: {1, 0} is s = 1, t = 0 and z[1][0].
    const int corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& corner : corners) {
        status = CheckSplinePatchCorner(out, corner[0], corner[1], data, corner[0], corner[1]);
        if (status != 1000)
            return status;
    }
    return 1000;
}
