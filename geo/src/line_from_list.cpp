// The line that a construction list defines.
#include "angle_kernel.h"
#include "cell_reading.h"
#include "distance_kernel.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "keywords.h"
#include "line_kernel.h"
#include "tangent_pairs.h"

#include <cmath>

namespace {

using namespace keyword;

// The GeoError code of a form: 0 when the line was set (or the form leaves it as it is).
using Outcome = char;

// Of two candidate lines the one nearer to r: the first only when the second is strictly
// farther.
const LINE& Nearer(const LINE cand[2], const G_POINT& r) {
    return PointLineDistance(cand[1], r) > PointLineDistance(cand[0], r) ? cand[0] : cand[1];
}

// The tangents of c parallel to the direction a, the one nearer to r.
LINE TangentInDirectionNear(const CIRCLE& c, double a, const G_POINT& r) {
    // Both parallel tangents are computed first; when r is equally far from them, Nearer settles
    // on the second.
    LINE cand[2];
    CircleTangentsInDirection(c, a, cand);
    return Nearer(cand, r);
}

// Turns the kernel's success flag into an outcome: points that define no line give 1.
Outcome ThroughPoints(const G_POINT& p, const G_POINT& q, LINE& out) {
    return LineThroughPoints(p, q, out) ? 0 : 1;
}

// The line of a tangent pair of touching points.
Outcome ThroughPair(const G_POINT* t, int first, LINE& out) {
    return ThroughPoints(t[first], t[first + 1], out);
}

// The tangent of c at a point on it.
Outcome TangentAt(const CIRCLE& c, const G_POINT& p, LINE& out) {
    // A point inside the circle has no tangent and gives 1. If p lies off the circle and two
    // tangents exist, the first is taken without further choice.
    LINE cand[2];
    if (CircleTangentsFromPoint(c, p, cand) == 0)
        return 1;
    out = cand[0];
    return 0;
}

// The touching point of the first index set (start, start + 2, ... below end) nearest p; the
// first of equal ones.
int NearestTouching(const G_POINT* t, int start, int end, const G_POINT& p) {
    int best = start;
    // Touching points alternate between the circles, so a step of 2 stays on one circle and the
    // parity of start decides which.
    for (int i = start + 2; i < end; i += 2)
        if (PointDistance(p, t[i]) < PointDistance(p, t[best]))
            best = i;
    return best;
}

// Step 2 and 3 of the choice by angles: between the pairs (first, first + 1) and
// (second, second + 1) by the direction from c1 to their points on the second circle.
int PairByAngle(const G_POINT* t, const G_POINT& c1, int first, int second, double a1) {
    double b1 = 0.0;
    double b2 = 0.0;
    DirectionAngle(c1, t[first + 1], b1);
    DirectionAngle(c1, t[second + 1], b2);
    // Strictly smaller, so equal differences keep the first pair.
    return std::fabs(b2 - a1) < std::fabs(b1 - a1) ? second : first;
}

// The tangent whose touching points lie nearest the directions a0 (seen from c0) and a1 (seen
// from c1). Without inner tangents (k = 4) the choice is between the two outer ones by a0.
Outcome ThroughChosenPoints(const CIRCLE& c0, const CIRCLE& c1, const G_POINT* t, double a0,
                            double a1, char k, LINE& out) {
    if (k == 1)
        return TangentAt(c0, t[0], out);
    // For circles touching outside, t[0] is the touching point itself and the outer pairs start at
    // index 1; for k = 4 and k = 8 they start at 0.
    int s = k == 5 ? 1 : 0;
    double al1 = 0.0;
    double al2 = 0.0;
    DirectionAngle(c0.center, t[s], al1);
    DirectionAngle(c0.center, t[s + 2], al2);
    bool second = std::fabs(al2 - a0) < std::fabs(al1 - a0);
    if (k != 8)
        return ThroughPair(t, second ? s + 2 : s, out);
    // With all four tangents present, a0 has picked an outer pair by its point on c0. That pair
    // then competes with one inner pair by a1: 0 against 4, or 2 against 6. The order in which
    // CommonTangents writes its pairs therefore matters here.
    int pair = second ? PairByAngle(t, c1.center, 2, 6, a1) : PairByAngle(t, c1.center, 0, 4, a1);
    return ThroughPair(t, pair, out);
}

// A common tangent of two circles chosen by the cells c2 and c3.
Outcome CommonTangent(const CIRCLE& c0, const CIRCLE& c1, const list_item& c2, const list_item& c3,
                      LINE& out) {
    G_POINT t[8];
    char k = CommonTangents(c0, c1, t);
    if (k == 0)
        return 1;
    int s = k == 5 ? 1 : 0;
    if (const G_POINT* p = CellPoint(c2)) {
        if (const G_POINT* q = CellPoint(c3)) {
            if (k == 1)
                return TangentAt(c0, t[0], out);
            // k doubles as the number of points in t, so it serves as the end of both searches.
            // With k = 5 the first circle's candidates are 1 and 3, the second's 2 and 4.
            return ThroughPoints(t[NearestTouching(t, s, k, *p)],
                                 t[NearestTouching(t, s + 1, k, *q)], out);
        }
        if (!IsKeywordCell(c3))
            return 3;
        if (c3.data.code == kInside) {
            // Circles that touch have a single tangent at the touching point, which answers for
            // the inside one. Overlapping circles (k = 4) have no inner tangent, hence the 1
            // below.
            if (k == 1 || k == 5)
                return TangentAt(c0, t[0], out);
            if (k != 8)
                return 1;
            // The inner pairs start at 4 and 6; p is compared with their points on c0, and a tie
            // takes 6.
            return ThroughPair(t, PointDistance(*p, t[6]) > PointDistance(*p, t[4]) ? 4 : 6, out);
        }
        // Any keyword other than inside asks for an outer tangent, and no outer pair is stored
        // when the circles touch from inside.
        if (k == 1)
            return 1;
        return ThroughPair(t, PointDistance(*p, t[s + 2]) > PointDistance(*p, t[s]) ? s : s + 2,
                           out);
    }
    if (IsKeywordCell(c2) && IsKeywordCell(c3)) {
        char k2 = c2.data.code;
        char k3 = c3.data.code;
        bool left = k2 == kLeft || k3 == kLeft;
        if (k2 == kOutside || k3 == kOutside) {
            // An outer tangent needs an explicit side. The inner case further down does not: there
            // a missing left counts as right.
            if (!left && k2 != kRight && k3 != kRight)
                return 3;
            if (k == 1)
                return 1;
            return ThroughPair(t, TangentPairBySide(t, s, c0.center, c1.center, left), out);
        }
        // Stricter than the form with a point: touching circles give 1 here instead of the tangent
        // at the touching point.
        if (k != 8)
            return 1;
        if (k2 != kInside && k3 != kInside)
            return 3;
        return ThroughPair(t, TangentPairBySide(t, 4, c0.center, c1.center, left), out);
    }
    const angle* a0 = CellAngle(c2);
    const angle* a1 = CellAngle(c3);
    if (a0 == nullptr || a1 == nullptr)
        return 3;
    return ThroughChosenPoints(c0, c1, t, a0->value, a1->value, k, out);
}

// The second cell is tried as an angle, a point, then a number used as an angle. Any other cell
// leaves out as it was and still reports 0.
Outcome FromPointAnd(const G_POINT& p, const list_item& c1, LINE& out) {
    if (const angle* a = CellAngle(c1)) {
        out = LineThroughPointAtAngle(p, a->value);
        return 0;
    }
    if (const G_POINT* q = CellPoint(c1))
        return ThroughPoints(p, *q, out);
    if (const double* a = CellNumber(c1))
        out = LineThroughPointAtAngle(p, *a);
    return 0;
}

Outcome FromTwoCells(const list_item& c0, const list_item& c1, LINE& out) {
    if (const G_POINT* p = CellPoint(c0))
        return FromPointAnd(*p, c1, out);
    const G_POINT* p1 = CellPoint(c1);
    if (const LINE* l = CellLine(c0)) {
        if (const double* d = CellNumber(c1))
            out = LineOffset(*l, *d);
        else if (p1 != nullptr)
            out = LineThroughPointParallel(*l, *p1);
        else if (const LINE* m = CellLine(c1))
            out = LinesBisector(*l, *m, false);
        return 0;
    }
    if (const segment* s = CellSegment(c0)) {
        if (p1 == nullptr)
            return 3;
        // out first holds the segment's own line, whose slope the next step reuses, so a segment
        // without a line must stop here.
        if (!LineThroughPoints(s->from, s->to, out))
            return 1;
        out = LineThroughPointParallel(out, *p1);
        return 0;
    }
    if (const CIRCLE* c = CellCircle(c0)) {
        if (p1 != nullptr)
            return TangentAt(*c, *p1, out);
        if (const LINE* m = CellLine(c1)) {
            LINE cand[2];
            // Of the two tangents parallel to m, takes the one whose touching point is nearer to
            // m. For radius 2 about the origin and the line y = 5 the distances are 3 and 7,
            // giving y = 2. The margin GeoSnap() keeps rounding from deciding when m passes
            // through the centre; the second tangent then wins.
            CircleTangentsInDirection(*c, std::atan(m->ltan), cand);
            G_POINT touch[2];
            FootOnLine(touch[0], cand[0], c->center);
            FootOnLine(touch[1], cand[1], c->center);
            bool first =
                PointLineDistance(*m, touch[1]) > PointLineDistance(*m, touch[0]) + GeoSnap();
            out = cand[first ? 0 : 1];
            return 0;
        }
        // Only the centres enter the bisector; the radii have no influence.
        if (const CIRCLE* d = CellCircle(c1))
            return PointsBisector(c->center, d->center, out) ? 0 : 1;
        return 3;
    }
    const ARC* a = CellArc(c0);
    const double* t = CellNumber(c1);
    if (a == nullptr || t == nullptr)
        return 3;
    // The number is a fraction of the arc's range: 0 points at its start, 0.5 at its middle. The
    // inner wrap is needed for an arc whose end angle is numerically below its start.
    double direction = WrapAngle(a->start + *t * WrapAngle(a->end - a->start));
    out = LineThroughPointAtAngle(a->cir.center, direction);
    return 0;
}

// Accepts a point followed by an angle or a distance, or a second line followed by a point or a
// keyword. After a point, a third cell of another type leaves out unchanged with outcome 0.
Outcome FromLineAnd(const LINE& l, const list_item& c1, const list_item& c2, LINE& out) {
    if (const G_POINT* p = CellPoint(c1)) {
        if (const angle* a = CellAngle(c2))
            out = LineThroughPointAtAngleTo(l, *p, a->value);
        else if (const double* d = CellNumber(c2))
            out = LineOffsetToward(l, *p, *d);
        return 0;
    }
    const LINE* m = CellLine(c1);
    if (m == nullptr)
        return 3;
    if (const G_POINT* p = CellPoint(c2)) {
        out = LinesBisectorNear(l, *m, *p);
        return 0;
    }
    if (!IsKeywordCell(c2))
        return 3;
    // Any nonzero code selects the other bisector, so BIG (1) and SMALL (0) name the two.
    out = LinesBisector(l, *m, c2.data.code != 0);
    return 0;
}

// The parallel to the segment at distance d on the side that the keyword names.
Outcome SegmentParallel(const segment& s, double d, char keyword, LINE& out) {
    double a = 0.0;
    // A segment whose ends give no direction has no parallel and is reported as 3.
    if (!DirectionAngle(s.from, s.to, a))
        return 3;
    G_POINT p;
    // Moves the start point a quarter turn off the segment's direction, then runs the line through
    // it at the unchanged angle. Only kRight adds the quarter turn; every other keyword subtracts
    // it.
    PolarPoint(p, s.from, WrapAngle(keyword == kRight ? a + kHalfPi : a - kHalfPi), d);
    out = LineThroughPointAtAngle(p, a);
    return 0;
}

// The bisector of the angle p0-p1-p2 through p1.
Outcome VertexBisector(const G_POINT& p0, const G_POINT& p1, const G_POINT& p2, LINE& out) {
    // Both start from out so that u has a defined value to hand back if the points fail to give a
    // line.
    LINE u{out};
    LINE v{out};
    if (!LineThroughPoints(p0, p1, u) || !LineThroughPoints(p1, p2, v)) {
        out = u;
        return 1;
    }
    G_POINT x;
    double direction = 0.0;
    // When the two sides yield no bisector, the line p0-p1 is the answer and counts as set, unlike
    // the four-cell form, which reports 1.
    out = LinesBisectorByPoints(u, p0, v, p2, x, direction) ? LineThroughPointAtAngle(x, direction)
                                                            : u;
    return 0;
}

Outcome FromCircleAnd(const CIRCLE& c, const list_item& c1, const list_item& c2, LINE& out) {
    if (const G_POINT* p = CellPoint(c1)) {
        if (const G_POINT* q = CellPoint(c2)) {
            LINE cand[2];
            int n = CircleTangentsFromPoint(c, *p, cand);
            if (n == 0)
                return 1;
            // q is first brought onto the circle, so the choice depends on the side of the circle
            // it faces and not on how far away it is. A single tangent skips Nearer, which reads
            // both candidates.
            G_POINT near;
            NearestOnCircle(near, c, *q);
            out = n == 1 ? cand[0] : Nearer(cand, near);
            return 0;
        }
        const angle* a = CellAngle(c2);
        if (a == nullptr)
            return 3;
        out = TangentInDirectionNear(c, a->value, *p);
        return 0;
    }
    const LINE* m = CellLine(c1);
    if (m == nullptr)
        return 3;
    if (const G_POINT* r = CellPoint(c2)) {
        out = TangentInDirectionNear(c, LineAngle(*m), *r);
        return 0;
    }
    const angle* a = CellAngle(c2);
    if (a == nullptr)
        return 3;
    // The angle names a side: r is the circle's point in that direction. For radius 2 about the
    // origin, a level line and a quarter turn, r = (0, 2), so y = 2 at distance 0 beats y = -2 at
    // distance 4.
    G_POINT r;
    PolarPoint(r, c.center, a->value, c.radius);
    out = TangentInDirectionNear(c, LineAngle(*m), r);
    return 0;
}

// A line or a segment in the first cell settles the form at once, and a mismatch in the later
// cells is then final. Three points are tried before a circle.
Outcome FromThreeCells(const list_item* c, LINE& out) {
    if (const LINE* l = CellLine(c[0]))
        return FromLineAnd(*l, c[1], c[2], out);
    if (const segment* s = CellSegment(c[0])) {
        const double* d = CellNumber(c[1]);
        if (d == nullptr || !IsKeywordCell(c[2]))
            return 3;
        return SegmentParallel(*s, *d, c[2].data.code, out);
    }
    const G_POINT* p0 = CellPoint(c[0]);
    const G_POINT* p1 = CellPoint(c[1]);
    const G_POINT* p2 = CellPoint(c[2]);
    if (p0 != nullptr && p1 != nullptr && p2 != nullptr)
        return VertexBisector(*p0, *p1, *p2, out);
    if (const CIRCLE* k = CellCircle(c[0]))
        return FromCircleAnd(*k, c[1], c[2], out);
    return 3;
}

// Takes two lines, each with a point that picks its side of the crossing, or two circles with two
// selecting cells.
Outcome FromFourCells(const list_item* c, LINE& out) {
    const LINE* l0 = CellLine(c[0]);
    const LINE* l1 = CellLine(c[1]);
    const G_POINT* p2 = CellPoint(c[2]);
    const G_POINT* p3 = CellPoint(c[3]);
    if (l0 != nullptr && l1 != nullptr && p2 != nullptr && p3 != nullptr) {
        G_POINT x;
        double direction = 0.0;
        if (!LinesBisectorByPoints(*l0, *p2, *l1, *p3, x, direction))
            return 1;
        out = LineThroughPointAtAngle(x, direction);
        return 0;
    }
    const CIRCLE* k0 = CellCircle(c[0]);
    const CIRCLE* k1 = CellCircle(c[1]);
    if (k0 == nullptr || k1 == nullptr)
        return 3;
    return CommonTangent(*k0, *k1, c[2], c[3], out);
}

Outcome LineFromCells(const list_item* c, int count, LINE& out) {
    switch (count) {
    case 2:
        return FromTwoCells(c[0], c[1], out);
    case 3:
        return FromThreeCells(c, out);
    case 4:
        return FromFourCells(c, out);
    // Reached for an empty list too, where c is null, so this branch must not read the cells.
    default:
        return 3;
    }
}

} // namespace

// A constructor returns nothing, so callers learn of failure from GeoError(). A list that sets no
// line leaves y = x, from the zero intercept here and the slope set in the assignment.
line::line(const geolist& list) : geobject(GEO_LINE), rec{0.0, 0.0} {
    operator=(list);
}

// Dispatches on the stored type. Null and unsupported types return 0 without touching GeoError(),
// while a list resets it and stores its own outcome.
char line::operator=(geobject* o) {
    if (o == nullptr)
        return 0;
    switch (o->type) {
    case GEO_LINE:
        rec = static_cast<line*>(o)->rec;
        return 1;
    case GEO_LIST:
        return operator=(*static_cast<const geolist*>(o));
    case GEO_ITEM:
        return operator=(*static_cast<geoitem*>(o));
    default:
        return 0;
    }
}

// A single object cell is assigned as an object; a line that cannot take it reports 1.
char line::operator=(const geolist& list) {
    // Must be cleared first: the single-cell branch reads it back to see whether a nested
    // assignment has already reported an error.
    GeoError() = 0;
    rec.ltan = 1.0;
    const geolist_pr* body = list.body;
    int count = body == nullptr ? 0 : body->count;
    if (count == 1) {
        const list_item& cell = body->items[0];
        // The type test comes first because a cell below GEO_ANGLE holds no object to assign. A
        // nested list that failed with 3 keeps that code, since 1 is stored only where no error is
        // set.
        if ((cell.type < GEO_ANGLE || operator=(cell.data.obj) == 0) && GeoError() == 0)
            GeoError() = 1;
        return GeoError() == 0;
    }
    // rec itself is the output, so a form that fails midway can leave it changed; the return value
    // tells whether it is usable.
    GeoError() = LineFromCells(count == 0 ? nullptr : body->items, count, rec);
    return GeoError() == 0;
}
