/*
 * Builds points on, and tests them against, lines, segments, circles, arcs and polygon chains. A
 * line is a slope ltan and an intercept laxe; when IsSteep accepts the slope, the line is vertical
 * and laxe is its x, so line routines branch on that before using the slope. Builders compute both
 * coordinates before they assign out, which is what lets out be an input. GeoSnap and GeoDif set
 * the tolerances, and the shared GeoInclusiveEnds switch decides whether segment ends count, so
 * the same call can answer differently after either setting changes.
 */
#include "point_kernel.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "edge_index.h"
#include "geo/arc.h"
#include "geo/g_point.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "line_kernel.h"

#include <algorithm>
#include <cmath>

// The tolerance is a square, not a circle: points one GeoSnap apart on both axes still coincide,
// though their distance is about 1.41 GeoSnap.
bool PointsCoincide(const G_POINT& p, const G_POINT& q) {
    return std::fabs(p.x - q.x) <= GeoSnap() && std::fabs(p.y - q.y) <= GeoSnap();
}

bool PointsMatch(const G_POINT& p, const G_POINT& q) {
    return std::fabs(p.x - q.x) < GeoSnap() && std::fabs(p.y - q.y) < GeoSnap();
}

namespace {

// lo < v < hi widened by GeoSnap, or narrowed under the exclusive end-point rule.
bool WithinSpan(double v, double a, double b) {
    double lo = std::min(a, b);
    double hi = std::max(a, b);
    if (GeoInclusiveEnds())
        return lo - GeoSnap() < v && v < hi + GeoSnap();
    return lo + GeoSnap() < v && v < hi - GeoSnap();
}

// The cross product of a->b and a->p, with the rule of which axis tests are exact.
// Answers +1 left, -1 right, 0 neither.
int SideOfDirectedLine(const G_POINT& p, const G_POINT& a, const G_POINT& b) {
    bool sloped_x = std::fabs(a.x - b.x) >= GeoSnap();
    bool sloped_y = std::fabs(a.y - b.y) >= GeoSnap();
    if (sloped_x && sloped_y) {
        // Twice the signed area of triangle a, b, p, so the threshold below applies to an area,
        // not a distance. For a = (0,0), b = (1,1), p = (0,1) it gives 1, which is left.
        double c = (a.y - b.y) * p.x + (b.y - p.y) * a.x - (a.y - p.y) * b.x;
        if (c > GeoSnap())
            return 1;
        return c < -GeoSnap() ? -1 : 0;
    }
    // For a nearly horizontal line the side comes from comparing y with a.y exactly, without
    // tolerance; sign flips the answer when the line runs towards -x.
    if (sloped_x) {
        int sign = a.x <= b.x ? 1 : -1;
        if (p.y > a.y)
            return sign;
        return p.y < a.y ? -sign : 0;
    }
    // Nearly vertical lines end up here, and so do a and b that nearly coincide, which are judged
    // as an upward or downward line by their y order.
    int sign = a.y <= b.y ? 1 : -1;
    if (p.x < a.x)
        return sign;
    return p.x > a.x ? -sign : 0;
}

} // namespace

const G_POINT* ItemPoint(const list_item& cell) {
    // A positive type means the cell refers to an object, a negative one that the value sits in
    // the list's pool. The pointer returned leads into that storage, so it must not outlive it.
    if (cell.type == GEO_POINT)
        return &static_cast<const g_point*>(cell.data.obj)->rec;
    if (cell.type == -GEO_POINT)
        return cell.data.pool;
    GeoError() = 3;
    return nullptr;
}

// On false, a and b are not written and, unlike in ItemPoint, GeoError is not set.
bool ItemSegment(const list_item& cell, G_POINT& a, G_POINT& b) {
    if (cell.type == GEO_SEGMENT) {
        const auto* s = static_cast<const segment*>(cell.data.obj);
        a = s->from;
        b = s->to;
        return true;
    }
    if (cell.type == -GEO_SEGMENT) {
        a = cell.data.pool[0];
        b = cell.data.pool[1];
        return true;
    }
    return false;
}

bool ItemArc(const list_item& cell, ARC& out) {
    if (cell.type == GEO_ARC) {
        out = static_cast<const arc*>(cell.data.obj)->rec;
        return true;
    }
    if (cell.type == -GEO_ARC) {
        // Three pool units: centre x and y, radius and start angle, end angle.
        const G_POINT* units = cell.data.pool;
        // Units (1,2), (5,0), (1.5,0) give centre (1,2), radius 5, start 0 and end 1.5; the last y
        // is not read.
        out = ARC{{units[0], units[1].x}, units[1].y, units[2].x};
        return true;
    }
    return false;
}

G_POINT& OffsetPoint(G_POINT& out, const G_POINT& p, double dx, double dy) {
    out = G_POINT{p.x + dx, p.y + dy};
    return out;
}

G_POINT& InterpolatePoint(G_POINT& out, const G_POINT& a, const G_POINT& b, double t) {
    out = G_POINT{a.x + (b.x - a.x) * t, a.y + t * (b.y - a.y)};
    return out;
}

G_POINT& PolarPoint(G_POINT& out, const G_POINT& p, double a, double d) {
    out = G_POINT{p.x + d * std::cos(a), p.y + d * std::sin(a)};
    return out;
}

G_POINT& NormalOffsetPoint(G_POINT& out, const G_POINT& p1, const G_POINT& p2, const G_POINT& base,
                           double d) {
    // This case ignores the order of p1 and p2, so swapping them does not change the side as it
    // does below. It also takes points that nearly coincide, which keeps len from being 0 further
    // down.
    if (std::fabs(p1.x - p2.x) < GeoSnap())
        return OffsetPoint(out, base, d, 0.0);
    if (std::fabs(p1.y - p2.y) < GeoSnap())
        return OffsetPoint(out, base, 0.0, p2.x > p1.x ? d : -d);
    double len = PointDistance(p1, p2);
    // For p1 = (0,0), p2 = (3,4) and d = 5, len is 5 and the shift is (-4,3).
    return OffsetPoint(out, base, (p1.y - p2.y) * d / len, (p2.x - p1.x) * d / len);
}

G_POINT& PointAlongLine(G_POINT& out, const LINE& l, const G_POINT& p, double d) {
    double m = l.ltan;
    if (IsSteep(m))
        return OffsetPoint(out, p, 0.0, d);
    if (std::fabs(m) > GeoDif()) {
        // f is the cosine of the slope angle, so d is measured along the line: m = 0.75 and d = 5
        // give f = 0.8 and a shift of (4,3).
        double f = 1.0 / std::sqrt(m * m + 1.0);
        return OffsetPoint(out, p, d * f, d * m * f);
    }
    return OffsetPoint(out, p, d, 0.0);
}

G_POINT& FootOnLine(G_POINT& out, const LINE& l, const G_POINT& p) {
    // A point already within tolerance is returned as it is, so the result may lie slightly off l.
    if (IsOnLine(p, l)) {
        out = p;
        return out;
    }
    // A perpendicular never runs parallel to its line, so the crossing always exists.
    IntersectLines(l, LineThroughPointAtAngleTo(l, p, kHalfPi), out);
    return out;
}

G_POINT& NearestOnSegment(G_POINT& out, const G_POINT& p, const G_POINT& a, const G_POINT& b) {
    double t = SegmentParameter(p, a, b);
    // Clamping turns a parameter below 0 into a and one above 1 into b.
    return InterpolatePoint(out, a, b, std::clamp(t, 0.0, 1.0));
}

G_POINT& NearestOnCircle(G_POINT& out, const CIRCLE& c, const G_POINT& p) {
    // The centre has no direction to scale, and the division below would be by zero or nearly so.
    if (PointsCoincide(p, c.center))
        return OffsetPoint(out, c.center, c.radius, 0.0);
    double dx = p.x - c.center.x;
    double dy = p.y - c.center.y;
    double scale = c.radius / std::sqrt(dx * dx + dy * dy);
    return OffsetPoint(out, c.center, dx * scale, dy * scale);
}

bool IntersectLines(const LINE& l1, const LINE& l2, G_POINT& out) {
    // Rejecting close slopes also covers two verticals of equal slope and keeps the divisor below
    // away from zero. The negated form refuses NaN as well.
    if (!(std::fabs(l1.ltan - l2.ltan) > GeoDif()))
        return false;
    if (IsSteep(l1.ltan)) {
        out = G_POINT{l1.laxe, l2.ltan * l1.laxe + l2.laxe};
    } else if (IsSteep(l2.ltan)) {
        out = G_POINT{l2.laxe, l1.ltan * l2.laxe + l1.laxe};
    } else {
        // For y = x and y = -x + 4 this is (4 - 0) / (1 + 1) = 2, so the crossing is (2,2).
        double x = (l2.laxe - l1.laxe) / (l1.ltan - l2.ltan);
        out = G_POINT{x, x * l1.ltan + l1.laxe};
    }
    return true;
}

// out is written before the box and end tests, so it can hold a crossing off the segment when the
// answer is false.
bool IntersectSegmentLine(const G_POINT& a, const G_POINT& b, const LINE& l, G_POINT& out) {
    LINE ab{1.0, 0.0};
    if (!LineThroughPoints(a, b, ab))
        return false;
    if (!IntersectLines(l, ab, out))
        return false;
    if (!IsInSegmentBox(out, a, b))
        return false;
    if (GeoInclusiveEnds())
        return true;
    // The box stays widened along an axis where the segment is short, so it may still admit the
    // ends; they are excluded here.
    return !PointsCoincide(out, a) && !PointsCoincide(out, b);
}

bool IsOnLine(const G_POINT& p, const LINE& l) {
    if (IsSteep(l.ltan))
        return std::fabs(p.x - l.laxe) < GeoSnap();
    // The offset is vertical, not perpendicular, so steeper lines are tested more tightly: at
    // slope 3 the perpendicular reach is about GeoSnap / 3.16.
    return std::fabs(p.y - (l.ltan * p.x + l.laxe)) < GeoSnap();
}

// The exclusive rule narrows the box only along an axis on which the segment is longer than
// the two margins: narrowing the box of an axis-parallel segment across it would leave no room
// at all, and no point could lie on such a segment.
bool IsInSegmentBox(const G_POINT& p, const G_POINT& a, const G_POINT& b) {
    auto margin = [](double from, double to) {
        bool narrow = !GeoInclusiveEnds() && std::fabs(to - from) > 2 * GeoSnap();
        return narrow ? -GeoSnap() : GeoSnap();
    };
    // With GeoSnap 0.1 and the exclusive rule, a segment from (0,0) to (5,0) gets ex = -0.1 and ey
    // = 0.1, so x must be in 0.1 to 4.9 and y in -0.1 to 0.1.
    double ex = margin(a.x, b.x);
    double ey = margin(a.y, b.y);
    return std::min(a.y, b.y) - ey <= p.y && p.y <= std::max(a.y, b.y) + ey &&
           std::min(a.x, b.x) - ex <= p.x && p.x <= std::max(a.x, b.x) + ex;
}

bool IsOnSegment(const G_POINT& p, const G_POINT& a, const G_POINT& b) {
    bool sloped_x = std::fabs(a.x - b.x) >= GeoSnap();
    bool sloped_y = std::fabs(a.y - b.y) >= GeoSnap();
    if (sloped_x && sloped_y) {
        LINE ab{1.0, 0.0};
        return LineThroughPoints(a, b, ab) && IsOnLine(p, ab) && IsInSegmentBox(p, a, b);
    }
    if (sloped_x) {
        if (std::fabs(p.y - a.y) >= GeoSnap())
            return false;
        return WithinSpan(p.x, a.x, b.x);
    }
    if (std::fabs(p.x - a.x) >= GeoSnap())
        return false;
    return WithinSpan(p.y, a.y, b.y);
}

bool IsOnArc(const G_POINT& p, const ARC& a) {
    double dir = 0.0;
    if (!DirectionAngle(a.cir.center, p, dir))
        return false;
    if (!(std::fabs(PointDistance(p, a.cir.center) - a.cir.radius) < GeoSnap()))
        return false;
    // The extra comparisons accept a direction that rounding has put just outside either end; this
    // slack is an angle, whatever the radius.
    return AngleInRange(dir, a.start, a.end) || std::fabs(dir - a.start) < GeoDif() ||
           std::fabs(dir - a.end) < GeoDif();
}

// A point on an edge lies within GeoSnap of the edge's box.
bool IsOnEdges(const G_POINT& p, const POLY& poly) {
    double reach = 2 * GeoSnap();
    EdgeBox near{p.x - reach, p.y - reach, p.x + reach, p.y + reach};
    // The visitor answers false at an edge that holds p, which makes EdgesNearBox answer false,
    // hence the two negations.
    return !EdgesNearBox(poly, near, [&p, &poly](short j) {
        return !IsOnSegment(p, poly.vertices[j - 1], poly.vertices[j]);
    });
}

bool IsOnPolyEdges(const G_POINT& p, const POLY& poly) {
    if (IsOnEdges(p, poly))
        return true;
    // Without this guard an empty chain would be read out of bounds and a single vertex would
    // count as closed.
    if (poly.count < 2)
        return false;
    const G_POINT& first = poly.vertices[0];
    const G_POINT& last = poly.vertices[poly.count - 1];
    bool closed =
        std::fabs(first.x - last.x) < GeoSnap() && std::fabs(first.y - last.y) < GeoSnap();
    return closed && IsOnSegment(p, last, first);
}

bool IsOnRay(const G_POINT& p, const G_POINT& origin, double direction) {
    double dir = 0.0;
    if (!DirectionAngle(origin, p, dir))
        return true;
    return std::fabs(dir - direction) < GeoSnap();
}

// A point on the line is neither left nor right, so the negation of one test is not the other.
bool IsLeftOf(const G_POINT& p, const G_POINT& a, const G_POINT& b) {
    return SideOfDirectedLine(p, a, b) > 0;
}

bool IsRightOf(const G_POINT& p, const G_POINT& a, const G_POINT& b) {
    return SideOfDirectedLine(p, a, b) < 0;
}

char SideOfLine(const LINE& l, const G_POINT& p, char fallback) {
    double v = p.y;
    double on_line = l.ltan * p.x + l.laxe;
    if (IsSteep(l.ltan)) {
        v = p.x;
        on_line = l.laxe;
    }
    if (v - GeoSnap() > on_line)
        return 1;
    if (v + GeoSnap() < on_line)
        return 2;
    return fallback;
}

void RotatePoint(G_POINT& p, const G_POINT& c, double a) {
    double cs = std::cos(a);
    double sn = std::sin(a);
    double dx = p.x - c.x;
    double dy = p.y - c.y;
    // Rotating (2,1) about (1,1) by a quarter turn has dx = 1 and dy = 0, and gives (1,2).
    p = G_POINT{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs};
}

void MirrorPointInPoint(G_POINT& p, const G_POINT& c) {
    p = G_POINT{2 * c.x - p.x, 2 * c.y - p.y};
}

void MirrorPointInLine(G_POINT& p, const LINE& l) {
    double m = l.ltan;
    double b = l.laxe;
    if (IsSteep(m)) {
        p.x = 2 * b - p.x;
        return;
    }
    // A nearly flat line is mirrored as y = b, because b / m below would grow without bound as m
    // nears 0.
    if (!(std::fabs(m) > GeoSnap())) {
        p.y = 2 * b - p.y;
        return;
    }
    // Reflection in the line through (-t, 0) at the angle atan(m).
    double t = b / m;
    double theta = 2 * std::atan(m);
    double cs = std::cos(theta);
    double sn = std::sin(theta);
    // Shifts by t so the line passes through the origin, reflects, and shifts back. For y = x + 1,
    // t is 1 and theta a quarter turn, so (0,0) goes to (-1,1).
    p = G_POINT{p.x * cs + p.y * sn + t * cs - t, p.x * sn - p.y * cs + t * sn};
}
