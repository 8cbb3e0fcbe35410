// The arc that a construction list defines: the list's shape (its count and the kinds of its
// cells, in the list's canonical order) picks one construction.
#include "angle_kernel.h"
#include "cell_reading.h"
#include "circles_from_lines.h"
#include "circles_from_points.h"
#include "circles_tangent.h"
#include "circles_through_points.h"
#include "distance_kernel.h"
#include "geo/tolerance.h"
#include "intersection_kernel.h"
#include "keywords.h"
#include "list_form.h"

#include <cmath>

namespace {

using namespace keyword;

// The GeoError code of a form; the arc is set only when it is 0.
using Outcome = char;

// Offset of the hint that puts the centre of an arc through two points on one side.
constexpr double kSideHint = 100.0;

// The direction from c to p; 0 when the points coincide.
double Toward(const G_POINT& c, const G_POINT& p) {
    double t = 0.0;
    DirectionAngle(c, p, t);
    return t;
}

// The arc of c from the direction towards a to the direction towards b.
Outcome FromTo(ARC& out, const CIRCLE& c, const G_POINT& a, const G_POINT& b) {
    // Arcs run counter-clockwise from start to end, so swapping a and b picks the other part of
    // the circle; the callers below choose the order by their side tests.
    out = ARC{c, Toward(c.center, a), Toward(c.center, b)};
    return 0;
}

// Where the circle t touches the circle c; false when they do not meet.
bool TouchingPoint(const CIRCLE& t, const CIRCLE& c, G_POINT& out) {
    G_POINT x[2];
    short n = IntersectCircles(t, c, x);
    if (n <= 0)
        return false;
    // With one meeting point n - 1 is 0 and the midpoint is that point itself. When rounding turns
    // a touch into two near crossings, the point halfway between them stands for the touch.
    InterpolatePoint(out, x[0], x[n - 1], 0.5);
    return true;
}

// Reads the cells by position without a bound check, so a caller must know the count first. P, L,
// C, A and N answer null for a cell of another kind, which is how the forms below are told apart.
struct Cells {
    const list_item* c;
    const G_POINT* P(int i) const { return CellPointObject(c[i]); }
    const LINE* L(int i) const { return CellLine(c[i]); }
    const CIRCLE* C(int i) const { return CellCircle(c[i]); }
    const angle* A(int i) const { return CellAngle(c[i]); }
    const double* N(int i) const { return CellNumber(c[i]); }
    bool K(int i) const { return IsKeywordCell(c[i]); }
};

Outcome FromTwoCells(ARC& out, const Cells& c) {
    const CIRCLE* c1 = c.C(0);
    const CIRCLE* c2 = c.C(1);
    if (c1 != nullptr && c2 != nullptr) {
        G_POINT x[2];
        if (IntersectCircles(*c1, *c2, x) != 2)
            return 1;
        // The arc starts at the crossing right of the line from c1 to c2 and ends at the left one,
        // so it is the part of c1 inside c2. With radii 5 and centres (0, 0) and (6, 0) it runs
        // from (3, -4) through (5, 0) to (3, 4).
        int left = IsLeftOf(x[0], c1->center, c2->center) ? 0 : 1;
        return FromTo(out, *c1, x[1 - left], x[left]);
    }
    const ARC* a = CellArc(c.c[0]);
    const double* r = c.N(1);
    if (a == nullptr || r == nullptr)
        return 3;
    out = *a;
    // Centre and angles stay; the radius is the distance between the two numbers: 5 with 2 gives
    // 3, and 5 with 7 gives 2.
    out.cir.radius = std::fabs(a->cir.radius - *r);
    return 0;
}

// c is the centre, p gives the radius and the start, and q gives only the end direction, so q need
// not lie on the circle. A p or q that coincides with c has no direction and fails.
Outcome FromThreePoints(ARC& out, const G_POINT& c, const G_POINT& p, const G_POINT& q) {
    double s = 0.0;
    double e = 0.0;
    if (!DirectionAngle(c, p, s) || !DirectionAngle(c, q, e))
        return 1;
    out = ARC{CIRCLE{c, PointDistance(c, p)}, s, e};
    return 0;
}

Outcome FromTwoPointsAnd(ARC& out, const G_POINT& p, const G_POINT& q, const list_item& cell) {
    if (const G_POINT* r = CellPointObject(cell))
        return FromThreePoints(out, p, q, *r);
    const angle* a = CellAngle(cell);
    if (a == nullptr)
        return 3;
    CIRCLE k;
    if (!CircleChordAngle(k, p, q, a->value))
        return 1;
    return a->value > 0 ? FromTo(out, k, p, q) : FromTo(out, k, q, p);
}

Outcome FromCircleAnd(ARC& out, const CIRCLE& k, const Cells& c) {
    const angle* a1 = c.A(1);
    const angle* a2 = c.A(2);
    if (a1 != nullptr && a2 != nullptr) {
        out = ARC{k, a1->value, a2->value};
        return 0;
    }
    const G_POINT* p = c.P(1);
    if (p == nullptr) {
        const LINE* l = c.L(1);
        p = c.P(2);
        if (l == nullptr || p == nullptr)
            return 3;
        CIRCLE t;
        G_POINT t1;
        G_POINT t2;
        if (!CircleCircleLinePoint(t, k, *l, *p, *p, 0) || !TouchingPoint(t, k, t1))
            return 1;
        FootOnLine(t2, *l, t.center);
        // The side test keeps the line contact on the shorter way round from t1 when t lies
        // outside k. For k at (0, 0) with radius 3, t at (0, 5) with radius 2 and the line x = 2,
        // t1 is (0, 3) and t2 is (2, 5); the centre is on the left, and the arc leaves t1
        // counter-clockwise towards t2.
        return IsLeftOf(t.center, k.center, t2) ? FromTo(out, t, t1, *p) : FromTo(out, t, *p, t1);
    }
    G_POINT near;
    NearestOnCircle(near, k, *p);
    if (a2 != nullptr) {
        double s = Toward(k.center, near);
        out = ARC{k, s, WrapAngle(s + a2->value)};
        return 0;
    }
    const G_POINT* q = c.P(2);
    if (q == nullptr)
        return 3;
    G_POINT near_q;
    NearestOnCircle(near_q, k, *q);
    return FromTo(out, k, near, near_q);
}

Outcome FromTwoLinesPoint(ARC& out, const LINE& l1, const LINE& l2, const G_POINT& p) {
    CIRCLE t;
    if (!CircleTwoLinesPoint(t, l1, l2, p, p))
        return 1;
    G_POINT touch;
    FootOnLine(touch, l2, t.center);
    G_POINT x;
    if (IntersectLines(l1, l2, x) && IsLeftOf(p, t.center, x))
        return FromTo(out, t, touch, p);
    return FromTo(out, t, p, touch);
}

Outcome FromThreeCells(ARC& out, const Cells& c) {
    const G_POINT* p = c.P(0);
    const G_POINT* q = c.P(1);
    if (p != nullptr && q != nullptr)
        return FromTwoPointsAnd(out, *p, *q, c.c[2]);
    if (const CIRCLE* k = c.C(0))
        return FromCircleAnd(out, *k, c);
    const LINE* l1 = c.L(0);
    const LINE* l2 = c.L(1);
    if (l1 != nullptr && l2 != nullptr && c.P(2) != nullptr)
        return FromTwoLinesPoint(out, *l1, *l2, *c.P(2));
    return 3;
}

Outcome TwoPointsSized(ARC& out, const G_POINT& p, const G_POINT& q, double x, char k) {
    CIRCLE t;
    if (k == kRadius) {
        G_POINT hint;
        // The hint lies up and to the right of p whatever the direction of the chord. For p (0, 0)
        // and q (10, 0) it puts the centre above, and the arc from p to q takes the short way
        // below the chord.
        OffsetPoint(hint, p, kSideHint, kSideHint);
        if (!CircleTwoPointsRadius(t, p, q, hint, x))
            return 1;
        return FromTo(out, t, p, q);
    }
    if (k != kChord)
        return 1;
    CircleCentrePoint(t, p, q);
    if (!(t.radius > GeoSnap()))
        return 1;
    double s = Toward(p, q);
    out = ARC{t, s, s + 1 - 0.5 * x * x / (t.radius * t.radius)};
    return 0;
}

// Radius r, tangent to c and to l on the side k names.
Outcome CircleLineSized(ARC& out, const CIRCLE& c, const LINE& l, double r, char k) {
    CIRCLE t;
    G_POINT t1;
    G_POINT t2;
    if (CircleCircleLineRadius(t, c, l, nullptr, r, 0, k) <= 0 || !TouchingPoint(t, c, t1))
        return 1;
    FootOnLine(t2, l, t.center);
    return k == kRight ? FromTo(out, t, t2, t1) : FromTo(out, t, t1, t2);
}

// Radius r, tangent to both circles on the side k names.
Outcome TwoCirclesSized(ARC& out, const CIRCLE& c1, const CIRCLE& c2, double r, char k) {
    CIRCLE t;
    G_POINT t1;
    G_POINT t2;
    if (CircleTwoCirclesRadius(t, c1, c2, nullptr, r, 0, k) <= 0 || !TouchingPoint(t, c1, t1) ||
        !TouchingPoint(t, c2, t2))
        return 1;
    // LEFT is the keyword tested here, so any other one takes the order of RIGHT; in
    // CircleLineSized any other one takes the order of LEFT.
    return k == kLeft ? FromTo(out, t, t1, t2) : FromTo(out, t, t2, t1);
}

// Radius r, tangent to both lines in the sector that holds p.
Outcome TwoLinesSized(ARC& out, const LINE& l1, const LINE& l2, const G_POINT& p, double r) {
    CIRCLE t;
    G_POINT x;
    if (!CircleTwoLinesRadius(t, l1, l2, p, r) || !IntersectLines(l1, l2, x))
        return 1;
    G_POINT t1;
    G_POINT t2;
    FootOnLine(t1, l1, t.center);
    FootOnLine(t2, l2, t.center);
    // The arc starts at the contact right of the line from the centre to the corner x, so it faces
    // the corner. With the two axes as lines, r 1 and the centre at (1, 1), it is the quarter turn
    // from (0, 1) to (1, 0).
    return IsLeftOf(t1, t.center, x) ? FromTo(out, t, t2, t1) : FromTo(out, t, t1, t2);
}

Outcome FromFourCells(ARC& out, const Cells& c) {
    const double* n2 = c.N(2);
    const double* n3 = c.N(3);
    if (c.P(0) != nullptr && c.A(1) != nullptr && c.A(2) != nullptr && n3 != nullptr) {
        out = ARC{CIRCLE{*c.P(0), *n3}, c.A(1)->value, c.A(2)->value};
        return 0;
    }
    if (n2 != nullptr && c.K(3)) {
        char k = c.c[3].data.code;
        if (c.P(0) != nullptr && c.P(1) != nullptr)
            return TwoPointsSized(out, *c.P(0), *c.P(1), *n2, k);
        if (c.C(0) != nullptr && c.L(1) != nullptr)
            return CircleLineSized(out, *c.C(0), *c.L(1), *n2, k);
        if (c.C(0) != nullptr && c.C(1) != nullptr)
            return TwoCirclesSized(out, *c.C(0), *c.C(1), *n2, k);
    }
    if (c.L(0) != nullptr && c.L(1) != nullptr && c.P(2) != nullptr && n3 != nullptr)
        return TwoLinesSized(out, *c.L(0), *c.L(1), *c.P(2), *n3);
    return 3;
}

// The count picks the group of forms. The answer 3 means that no form fits the cells; a form that
// fits but has no solution gives 1.
Outcome ArcFromCells(ARC& out, const list_item* items, int count) {
    Cells c{items};
    switch (count) {
    case 2:
        return FromTwoCells(out, c);
    case 3:
        return FromThreeCells(out, c);
    case 4:
        return FromFourCells(out, c);
    default:
        return 3;
    }
}

} // namespace

// Delegating first gives the arc its default value, which is what remains when the list fails.
arc::arc(geolist& list) : arc() {
    operator=(list);
}

// A form that fails leaves the arc as it was.
char arc::operator=(geolist& list) {
    return AssignFromList(rec, list, ArcFromCells);
}
