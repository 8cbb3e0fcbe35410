// Solvers that move their arguments in place: two points onto two tracks at a fixed offset from
// each other, and two parallel lines through two points at a given distance apart. Of two roots
// the one nearer the current arrangement wins; nothing is written unless the answer is true.
#include "distance_kernel.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "geo/solvers.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "poly_roots.h"
#include "solver_support.h"

#include <cmath>

namespace {

// The offset of the second point from the first, signed so that the second keeps its side.
G_POINT SignedOffset(const g_point& first, const g_point& second, double dx, double dy) {
    return G_POINT{first.rec.x > second.rec.x ? -dx : dx, first.rec.y > second.rec.y ? -dy : dy};
}

// The single root, or of two the second when it is strictly nearer the target.
double NearerRoot(const double* roots, int n, double target) {
    if (n == 2 && std::fabs(roots[1] - target) < std::fabs(roots[0] - target))
        return roots[1];
    return roots[0];
}

// Moves both points when every coordinate is a number; a degenerate track leaves them.
bool Place(g_point& first, g_point& second, const G_POINT& a, const G_POINT& b) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    first.rec = a;
    second.rec = b;
    return true;
}

} // namespace

bool AdjustDoubleSolve(line& first_track, line& second_track, g_point& first, g_point& second,
                       double dx, double dy) {
    if (first_track.IsParallel(second_track))
        return false;
    G_POINT off = SignedOffset(first, second, dx, dy);
    const LINE& l1 = first_track.rec;
    const LINE& l2 = second_track.rec;
    G_POINT a;
    G_POINT b;
    if (IsMarkedVertical(l2)) {
        b.x = l2.laxe;
        a.x = b.x - off.x;
        a.y = LineYAt(l1, a.x);
        b.y = a.y + off.y;
    } else if (IsMarkedVertical(l1)) {
        a.x = l1.laxe;
        b.x = a.x + off.x;
        b.y = LineYAt(l2, b.x);
        a.y = b.y - off.y;
    } else {
        a.x = (l2.laxe - off.y - l1.laxe + l2.ltan * off.x) / (l1.ltan - l2.ltan);
        a.y = l1.ltan * a.x + l1.laxe;
        b = G_POINT{a.x + off.x, a.y + off.y};
    }
    return Place(first, second, a, b);
}

bool AdjustDoubleSolve(circle& first_track, line& second_track, g_point& first, g_point& second,
                       double dx, double dy) {
    G_POINT off = SignedOffset(first, second, dx, dy);
    const G_POINT& c = first_track.rec.center;
    double rr = first_track.rec.radius * first_track.rec.radius;
    const LINE& l = second_track.rec;
    double roots[2];
    if (IsMarkedVertical(l)) {
        double x = l.laxe - off.x;
        const double q[3] = {(x - c.x) * (x - c.x) + c.y * c.y - rr, -2 * c.y, 1.0};
        int n = SolveQuadratic(q, roots);
        if (n == 0)
            return false;
        double y = NearerRoot(roots, n, first.rec.y);
        return Place(first, second, G_POINT{x, y}, G_POINT{l.laxe, y + off.y});
    }
    double m = l.ltan;
    double k = l.laxe + m * off.x - off.y - c.y;
    const double q[3] = {c.x * c.x + k * k - rr, 2 * (k * m - c.x), m * m + 1};
    int n = SolveQuadratic(q, roots);
    if (n == 0)
        return false;
    double x = NearerRoot(roots, n, first.rec.x);
    G_POINT b{x + off.x, m * (x + off.x) + l.laxe};
    return Place(first, second, G_POINT{x, b.y - off.y}, b);
}

bool AdjustDoubleSolve(circle& first_track, circle& second_track, g_point& first, g_point& second,
                       double dx, double dy) {
    G_POINT off = SignedOffset(first, second, dx, dy);
    const CIRCLE& c1 = first_track.rec;
    const CIRCLE& c2 = second_track.rec;
    double tx = off.x - (c2.center.x - c1.center.x);
    double ty = off.y - (c2.center.y - c1.center.y);
    double r1 = c1.radius * c1.radius;
    double k = r1 - c2.radius * c2.radius + tx * tx + ty * ty;
    const double q[3] = {k * k / 4 - tx * tx * r1, k * ty, tx * tx + ty * ty};
    double roots[2];
    int n = SolveQuadratic(q, roots);
    if (n == 0)
        return false;
    // Of two roots, the one that puts the first point at the height nearer the second point's.
    double qy = NearerRoot(roots, n, second.rec.y - c1.center.y);
    double qx = RootOfNearSquare(r1 - qy * qy);
    double snap = GeoSnap();
    if ((qx + tx) * (qx + tx) + (qy + ty) * (qy + ty) - c2.radius * c2.radius > snap * snap)
        qx = -qx;
    G_POINT a{c1.center.x + qx, c1.center.y + qy};
    return Place(first, second, a, G_POINT{a.x + off.x, a.y + off.y});
}

bool AdjustDoubleRotateParallel(g_point& first, line& first_line, g_point& second,
                                line& second_line, double distance) {
    const G_POINT& p = first.rec;
    const G_POINT& q = second.rec;
    if (std::fabs(std::fabs(p.x - q.x) - std::fabs(distance)) < GeoSnap()) {
        first_line.SetVertical(p.x);
        second_line.SetVertical(q.x);
        return true;
    }
    double dx = p.x - q.x;
    double dy = p.y - q.y;
    double dd = distance * distance;
    const double c[3] = {dy * dy - dd, -2 * dx * dy, dx * dx - dd};
    double slopes[2];
    int n = SolveQuadratic(c, slopes);
    if (n == 0)
        return false;
    // Of two slopes, the one whose line through the first point lies nearer the first line.
    double m = slopes[0];
    if (n == 2 && std::fabs(p.y - slopes[1] * p.x - first_line.rec.laxe) <
                      std::fabs(p.y - slopes[0] * p.x - first_line.rec.laxe))
        m = slopes[1];
    if (!std::isfinite(m))
        return false;
    first_line.rec = LINE{m, p.y - m * p.x};
    second_line.rec = LINE{m, q.y - m * q.x};
    return true;
}
