// Solvers for a point that two dimensions hold at once: on two circles, on a line or a circle
// from which two points are seen under an angle, and on a circle about a pivot while a move
// along a direction line takes it onto a track.
#include "angle_kernel.h"
#include "distance_kernel.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "geo/solvers.h"
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "poly_roots.h"
#include "solver_support.h"

#include <cmath>

namespace {

// The test every candidate of the angle solvers passes: seen from x, p and q lie at an angle
// whose cosine is within 1e-6 of cos(a).
bool SubtendsCosine(const G_POINT& x, const G_POINT& p, const G_POINT& q, double a) {
    double ux = x.x - p.x;
    double uy = x.y - p.y;
    double vx = x.x - q.x;
    double vy = x.y - q.y;
    double dx = p.x - q.x;
    double dy = p.y - q.y;
    double u = ux * ux + uy * uy;
    double v = vx * vx + vy * vy;
    double cosine = (u + v - (dx * dx + dy * dy)) / (2 * std::sqrt(u) * std::sqrt(v));
    double off = std::cos(a) - cosine;
    return -1e-06 < off && off < 1e-06;
}

// Appends the points that pass the cosine test, skipping a repeat of the point just before it
// (a touching circle writes its one point twice).
void AppendSubtending(g_point* out, int& count, const G_POINT* xs, int n, const G_POINT& p,
                      const G_POINT& q, double a) {
    for (int i = 0; i < n; ++i) {
        if (i > 0 && xs[i].x == xs[i - 1].x && xs[i].y == xs[i - 1].y)
            continue;
        if (SubtendsCosine(xs[i], p, q, a))
            AppendCandidate(out, count, xs[i]);
    }
}

} // namespace

int AdjustDoubleRotateRotate(g_point& first, g_point& second, double r1, double r2, g_point* out) {
    const G_POINT& base = first.rec;
    double dx = second.rec.x - base.x;
    double dy = second.rec.y - base.y;
    double aa = r1 * r1;
    double bb = r2 * r2;
    int count = 0;
    if (std::fabs(dy) < 0.001) {
        if (r1 + r2 < dx)
            return 0;
        double m = (aa - bb + dx * dx) / (2 * dx);
        double h = RootOfNearSquare(aa - m * m);
        AppendShifted(out, count, G_POINT{m, h}, base);
        AppendShifted(out, count, G_POINT{m, -h}, base);
        return count;
    }
    double k = (aa - bb + dx * dx + dy * dy) / (2 * dy);
    double slope = dx / dy;
    const double c[3] = {k * k - aa, -2 * k * slope, slope * slope + 1};
    double xs[2];
    int roots = SolveQuadratic(c, xs);
    for (int i = 0; i < roots; ++i) {
        double x = xs[i];
        double h = RootOfNearSquare(aa - x * x);
        double e_up = std::fabs((x - dx) * (x - dx) + (h - dy) * (h - dy) - bb);
        double e_down = std::fabs((x - dx) * (x - dx) + (-h - dy) * (-h - dy) - bb);
        AppendShifted(out, count, G_POINT{x, e_down > e_up ? h : -h}, base);
    }
    return count;
}

// The points of the track at signed distance t from the foot of the first point. With the
// chord from the first point to the second taken apart along the track (s, counted the way t
// counts) and across it (h1 - h2), the cross product of the sight lines from such a point,
// |u × v| = |u|·|v|·sin a, squared reads
// (t² + h1²)·((t - s)² + h2²)·sin²a = ((h1 - h2)·t - h1·s)², a quartic in t. The parts come
// from the points themselves: the angle between the chord's line and the track alone would
// lose the chord's direction and turn the quartic into the one of the mirrored chord.
int AdjustDoubleRotateAngle(g_point& first, g_point& second, line& track, double degrees,
                            g_point* out) {
    const G_POINT& p1 = first.rec;
    const G_POINT& p2 = second.rec;
    double h1 = PointLineSignedDistance(track.rec, p1);
    double h2 = PointLineSignedDistance(track.rec, p2);
    g_point foot;
    FootOnLine(foot.rec, track.rec, p1);
    g_point ahead(track, foot, 1.0);
    double s =
        (ahead.rec.x - foot.rec.x) * (p2.x - p1.x) + (ahead.rec.y - foot.rec.y) * (p2.y - p1.y);
    double across = h1 - h2;
    double a = degrees * kDegree;
    double q = 1 / (std::sin(a) * std::sin(a));
    const double c[5] = {h1 * h1 * (h2 * h2 + s * s) - q * h1 * h1 * s * s,
                         -2 * h1 * h1 * s + 2 * q * across * h1 * s,
                         h1 * h1 + h2 * h2 + s * s - q * across * across, -2 * s, 1.0};
    double ts[4];
    int roots = SolveQuartic(c, ts);
    int count = 0;
    for (int i = 0; i < roots; ++i) {
        g_point x(track, foot, ts[i]);
        double seen = 0.0;
        if (SpannedAngle(p1, x.rec, p2, seen) && std::fabs(seen - a) < 0.01)
            AppendCandidate(out, count, x.rec);
    }
    return count;
}

// Any angle other than a right one: the points that see the chord from P1 to P2 under the angle
// a lie on two circles through P1 and P2 (the inscribed-angle circles), one for each side of the
// chord, with radius |P1P2| / (2 sin a) and their centres |P1P2| / (2 tan a) off the chord's
// midpoint. The candidates are the track's crossings with the circle of the left side of P1->P2
// and then with the one of the right side, each pair in the order the circle crossing gives, and
// each kept only when it passes the cosine test (the crossings on a circle's other arc see the
// chord under pi - a). The angle counts unsigned: only cos(a) matters. At an angle of 0 or 180
// degrees the circles become the line through P1 and P2, whose crossings with the track are
// tested the same way. Two crossings with the same circle, and two circles that coincide, give
// at most four candidates; circles whose centres coincide within GeoSnap count as one.
int AdjustDoubleRotateAngleOnCircle(circle& track, g_point& first, g_point& second, double degrees,
                                    g_point* out) {
    if (first == second)
        return 0;
    const G_POINT& p1 = first.rec;
    const G_POINT& p2 = second.rec;
    const CIRCLE& c = track.rec;
    double a = degrees * kDegree;
    int count = 0;
    G_POINT xs[2];
    if (IsNearZero(degrees - 90)) {
        G_POINT p{p1.x - c.center.x, p1.y - c.center.y};
        G_POINT q{p2.x - c.center.x, p2.y - c.center.y};
        double dd = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
        double rr = c.radius * c.radius;
        double sx = p.x + q.x;
        double sy = p.y + q.y;
        double k = (2 * rr + p.x * p.x + p.y * p.y + q.x * q.x + q.y * q.y - dd) / 2;
        const double coeff[3] = {k * k - sx * sx * rr, -2 * k * sy, sx * sx + sy * sy};
        double ys[2];
        int roots = SolveQuadratic(coeff, ys);
        for (int i = 0; i < roots; ++i) {
            double w = std::sqrt(rr - ys[i] * ys[i]);
            xs[0] = G_POINT{w, ys[i]};
            xs[1] = G_POINT{-w, ys[i]};
            for (const G_POINT& x : xs)
                if (SubtendsCosine(x, p, q, a))
                    AppendShifted(out, count, x, c.center);
        }
        return count;
    }
    double opening = std::acos(std::cos(a));
    double chord = PointDistance(p1, p2);
    if (IsNearZero(std::sin(opening))) {
        LINE through{1.0, 0.0};
        LineThroughPoints(p1, p2, through);
        AppendSubtending(out, count, xs, IntersectLineCircle(c, through, xs), p1, p2, a);
        return count;
    }
    G_POINT middle;
    InterpolatePoint(middle, p1, p2, 0.5);
    double off = 1 / (2 * std::tan(opening));
    G_POINT left{middle.x - (p2.y - p1.y) * off, middle.y + (p2.x - p1.x) * off};
    G_POINT right{middle.x + (p2.y - p1.y) * off, middle.y - (p2.x - p1.x) * off};
    double radius = chord / (2 * std::sin(opening));
    AppendSubtending(out, count, xs, IntersectCircles(c, CIRCLE{left, radius}, xs), p1, p2, a);
    if (!PointsCoincide(left, right))
        AppendSubtending(out, count, xs, IntersectCircles(c, CIRCLE{right, radius}, xs), p1, p2, a);
    return count;
}
