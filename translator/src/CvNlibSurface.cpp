/*
 * Supplies the fallback answers for surface types that do not define an operation, and builds
 * general queries on the few that they do. Box, closure, periods and the seam test are worked out
 * on a temporary NURBS form from MakeNurbs, held in a scratch stack that lasts for one call.
 * FindSingularities instead samples the surface through Evaluate. Status 1000 means success, and a
 * failure status is passed up unchanged, so a type that cannot make its NURBS form fails in these
 * queries with its own code. The free functions at the end work directly on NLib records.
 */
#include "CvNlibSurface.h"

#include "CvBoxFunctions.h"
#include "CvNlibCurve.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"

#include <algorithm>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibSurface";

} // namespace

// Treated as a failure of the program, unlike the defaults such as Evaluate, which return 1001 for
// the caller to handle.
long CvNlibSurface::GetParameterRange(double&, double&, double&, double&) const {
    cv_failure("Default CvNlibSurface::GetParameterRange should never be called", kSourceFile,
               __LINE__);
}

long CvNlibSurface::Evaluate(double, double, point&) const {
    return 1001;
}

long CvNlibSurface::EvaluateDeriv(double, double, point&, point&, point&) const {
    return 1001;
}

long CvNlibSurface::DropPoint(const point&, double&, double&) const {
    return 1001;
}

// The ranged MakeNurbs asks CanCorrectForNurbsParameterization first, so it arrives here only for
// a type that says it can correct but has no override.
long CvNlibSurface::CorrectForNurbsParameterization(double, double, double&, double&) const {
    cv_failure("Cannot correct NURBS parameterization", kSourceFile, __LINE__);
}

long CvNlibSurface::BoundInfinite(double, double, double, double) {
    return 1001;
}

long CvNlibSurface::BoundInfinite(const minmaxbox*) {
    return 1001;
}

long CvNlibSurface::FindDistanceToSurface(point, double&) const {
    return 1001;
}

long CvNlibSurface::GetMinMaxBox(minmaxbox& box) const {
    CvNlibStack scratch;
    surface* nurbs = nullptr;
    const long status = MakeNurbs(scratch(), kFormTolerance, nurbs);
    if (status != 1000)
        return status;
    return WidenedBox(nurbs, box);
}

long CvNlibSurface::WidenedBox(const surface* nurbs, minmaxbox& box) {
    if (N_surbox(nurbs, &box) != 0)
        return 1001;
    // GetMinMaxBox asks for the form at this same tolerance, so the box grows by as much as the
    // form may stray from the surface.
    WidenBox(box, kFormTolerance);
    return 1000;
}

long CvNlibSurface::IsClosed(bool& closedU, bool& closedV) const {
    CvNlibStack scratch;
    surface* nurbs = nullptr;
    const long status = MakeNurbs(scratch(), kFormTolerance, nurbs);
    if (status != 1000)
        return status;
    closedU = U_issurc(nurbs, 1) == 1;
    closedV = U_issurc(nurbs, 2) == 1;
    return 1000;
}

// A period is the full width of the range in a closed direction and 0 in an open one: a range of 0
// to 360 in u, closed only there, gives 360 and 0. The range is not asked for when neither
// direction closes, and both periods stay 0 on failure.
long CvNlibSurface::GetPeriods(double& periodU, double& periodV) const {
    periodU = 0.0;
    periodV = 0.0;
    bool closedU = false;
    bool closedV = false;
    double range[4] = {0.0, 0.0, 0.0, 0.0};
    long status = IsClosed(closedU, closedV);
    if (status != 1000 || !(closedU || closedV) ||
        (status = GetParameterRange(range[0], range[1], range[2], range[3])) != 1000)
        return status;
    periodU = closedU ? range[1] - range[0] : 0.0;
    periodV = closedV ? range[3] - range[2] : 0.0;
    return 1000;
}

long CvNlibSurface::ClosesAllRound(bool& closes) const {
    closes = false;
    CvNlibStack scratch;
    surface* nurbs = nullptr;
    bool seam[4] = {false, false, false, false};
    const long status = MakeNurbs(scratch(), kFormTolerance, nurbs);
    return status != 1000 ? status : CvFindSeamsAndPoles(nurbs, kFormTolerance, seam, closes);
}

// Tells which sides of the parameter rectangle shrink to one point. A corner is compared with the
// middle of its side, since the two ends of a side that is a full circle also coincide. On failure
// the flags handled so far are already set and the rest are untouched.
long CvNlibSurface::FindSingularities(double tolerance, bool& uMinCollapsed, bool& uMaxCollapsed,
                                      bool& vMinCollapsed, bool& vMaxCollapsed) const {
    if (!CanEvaluate())
        return 1001;
    double umin = 0.0;
    double umax = 0.0;
    double vmin = 0.0;
    double vmax = 0.0;
    long status = GetParameterRange(umin, umax, vmin, vmax);
    if (status != 1000)
        return status;
    const double um = (umin + umax) / 2.0;
    const double vm = (vmin + vmax) / 2.0;
    // Each edge against its own middle, in the order of the flags.
    const struct {
        double u0, v0, u1, v1;
        // A reference, so that the loop sets the caller's flag through a const entry.
        bool& flag;
    } edges[] = {{umin, vmin, umin, vm, uMinCollapsed},
                 {umax, vmin, umax, vm, uMaxCollapsed},
                 {umin, vmin, um, vmin, vMinCollapsed},
                 {umin, vmax, um, vmax, vMaxCollapsed}};
    for (const auto& edge : edges) {
        point a{};
        point b{};
        status = Evaluate(edge.u0, edge.v0, a);
        if (status == 1000)
            status = Evaluate(edge.u1, edge.v1, b);
        if (status != 1000)
            return status;
        edge.flag = Distance(a, b) < tolerance;
    }
    return 1000;
}

long CvNlibSurface::MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh, double vLow,
                              double vHigh, surface*& out) const {
    if (!NurbsParameterizationCorrect()) {
        if (!CanCorrectForNurbsParameterization())
            return 1001;
        // The inputs are passed by value, so the same variables can receive the corrected
        // parameters.
        long status = CorrectForNurbsParameterization(uLow, vLow, uLow, vLow);
        if (status != 1000)
            return status;
        status = CorrectForNurbsParameterization(uHigh, vHigh, uHigh, vHigh);
        if (status != 1000)
            return status;
    }
    const long status = MakeNurbs(ws, tolerance, out);
    if (status != 1000)
        return status;
    SurfaceData data;
    if (!data.Read(out))
        return 1001;
    // Knot indices run from 0 to r, hence r + 1 knots. The bounds are adjusted against the
    // finished form's knots before the piece between them is cut out, so this must follow
    // MakeNurbs.
    AdjustParametersToKnotVector(static_cast<unsigned>(data.p), static_cast<unsigned>(data.r + 1),
                                 data.U, uLow, uHigh);
    AdjustParametersToKnotVector(static_cast<unsigned>(data.q), static_cast<unsigned>(data.s + 1),
                                 data.V, vLow, vHigh);
    return N_toossg(out, uLow, uHigh, vLow, vHigh, out, ws, ws) == 0 ? 1000 : 1001;
}

// Flips the normal in place by running u backwards: the rows of control points change places and
// the knots are mirrored. The point that was at u is afterwards at the old upper end minus u, so
// parameter-space curves made earlier no longer fit.
long CvReverseSurfaceNormal(surface*& s) {
    // A record NLib refuses has nothing to reverse.
    SurfaceData data;
    if (!data.Read(s))
        return 1001;
    // Stops at the middle, or each pair would be swapped back. With n = 4, rows 0 and 4 and rows 1
    // and 3 change places and row 2 stays.
    for (long i = 0; i < data.n - i; ++i)
        for (long j = 0; j <= data.m; ++j)
            std::swap(data.net[i][j], data.net[data.n - i][j]);
    std::reverse(data.U, data.U + data.r + 1);
    // Saved because the loop overwrites it at once. Knots 1 1 2 4 4 reversed are 4 4 2 1 1, and 4
    // minus each gives 0 0 2 3 3: rising again, with the spacing mirrored and the start at 0.
    const double first = data.U[0];
    for (long i = 0; i <= data.r; ++i)
        data.U[i] = first - data.U[i];
    return 1000;
}

long CvFindSeamsAndPoles(const surface* nurbs, double tolerance, bool (&seam)[4],
                         bool& closesAllRound) {
    closesAllRound = false;
    double r[4] = {0.0, 0.0, 0.0, 0.0};
    if (U_surpar(nurbs, &r[0], &r[1], &r[2], &r[3]) != 0)
        return 1001;
    const bool closed[2] = {U_issurc(nurbs, 1) == 1, U_issurc(nurbs, 2) == 1};
    // Side k runs from corner k to corner k + 1, counterclockwise from (umin, vmin): the sides of
    // constant v (0 and 2) run along one seam where the surface closes in v, those of constant u
    // (1 and 3) along one where it closes in u.
    const double corners[5][2] = {
        {r[0], r[2]}, {r[1], r[2]}, {r[1], r[3]}, {r[0], r[3]}, {r[0], r[2]}};
    bool pole[4] = {false, false, false, false};
    for (int k = 0; k < 4; ++k) {
        seam[k] = closed[k % 2 == 0 ? 1 : 0];
        point p[3] = {};
        // Samples the start, middle and end of the side; a seam needs no samples.
        for (int i = 0; i < 3 && !seam[k]; ++i) {
            const double u = corners[k][0] + 0.5 * i * (corners[k + 1][0] - corners[k][0]);
            const double v = corners[k][1] + 0.5 * i * (corners[k + 1][1] - corners[k][1]);
            if (N_surevn(nurbs, u, v, u >= r[1] ? 2 : 1, v >= r[3] ? 2 : 1, &p[i]) != 0)
                return 1001;
        }
        // The middle counts too: the rim of an open cylinder starts and ends at one point without
        // being a pole.
        pole[k] =
            !seam[k] && Distance(p[0], p[1]) <= tolerance && Distance(p[0], p[2]) <= tolerance;
    }
    // A sphere closes with two seams and two poles, a torus with four seams; an open cylinder does
    // not, as its two rims are neither.
    closesAllRound = true;
    for (int k = 0; k < 4; ++k)
        closesAllRound = closesAllRound && (seam[k] || pole[k]);
    return 1000;
}
