#include "angle_kernel.h"
#include "crossing_spans.h"
#include "distance_kernel.h"
#include "edge_index.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "intersection_kernel.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "polygon_kernel.h"
#include "scratch_array.h"

#include <algorithm>
#include <cmath>

// Crossings of lines, segments and rays with a chain's edges, the point-in-polygon test built on
// them, and the points inside and nearest to a chain.

namespace {

// How far p lies above l (to the right of a vertical l).
double OffsetFromLine(const LINE& l, const G_POINT& p) {
    return IsSteep(l.ltan) ? p.x - l.laxe : p.y - (l.ltan * p.x + l.laxe);
}

// Where the edge p->q, whose ends lie on either side of l, crosses it: where the two lines meet,
// or, for an edge so near l's slope that the lines count as parallel, the point of the edge at
// which its offset from l changes sign. A long edge can be that near and still cross, and
// skipping its crossing would upset the alternation of the crossings between inside and outside.
bool EdgeCrossing(const LINE& l, const G_POINT& p, const G_POINT& q, G_POINT& x) {
    LINE edge{1.0, 0.0};
    if (!LineThroughPoints(p, q, edge))
        return false;
    if (IntersectLines(l, edge, x))
        return true;
    double dp = OffsetFromLine(l, p);
    double dq = OffsetFromLine(l, q);
    if (!(dp != dq))
        return false;
    InterpolatePoint(x, p, q, std::clamp(dp / (dp - dq), 0.0, 1.0));
    return true;
}

// The crossings of l with the edges, each offered to keep before it is inserted. A vertex within
// GeoSnap of l takes the side of the first vertex off it, so only an edge whose ends lie within
// GeoSnap of l or on either side of it can cross.
template <class Keep>
short CrossLineEdges(const POLY& poly, const LINE& l, G_POINT*& array, short n, Keep keep) {
    if (poly.count <= 0)
        return 0;
    const G_POINT* v = poly.vertices;
    char s0 = 0;
    for (short i = 0; i < poly.count && s0 == 0; ++i)
        s0 = SideOfLine(l, v[i], 0);
    if (s0 == 0)
        return 0;
    short added = 0;
    bool complete = EdgesNearLine(poly, l, 2 * GeoSnap(), [&](short j) {
        if (SideOfLine(l, v[j], s0) == SideOfLine(l, v[j - 1], s0))
            return true;
        G_POINT x;
        if (!EdgeCrossing(l, v[j - 1], v[j], x) || !keep(x))
            return true;
        if (InsertCrossing(array, x, static_cast<short>(n + added), l.ltan))
            ++added;
        return GeoScratchCount() != 0;
    });
    return complete ? added : 0;
}

// Side of v against the line of ab: 2 left, 1 right, on_line within GeoSnap.
char SideOfChord(const G_POINT& v, const G_POINT& a, const G_POINT& b, char on_line) {
    double c = (v.y - a.y) * (b.x - a.x) - (v.x - a.x) * (b.y - a.y);
    if (c > GeoSnap())
        return 2;
    if (c < -GeoSnap())
        return 1;
    return on_line;
}

// Whether the two points on either side of a shared vertex lie on the same side of the outline
// (or one of them on it): then the chain only touches the outline there.
bool OnlyTouches(const G_POINT& here, const G_POINT* beyond, const POLY& poly, G_POINT*& array,
                 short n) {
    char a = LocateInPoly(here, poly, array, n);
    if (a == 2)
        return true;
    if (beyond == nullptr)
        return false;
    char b = LocateInPoly(*beyond, poly, array, n);
    return b == 2 || a == b;
}

// The crossing at parameter t of ab counts unless it lies at an end where the chain only
// touches the outline.
bool CountsAtEnds(double t, const G_POINT& a, const G_POINT& b, const POLY& poly, G_POINT*& array,
                  short n) {
    if (GeoInclusiveEnds())
        return true;
    short start = GeoScratchStart();
    GeoScratchStart() = n;
    bool counts = true;
    if (std::fabs(t - 1) < GeoDif())
        counts = !OnlyTouches(a, GeoPrevVertex(), poly, array, n);
    else if (std::fabs(t) < GeoDif())
        counts = !OnlyTouches(b, GeoNextVertex(), poly, array, n);
    GeoScratchStart() = start;
    return counts;
}

// The middles of the inside spans (c[0], c[1]), (c[2], c[3]), ... of n crossings.
double SpanMiddle(const G_POINT* c, short k, bool by_y) {
    return by_y ? (c[2 * k].y + c[2 * k + 1].y) / 2 : (c[2 * k].x + c[2 * k + 1].x) / 2;
}

// The middle of the span whose middle lies nearest to at (the first of equal distances).
double NearestSpanMiddle(const G_POINT* c, short n, double at) {
    double best = SpanMiddle(c, 0, true);
    for (short k = 1; 2 * k + 1 < n; ++k) {
        double middle = SpanMiddle(c, k, true);
        if (std::fabs(middle - at) < std::fabs(best - at))
            best = middle;
    }
    return best;
}

// The middle of the widest span (the first of equal widths).
double WidestSpanMiddle(const G_POINT* c, short n) {
    short widest = 0;
    for (short k = 1; 2 * k + 1 < n; ++k) {
        if (c[2 * k + 1].x - c[2 * k].x > c[2 * widest + 1].x - c[2 * widest].x)
            widest = k;
    }
    return SpanMiddle(c, widest, false);
}

} // namespace

short CrossLinePoly(const POLY& poly, const LINE& l, G_POINT*& array, short n) {
    return CrossLineEdges(poly, l, array, n, [](const G_POINT&) { return true; });
}

short CrossRayPoly(const G_POINT& o, double a, const POLY& poly, G_POINT*& array, short n) {
    LINE l = LineThroughPointAtAngle(o, a);
    return CrossLineEdges(poly, l, array, n,
                          [&o, a](const G_POINT& x) { return IsAheadOnRay(o, a, x); });
}

// Only an edge with an end within GeoSnap of the line of ab (in the measure of SideOfChord), or
// with its ends on either side of it, can cross, and only where it comes near ab itself: an end
// that takes the side of the first vertex off the line can put the crossing of the edge's line
// far beyond the edge, and there the outline does not meet ab.
short CrossSegmentPoly(const POLY& poly, const G_POINT& a, const G_POINT& b, G_POINT*& array,
                       short n) {
    if (poly.count <= 0 || PointsCoincide(a, b))
        return 0;
    const G_POINT* v = poly.vertices;
    double m = std::fabs(b.x - a.x) < GeoSnap() ? kVerticalSlope : 0.0;
    bool inclusive = GeoInclusiveEnds() != 0;
    // The first edge whose start already has its side, the one that the scan starts from.
    short first = 1;
    char s0 = 0;
    if (!inclusive) {
        first = 0;
        while (first < poly.count && s0 == 0)
            s0 = SideOfChord(v[first++], a, b, 0);
        if (s0 == 0)
            return 0;
    }
    char on_line = inclusive ? 0 : s0;
    EdgeBox reach = SegmentReach(a, b);
    short added = 0;
    bool complete = EdgesNearBox(poly, reach, [&](short j) {
        if (j < first || !EdgeMeetsBox(v[j - 1], v[j], reach) ||
            SideOfChord(v[j], a, b, on_line) == SideOfChord(v[j - 1], a, b, on_line))
            return true;
        double ex = v[j - 1].x - v[j].x;
        double ey = v[j - 1].y - v[j].y;
        double den = (b.y - a.y) * ex - ey * (b.x - a.x);
        if (den == 0.0)
            return true;
        double t = ((v[j].y - a.y) * ex - (v[j].x - a.x) * ey) / den;
        auto at = static_cast<short>(n + added);
        if (!(-GeoDif() < t && t < 1 + GeoDif()) || !CountsAtEnds(t, a, b, poly, array, at))
            return true;
        G_POINT x;
        InterpolatePoint(x, a, b, t);
        if (InsertCrossing(array, x, at, m))
            ++added;
        return GeoScratchCount() != 0;
    });
    return complete ? added : 0;
}

char LocateInPoly(const G_POINT& p, const POLY& poly, G_POINT*& array, short n) {
    if (poly.count <= 0)
        return 0;
    if (IsOnEdges(p, poly))
        return 2;
    LINE upright{kVerticalSlope, p.x};
    short start = GeoScratchStart();
    GeoScratchStart() = n;
    short found = CrossLinePoly(poly, upright, array, n);
    GeoScratchStart() = start;
    if (found < 2)
        return 1;
    if (IsOutsideSpans(p, array + n, found, kVerticalSlope))
        return 1;
    return IsInsideSpans(p, array + n, found, kVerticalSlope) ? 0 : 2;
}

G_POINT& Centroid3(G_POINT& out, const G_POINT& a, const G_POINT& b, const G_POINT& c) {
    out = G_POINT{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
    return out;
}

bool PolyBounds(G_POINT& min, G_POINT& max, const POLY& poly) {
    if (poly.count <= 0)
        return false;
    min = max = poly.vertices[0];
    for (short i = 1; i < poly.count; ++i) {
        const G_POINT& v = poly.vertices[i];
        min = G_POINT{std::fmin(min.x, v.x), std::fmin(min.y, v.y)};
        max = G_POINT{std::fmax(max.x, v.x), std::fmax(max.y, v.y)};
    }
    return true;
}

// A closed triangle gives its centroid. Otherwise the centre of the bounding box, which for a
// longer chain is moved into the span of the outline that lies nearest above or below it, and
// then to the middle of the widest span across.
bool InsidePoint(const POLY& poly, G_POINT& out) {
    if (poly.count <= 0)
        return false;
    const G_POINT* v = poly.vertices;
    if (poly.count == 3 || (poly.count == 4 && std::fabs(v[3].x - v[0].x) < GeoSnap() &&
                            std::fabs(v[3].y - v[0].y) < GeoSnap())) {
        Centroid3(out, v[0], v[1], v[2]);
        return true;
    }
    G_POINT min;
    G_POINT max;
    PolyBounds(min, max, poly);
    out = G_POINT{(min.x + max.x) / 2, (min.y + max.y) / 2};
    if (poly.count > 4) {
        G_POINT* array = nullptr;
        LINE upright{kVerticalSlope, out.x};
        short n = CrossLinePoly(poly, upright, array, 0);
        if (n >= 2 && IsOutsideSpans(out, array, n, kVerticalSlope))
            out.y = n == 2 ? SpanMiddle(array, 0, true) : NearestSpanMiddle(array, n, out.y);
        LINE level{0.0, out.y};
        n = CrossLinePoly(poly, level, array, 0);
        if (n >= 2)
            out.x = n == 2 ? SpanMiddle(array, 0, false) : WidestSpanMiddle(array, n);
        FreeScratch(array);
    }
    return true;
}

G_POINT& NearestOnPolyEdges(G_POINT& out, const POLY& poly, const G_POINT& p, short i, short j) {
    const G_POINT* v = poly.vertices;
    NearestOnSegment(out, p, v[i], v[i + 1]);
    double best = PointDistance(p, out);
    for (short k = static_cast<short>(i + 1); k < j; ++k) {
        G_POINT candidate;
        NearestOnSegment(candidate, p, v[k], v[k + 1]);
        double d = PointDistance(p, candidate);
        if (d < best) {
            best = d;
            out = candidate;
        }
    }
    return out;
}

bool NearestOnPolyOutline(G_POINT& out, const POLY& poly, const G_POINT& p) {
    double best = 100000.0;
    bool found = false;
    for (short k = 0; k < poly.count; ++k) {
        G_POINT candidate;
        NearestOnSegment(candidate, p, poly.vertices[k], poly.vertices[(k + 1) % poly.count]);
        double d = PointDistance(p, candidate);
        if (d < best) {
            best = d;
            out = candidate;
            found = true;
        }
    }
    return found;
}

short NearestEdgeIndex(const POLY& poly, const G_POINT& p) {
    short nearest = 0;
    double best = 0.0;
    for (short i = 0; i + 1 < poly.count; ++i) {
        double d = PointSegmentDistance(p, poly.vertices[i], poly.vertices[i + 1]);
        if (i == 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

double PolyVertexAngle(const POLY& poly, short i, bool outside) {
    short n = poly.count;
    if (n <= 0 || i < 0 || i >= n)
        return 0.0;
    const G_POINT* v = poly.vertices;
    short last = static_cast<short>(n - 1);
    if (std::fabs(v[last].x - v[0].x) <= GeoSnap() && std::fabs(v[last].y - v[0].y) <= GeoSnap())
        last = static_cast<short>(n - 2);
    short prev = i == 0 ? last : static_cast<short>(i - 1);
    short next = i == last ? 0 : static_cast<short>(i + 1);
    double d1 = 0.0;
    double d2 = 0.0;
    if (!DirectionAngle(v[i], v[prev], d1) || !DirectionAngle(v[i], v[next], d2))
        return 0.0;
    if (d2 <= d1)
        d2 += kFullTurn;
    double span = d2 - d1;
    G_POINT probe;
    PolarPoint(probe, v[i], d1 + span / 2, 50 * GeoSnap());
    G_POINT* array = nullptr;
    char place = LocateInPoly(probe, poly, array, 0);
    FreeScratch(array);
    bool turn = outside ? place == 0 : place == 1;
    return turn ? kFullTurn - span : span;
}
