// The point that a construction list defines, and the point taken out of a result list.
#include "angle_kernel.h"
#include "cell_reading.h"
#include "distance_kernel.h"
#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "keywords.h"
#include "line_kernel.h"
#include "polygon_kernel.h"

#include <cmath>

namespace {

using namespace keyword;

// The outcome of one form: the GeoError code, 0 when out holds the point.
using Outcome = char;

// Two candidates a and b of an intersection routine, with their count (3 counts as 1).
struct Candidates {
    short n;
    G_POINT p[2];
};

// b unless it is farther from r than a by more than GeoSnap.
const G_POINT& NearestWithSlack(const G_POINT& r, const Candidates& c) {
    return PointDistance(r, c.p[1]) - GeoSnap() <= PointDistance(r, c.p[0]) ? c.p[1] : c.p[0];
}

// b unless it lies strictly left (keyword LEFT) or not (RIGHT) of the directed line p->q as a
// does not; any other keyword takes a.
const G_POINT& BySide(char keyword, const G_POINT& p, const G_POINT& q, const Candidates& c) {
    bool left = IsLeftOf(c.p[0], p, q);
    if ((keyword == kLeft && !left) || (keyword == kRight && left))
        return c.p[1];
    return c.p[0];
}

// The candidate whose direction from centre is nearer to a (no wrapping); b on a tie.
const G_POINT& ByDirection(double a, const G_POINT& centre, const Candidates& c) {
    double da = 0.0;
    double db = 0.0;
    DirectionAngle(centre, c.p[0], da);
    DirectionAngle(centre, c.p[1], db);
    return std::fabs(db - a) <= std::fabs(da - a) ? c.p[1] : c.p[0];
}

// With two candidates the one near r (with slack), with one that one.
Outcome NearestOf(const Candidates& c, const G_POINT& r, G_POINT& out) {
    if (c.n == 0)
        return 1;
    out = c.n == 2 ? NearestWithSlack(r, c) : c.p[0];
    return 0;
}

// The first candidate when there is one.
Outcome FirstOf(const Candidates& c, G_POINT& out) {
    if (c.n == 0)
        return 1;
    out = c.p[0];
    return 0;
}

// The directed line whose sides a keyword chooses by, when the form takes keywords.
struct SideLine {
    const G_POINT* from;
    const G_POINT* to;
};

// Chooses between two candidates by the third cell of a list: a point by distance, a keyword by
// side of the directed line, an angle by direction from centre. With one candidate that one; a
// cell of another kind (or a keyword where sides do not apply) cannot choose: 3.
Outcome ChooseByCell(const Candidates& c, const list_item& cell, SideLine sides,
                     const G_POINT& centre, G_POINT& out) {
    if (c.n == 0)
        return 1;
    if (c.n != 2) {
        out = c.p[0];
        return 0;
    }
    if (const G_POINT* r = CellPointObject(cell)) {
        out = NearestWithSlack(*r, c);
        return 0;
    }
    if (sides.from != nullptr && IsKeywordCell(cell)) {
        out = BySide(cell.data.code, *sides.from, *sides.to, c);
        return 0;
    }
    if (const angle* a = CellAngle(cell)) {
        out = ByDirection(a->value, centre, c);
        return 0;
    }
    return 3;
}

// The ray test: x passes when it is the origin, or when its direction from the origin has the
// sign of the ray's direction.
bool PassesRayTest(const G_POINT& x, const G_POINT& origin, double direction) {
    double d = 0.0;
    if (!DirectionAngle(origin, x, d))
        return true;
    return (direction > 0 && d > 0) || (direction < 0 && d < 0);
}

// The point at the fraction t of an arc's counter-clockwise sweep.
G_POINT ArcPointAt(const ARC& a, double t) {
    double sweep = a.end - a.start;
    if (!(a.end > a.start))
        sweep += kFullTurn;
    G_POINT out;
    return PolarPoint(out, a.cir.center, WrapAngle(a.start + t * sweep), a.cir.radius);
}

// The crossings of an arc with a line, segment, circle or arc; false for another cell.
bool ArcCrossings(const ARC& a, const list_item& cell, Candidates& c) {
    if (const LINE* l = CellLine(cell))
        c.n = IntersectLineArc(a, *l, c.p);
    else if (const segment* s = CellSegment(cell))
        c.n = IntersectSegmentArc(a, s->from, s->to, c.p);
    else if (const CIRCLE* k = CellCircle(cell))
        c.n = IntersectArcCircle(a, *k, c.p);
    else if (const ARC* b = CellArc(cell))
        c.n = IntersectArcs(a, *b, c.p);
    else
        return false;
    return true;
}

// The crossings of a ray with a circle or arc; false for another cell.
bool RayCrossings(const ray& r, const list_item& cell, Candidates& c) {
    if (const CIRCLE* k = CellCircle(cell))
        c.n = IntersectRayCircle(r.origin, r.direction, *k, c.p);
    else if (const ARC* a = CellArc(cell))
        c.n = IntersectRayArc(r.origin, r.direction, *a, c.p);
    else
        return false;
    return true;
}

Outcome FromSegmentAnd(const segment& s, const list_item& c1, G_POINT& out) {
    LINE sl{1.0, 0.0};
    if (!LineThroughPoints(s.from, s.to, sl))
        return 1;
    if (const double* t = CellNumber(c1)) {
        InterpolatePoint(out, s.from, s.to, *t);
        return 0;
    }
    if (const G_POINT* p = CellPointObject(c1)) {
        NearestOnSegment(out, *p, s.from, s.to);
        return 0;
    }
    if (const segment* o = CellSegment(c1)) {
        G_POINT x;
        if (!IntersectSegments(s.from, s.to, o->from, o->to, x))
            return 1;
        out = x;
        return 0;
    }
    if (const LINE* l = CellLine(c1)) {
        G_POINT x;
        if (!IntersectLines(sl, *l, x) || !IsInSegmentBox(x, s.from, s.to))
            return 1;
        out = x;
        return 0;
    }
    if (const CIRCLE* k = CellCircle(c1)) {
        Candidates c{};
        c.n = IntersectSegmentCircle(s.from, s.to, *k, c.p);
        return NearestOf(c, s.from, out);
    }
    return 3;
}

Outcome FromCircleAnd(const CIRCLE& k, const list_item& c1, G_POINT& out) {
    Candidates c{};
    if (const G_POINT* p = CellPointObject(c1)) {
        NearestOnCircle(out, k, *p);
        return 0;
    }
    if (const CIRCLE* o = CellCircle(c1)) {
        c.n = IntersectCircles(k, *o, c.p);
        return FirstOf(c, out);
    }
    if (const LINE* l = CellLine(c1)) {
        c.n = IntersectLineCircle(k, *l, c.p);
        return FirstOf(c, out);
    }
    if (const angle* a = CellAngle(c1)) {
        PolarPoint(out, k.center, a->value, k.radius);
        return 0;
    }
    return 3;
}

Outcome FromArcAnd(const ARC& a, const list_item& c1, G_POINT& out) {
    Candidates c{};
    if (const segment* s = CellSegment(c1)) {
        c.n = IntersectSegmentArc(a, s->from, s->to, c.p);
        return NearestOf(c, s->from, out);
    }
    if (ArcCrossings(a, c1, c))
        return FirstOf(c, out);
    if (const double* t = CellNumber(c1)) {
        out = ArcPointAt(a, *t);
        return 0;
    }
    if (!IsKeywordCell(c1))
        return 3;
    double direction = 0.0;
    switch (c1.data.code) {
    case kStart:
        direction = a.start;
        break;
    case kEnd:
        direction = a.end;
        break;
    case kMidpoint:
        direction = WrapAngle(WrapAngle(a.end - a.start) * 0.5 + a.start);
        break;
    default:
        return 0; // another keyword leaves the point as it was
    }
    PolarPoint(out, a.cir.center, direction, a.cir.radius);
    return 0;
}

// A crossing x of the ray's line, accepted when it passes the ray test (of every ray given).
Outcome OnRays(bool found, const G_POINT& x, const ray& r, const ray* other, G_POINT& out) {
    if (!found || !PassesRayTest(x, r.origin, r.direction))
        return 1;
    if (other != nullptr && !PassesRayTest(x, other->origin, other->direction))
        return 1;
    out = x;
    return 0;
}

Outcome FromRayAnd(const ray& r, const list_item& c1, G_POINT& out) {
    LINE l = LineThroughPointAtAngle(r.origin, r.direction);
    G_POINT x{0.0, 0.0};
    if (const double* d = CellNumber(c1)) {
        PolarPoint(out, r.origin, r.direction, *d);
        return 0;
    }
    if (const ray* o = CellRay(c1)) {
        LINE l2 = LineThroughPointAtAngle(o->origin, o->direction);
        return OnRays(IntersectLines(l, l2, x), x, r, o, out);
    }
    if (const LINE* m = CellLine(c1))
        return OnRays(IntersectLines(l, *m, x), x, r, nullptr, out);
    if (const segment* s = CellSegment(c1))
        return OnRays(IntersectSegmentLine(s->from, s->to, l, x), x, r, nullptr, out);
    Candidates c{};
    if (RayCrossings(r, c1, c))
        return NearestOf(c, r.origin, out);
    return 3;
}

Outcome FromOneCell(const list_item& c0, G_POINT& out) {
    const G_POINT* p = CellPoint(c0);
    if (p == nullptr)
        return 3;
    out = *p;
    return 0;
}

Outcome FromTwoCells(const list_item& c0, const list_item& c1, G_POINT& out) {
    const G_POINT* p = CellPoint(c0);
    const G_POINT* q = CellPoint(c1);
    if (p != nullptr && q != nullptr) {
        InterpolatePoint(out, *p, *q, 0.5);
        return 0;
    }
    if (const LINE* l = CellLine(c0)) {
        if (const LINE* m = CellLine(c1))
            return IntersectLines(*l, *m, out) ? 0 : 1;
        if (const G_POINT* f = CellPointObject(c1)) {
            FootOnLine(out, *l, *f);
            return 0;
        }
        return 3;
    }
    if (const segment* s = CellSegment(c0))
        return FromSegmentAnd(*s, c1, out);
    if (const CIRCLE* k = CellCircle(c0))
        return FromCircleAnd(*k, c1, out);
    if (const ARC* a = CellArc(c0))
        return FromArcAnd(*a, c1, out);
    if (const ray* r = CellRay(c0))
        return FromRayAnd(*r, c1, out);
    return 3;
}

// A point with two more cells: offsets, a polar point, a point towards another, the
// circumcentre; a shape the forms do not take leaves the point unchanged.
Outcome FromPointAnd(const G_POINT& p, const list_item& c1, const list_item& c2, G_POINT& out) {
    const double* n2 = CellNumber(c2);
    if (const double* dx = CellNumber(c1)) {
        if (n2 != nullptr)
            OffsetPoint(out, p, *dx, *n2);
        return 0;
    }
    if (const angle* a = CellAngle(c1)) {
        if (n2 != nullptr)
            PolarPoint(out, p, a->value, *n2);
        return 0;
    }
    const G_POINT* q = CellPointObject(c1);
    if (q == nullptr)
        return 0;
    if (const G_POINT* r = CellPointObject(c2)) {
        Circumcentre(out, p, *q, *r);
        return 0;
    }
    if (n2 == nullptr)
        return 0;
    if (*n2 < 1.0) {
        InterpolatePoint(out, p, *q, *n2);
        return 0;
    }
    double direction = 0.0;
    if (!DirectionAngle(p, *q, direction))
        return 1;
    PolarPoint(out, p, direction, *n2);
    return 0;
}

Outcome FromThreeCells(const list_item& c0, const list_item& c1, const list_item& c2,
                       G_POINT& out) {
    if (const G_POINT* p = CellPointObject(c0))
        return FromPointAnd(*p, c1, c2, out);
    const G_POINT* p1 = CellPointObject(c1);
    const G_POINT* r = CellPointObject(c2);
    Candidates c{};
    if (const LINE* l = CellLine(c0)) {
        const double* d = CellNumber(c2);
        if (p1 == nullptr || d == nullptr)
            return 3;
        PolarPoint(out, *p1, LineAngle(*l), *d);
        return 0;
    }
    if (const segment* s = CellSegment(c0)) {
        const CIRCLE* k = CellCircle(c1);
        if (k == nullptr || r == nullptr)
            return 3;
        c.n = IntersectSegmentCircle(s->from, s->to, *k, c.p);
        return NearestOf(c, *r, out);
    }
    if (const ARC* a = CellArc(c0)) {
        if (!ArcCrossings(*a, c1, c))
            return 3;
        if (r != nullptr)
            return NearestOf(c, *r, out);
        const CIRCLE* k = CellCircle(c1);
        const ARC* b = CellArc(c1);
        if (!IsKeywordCell(c2) || (k == nullptr && b == nullptr))
            return 3;
        const G_POINT& centre = k != nullptr ? k->center : b->cir.center;
        return ChooseByCell(c, c2, {&a->cir.center, &centre}, a->cir.center, out);
    }
    if (const CIRCLE* k = CellCircle(c0)) {
        if (p1 != nullptr) {
            c.n = TangentPoints(*k, *p1, c.p);
            return ChooseByCell(c, c2, {p1, &k->center}, k->center, out);
        }
        if (const CIRCLE* o = CellCircle(c1)) {
            c.n = IntersectCircles(*k, *o, c.p);
            return ChooseByCell(c, c2, {&k->center, &o->center}, k->center, out);
        }
        if (const LINE* l = CellLine(c1)) {
            c.n = IntersectLineCircle(*k, *l, c.p);
            return ChooseByCell(c, c2, {nullptr, nullptr}, k->center, out);
        }
        return 3;
    }
    if (const ray* ry = CellRay(c0)) {
        if (r == nullptr || !RayCrossings(*ry, c1, c))
            return 3;
        return NearestOf(c, *r, out);
    }
    return 3;
}

// The point nearest to a point on the edges of a polygon from vertex i to vertex j (cells
// polygon, point, i, j; the numbers truncated toward zero). Vertex numbers that name no run of
// edges, 0 <= i < j < count, are refused.
Outcome NearestOnEdges(const POLY& poly, const list_item* c, G_POINT& out) {
    const G_POINT* p = CellPointObject(c[1]);
    const double* i = CellNumber(c[2]);
    const double* j = CellNumber(c[3]);
    if (p == nullptr || i == nullptr || j == nullptr)
        return 3;
    double first = std::trunc(*i);
    double last = std::trunc(*j);
    if (!(first >= 0 && first < last && last < poly.count))
        return 3;
    NearestOnPolyEdges(out, poly, *p, static_cast<short>(first), static_cast<short>(last));
    return 0;
}

Outcome FromFourCells(const list_item* c, G_POINT& out) {
    const double* d = CellNumber(c[3]);
    if (const LINE* l0 = CellLine(c[0])) {
        const LINE* l1 = CellLine(c[1]);
        const LINE* l2 = CellLine(c[2]);
        if (l1 != nullptr && l2 != nullptr && d != nullptr) {
            LineOffsetPoint(out, *l0, *l1, *l2, *d);
            return 0;
        }
        const G_POINT* p = CellPointObject(c[1]);
        const G_POINT* r = CellPointObject(c[2]);
        if (p == nullptr || r == nullptr || d == nullptr)
            return 3;
        Candidates both{2, {}};
        PointAlongLine(both.p[0], *l0, *p, *d);
        PointAlongLine(both.p[1], *l0, *p, -*d);
        bool second = PointDistance(*r, both.p[1]) <= PointDistance(*r, both.p[0]);
        out = both.p[second ? 1 : 0];
        return 0;
    }
    if (const POLY* poly = CellPoly(c[0]))
        return NearestOnEdges(*poly, c, out);
    const G_POINT* p = CellPointObject(c[0]);
    const G_POINT* q = CellPointObject(c[1]);
    const double* n = CellNumber(c[2]);
    if (p == nullptr || q == nullptr || n == nullptr || !IsKeywordCell(c[3]))
        return 3;
    double direction = 0.0;
    if (!DirectionAngle(*p, *q, direction))
        return 1;
    PolarPoint(out, *p, direction, *n);
    return 0;
}

Outcome PointFromCells(const list_item* c, int count, G_POINT& out) {
    switch (count) {
    case 1:
        return FromOneCell(c[0], out);
    case 2:
        return FromTwoCells(c[0], c[1], out);
    case 3:
        return FromThreeCells(c[0], c[1], c[2], out);
    case 4:
        return FromFourCells(c, out);
    default:
        return 3;
    }
}

// A point cell of a result list: a point object or an owned point.
const G_POINT* ResultPoint(const list_item& cell) {
    return CellPoint(cell);
}

} // namespace

g_point::g_point(const geolist& l) : geobject(GEO_POINT), rec{0.0, 0.0} {
    operator=(l);
}

bool g_point::operator=(const geolist& l) {
    GeoError() = 0;
    const geolist_pr* body = l.body;
    G_POINT out = rec;
    char code = PointFromCells(body == nullptr ? nullptr : body->items,
                               body == nullptr ? 0 : body->count, out);
    GeoError() = code;
    if (code == 0)
        rec = out;
    return code == 0;
}

// Two points: the nearer to this point (the second on a tie). Otherwise the nearest point cell,
// the first of equal ones, none 1000000 or more away.
bool g_point::operator=(geolist_ref& r) {
    const geolist_pr* body = r.body;
    int count = body == nullptr ? 0 : body->count;
    if (count == 2) {
        const G_POINT* a = ResultPoint(body->items[0]);
        const G_POINT* b = ResultPoint(body->items[1]);
        if (a != nullptr && b != nullptr) {
            rec = PointDistance(rec, *b) <= PointDistance(rec, *a) ? *b : *a;
            return true;
        }
    }
    double best = 1000000.0;
    const G_POINT* found = nullptr;
    for (int i = 0; i < count; ++i) {
        const G_POINT* p = ResultPoint(body->items[i]);
        if (p == nullptr)
            continue;
        double d = PointDistance(rec, *p);
        if (count == 1 || d < best) {
            best = d;
            found = p;
        }
    }
    if (found == nullptr)
        return false;
    rec = *found;
    return true;
}
