// Solvers for one moving point: sliding along a track, turning about a pivot, moving a line
// parallel to itself; and the two rules by which a caller picks one of their candidates.
#include "angle_kernel.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "geo/solvers.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "point_kernel.h"
#include "poly_roots.h"
#include "solver_support.h"

#include <cmath>

namespace {

constexpr G_POINT kOrigin{0.0, 0.0};

// Appends, relative to base, the crossing of the track with the line of slope k through base.
void AppendOnSlope(g_point* out, int& count, const LINE& track, double k, const G_POINT& base) {
    G_POINT x;
    if (IntersectLines(LINE{ClampSlope(k), 0.0}, track, x))
        AppendShifted(out, count, x, base);
}

} // namespace

int FindClosestAngle(g_point* candidates, g_point* reference, bool above, int count) {
    int found = 0;
    bool seen = false;
    for (int i = 0; i < count; ++i) {
        double d = candidates[i].rec.y - reference->rec.y;
        if (above ? !(d > 0) : !(d < 0))
            continue;
        if (seen)
            return -1;
        seen = true;
        found = i;
    }
    return found;
}

int FindClosestAngleSelfAffect(g_point* candidates, g_point* centres, double dx, double dy,
                               int count) {
    double reference = 0.0;
    DirectionAngle(kOrigin, G_POINT{dx, dy}, reference);
    double best = 360.0;
    int found = 0;
    for (int i = 0; i < count; ++i) {
        double direction = 0.0;
        DirectionAngle(centres[i].rec, candidates[i].rec, direction);
        double off = std::fabs(WrapAngle(reference - direction) / kDegree);
        if (off < best) {
            best = off;
            found = i;
        }
    }
    return found;
}

bool GetDirectionFlag(g_point& from, g_point& to) {
    return DirectionPointsUp(std::atan2(to.rec.y - from.rec.y, to.rec.x - from.rec.x));
}

int Slide(g_point& point, line& track, double distance, g_point* out) {
    double m = track.rec.ltan;
    G_POINT u{1.0, 0.0};
    if (IsMarkedVertical(track.rec)) {
        u = G_POINT{0.0, 1.0};
    } else if (m != 0.0) {
        double c2 = 1 / (m * m + 1);
        u = G_POINT{std::sqrt(c2), std::sqrt(1 - c2) * m / std::fabs(m)};
    }
    const G_POINT& p = point.rec;
    out[0].rec = G_POINT{p.x + distance * u.x, p.y + distance * u.y};
    out[1].rec = G_POINT{p.x - distance * u.x, p.y - distance * u.y};
    return 2;
}

// Each candidate is the crossing of the track with a line through the pivot whose slope puts
// the crossing at the given distance from the point, measured along the track.
int AdjustRotateLinear(line& track, g_point& pivot, g_point& point, double distance, g_point* out) {
    const G_POINT& p = pivot.rec;
    double dx = point.rec.x - p.x;
    double dy = point.rec.y - p.y;
    LINE relative{kVerticalSlope, track.rec.laxe - p.x};
    double k0 = kVerticalSlope;
    double k1 = kVerticalSlope;
    if (IsMarkedVertical(track.rec)) {
        if (IsNearZero(dx))
            return 0;
        k0 = (dy + distance) / dx;
        k1 = (dy - distance) / dx;
    } else {
        double m = track.rec.ltan;
        relative = LINE{m, RelativeIntercept(track.rec, p)};
        double r = distance / std::sqrt(m * m + 1);
        if (!IsNearZero(dx + r))
            k0 = relative.laxe / (dx + r) + m;
        if (!IsNearZero(dx - r))
            k1 = relative.laxe / (dx - r) + m;
    }
    int count = 0;
    AppendOnSlope(out, count, relative, k0, p);
    AppendOnSlope(out, count, relative, k1, p);
    return count;
}

bool AdjustRotateAngle(g_point& pivot, g_point& point, bool clockwise, double degrees, bool* up,
                       line* out) {
    const G_POINT& p = pivot.rec;
    double dx = point.rec.x - p.x;
    double dy = point.rec.y - p.y;
    if (std::fabs(dx) < 1e-06 && std::fabs(dy) < 1e-06)
        return false;
    double turn = degrees * kDegree;
    double b = std::atan2(dy, dx) + (clockwise ? -turn : turn);
    if (b > kPi)
        b -= kFullTurn;
    if (b < -kPi)
        b += kFullTurn;
    if (up != nullptr)
        *up = DirectionPointsUp(b);
    if (out != nullptr) {
        double slope = std::tan(b);
        if (std::fabs(slope) > kVerticalSlope)
            out->rec = LINE{kVerticalSlope, p.x};
        else
            out->rec = LINE{slope, p.y - p.x * slope};
    }
    return true;
}

// A line through the pivot, x = w·y relative to it, cuts the first line at y1 and the second at
// y2; the piece between has the length d when (1 + w²)·(y1 − y2)² = d², a quartic in w. In the
// inverse slopes i = 1/m it reads with S = i1 + i2, P = i1·i2, D = B2 − B1, G = i1·B1 − i2·B2
// (B the intercepts relative to the pivot); here it is multiplied through by (m1·m2)², which
// leaves the roots and their order as they are and keeps a level line (slope 0) usable.
int RotateQuartic(g_point& pivot, line& first, line& second, double distance, g_point* out) {
    const G_POINT& p = pivot.rec;
    double m1 = first.rec.ltan;
    double m2 = second.rec.ltan;
    double b1 = RelativeIntercept(first.rec, p);
    double b2 = RelativeIntercept(second.rec, p);
    double dd = distance * distance;
    double d = b2 - b1;
    double g = m2 * b1 - m1 * b2;
    double s = m1 + m2;
    double pm = m1 * m2;
    const double c[5] = {d * d - dd, 2 * (d * g + s * dd), d * d + g * g - (2 * pm + s * s) * dd,
                         2 * (d * g + dd * s * pm), g * g - dd * pm * pm};
    double w[4];
    int roots = SolveQuartic(c, w);
    LINE relative{m1, b1};
    int count = 0;
    for (int i = 0; i < roots; ++i) {
        G_POINT x;
        double k = w[i] == 0.0 ? kVerticalSlope : 1 / w[i];
        if (IntersectLines(relative, LINE{ClampSlope(k), 0.0}, x))
            AppendShifted(out, count, x, p);
    }
    return count;
}

// The moved line keeps its slope mL and cuts the first and second lines, relative to their
// crossing, where the piece between them has the given length; c is its intercept there.
int MoveSelfAffect(line& moving, line& first, line& second, double distance, g_point* out) {
    if (moving == first || moving == second)
        return 0;
    G_POINT cross;
    if (!IntersectLines(first.rec, second.rec, cross))
        return 0;
    double ml = moving.rec.ltan;
    double ma = first.rec.ltan;
    double mb = second.rec.ltan;
    double norm = std::sqrt(ml * ml + 1);
    double c = 0.0;
    if (IsMarkedVertical(moving.rec)) {
        c = distance / (mb - ma);
        if ((moving.rec.laxe - cross.x) * c < 0)
            c = -c;
    } else if (IsMarkedVertical(first.rec)) {
        c = distance * (mb - ml) / norm;
    } else if (IsMarkedVertical(second.rec)) {
        c = distance * (ma - ml) / norm;
    } else {
        c = distance * (ma - ml) * (mb - ml) / (norm * (mb - ma));
    }
    LINE relative{ma, 0.0};
    int count = 0;
    for (int i = 0; i < 2; ++i, c = -c) {
        G_POINT x;
        if (IntersectLines(relative, LINE{ml, c}, x))
            AppendShifted(out, count, x, cross);
    }
    return count;
}
