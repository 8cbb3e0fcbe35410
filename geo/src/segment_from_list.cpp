// The segment that a construction list defines.
#include "angle_kernel.h"
#include "cell_reading.h"
#include "distance_kernel.h"
#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "keywords.h"
#include "polygon_kernel.h"
#include "tangent_pairs.h"

#include <cmath>

namespace {

using namespace keyword;

// The GeoError code of a form; the ends hold whatever the form wrote, also when it failed.
using Outcome = char;

struct Ends {
    G_POINT& from;
    G_POINT& to;
};

Outcome SetEnds(Ends e, const G_POINT& a, const G_POINT& b) {
    e.from = a;
    e.to = b;
    return 0;
}

// Copies the segment s and moves both ends by d in the direction of s turned by the given turn
// (+-pi/2); a segment without a direction cannot be moved: 2.
Outcome CopyMovedAcross(Ends e, const segment& s, double turn, double d) {
    SetEnds(e, s.from, s.to);
    double a = 0.0;
    if (!DirectionAngle(s.from, s.to, a))
        return 2;
    double across = WrapAngle(a + turn);
    PolarPoint(e.from, e.from, across, d);
    PolarPoint(e.to, e.to, across, d);
    return 0;
}

// Of the pairs (t[i], t[i + 1]) and (t[j], t[j + 1]), the one whose midpoint is nearer p: the
// first only when the second's midpoint is strictly farther.
Outcome PairNearMidpoint(Ends e, const G_POINT* t, int i, int j, const G_POINT& p) {
    G_POINT mi;
    G_POINT mj;
    InterpolatePoint(mi, t[i], t[i + 1], 0.5);
    InterpolatePoint(mj, t[j], t[j + 1], 0.5);
    int k = PointDistance(p, mj) > PointDistance(p, mi) ? i : j;
    return SetEnds(e, t[k], t[k + 1]);
}

Outcome FromSegmentAnd(Ends e, const segment& s, const list_item& c1, const list_item* c2) {
    const double* d = CellNumber(c1);
    if (c2 == nullptr) {
        if (const G_POINT* p = CellPointObject(c1)) {
            SetEnds(e, s.from, s.to);
            double a = 0.0;
            if (!DirectionAngle(s.from, s.to, a))
                return 2;
            double length = PointDistance(s.from, s.to);
            e.from = *p;
            PolarPoint(e.to, *p, a, length);
            return 0;
        }
        if (d != nullptr)
            return CopyMovedAcross(e, s, -kHalfPi, *d);
    } else if (const G_POINT* p = CellPointObject(c1)) {
        if (const double* d2 = CellNumber(*c2)) {
            double turn = IsLeftOf(*p, s.from, s.to) ? kHalfPi : -kHalfPi;
            return CopyMovedAcross(e, s, turn, *d2);
        }
    } else if (d != nullptr && IsKeywordCell(*c2)) {
        return CopyMovedAcross(e, s, c2->data.code == kRight ? kHalfPi : -kHalfPi, *d);
    }
    SetEnds(e, s.from, s.to);
    return 3;
}

// The edge from vertex i to vertex i + 1 of a polygon: the edge nearest a point, or the one a
// number names (truncated toward zero). An edge that the polygon does not have is refused.
Outcome PolygonEdge(Ends e, const POLY& poly, const list_item& c1) {
    double i = 0.0;
    if (const G_POINT* p = CellPointObject(c1))
        i = NearestEdgeIndex(poly, *p);
    else if (const double* n = CellNumber(c1))
        i = std::trunc(*n);
    else
        return 3;
    if (!(i >= 0 && i + 1 < poly.count))
        return 3;
    int k = static_cast<int>(i);
    return SetEnds(e, poly.vertices[k], poly.vertices[k + 1]);
}

Outcome FromTwoCells(Ends e, const list_item& c0, const list_item& c1) {
    const G_POINT* p = CellPointObject(c0);
    const G_POINT* q = CellPointObject(c1);
    if (p != nullptr && q != nullptr) {
        SetEnds(e, *p, *q);
        return PointsCoincide(*p, *q) ? 1 : 0;
    }
    if (const segment* s = CellSegment(c0))
        return FromSegmentAnd(e, *s, c1, nullptr);
    if (const POLY* poly = CellPoly(c0))
        return PolygonEdge(e, *poly, c1);
    return 3;
}

// A tangent from p to the circle, ending where it touches it.
Outcome TangentFromPoint(Ends e, const CIRCLE& c, const G_POINT& p, const list_item& c2) {
    G_POINT t[2];
    const G_POINT* x = CellPointObject(c2);
    if (x == nullptr && !IsKeywordCell(c2))
        return 3;
    if (TangentPoints(c, p, t) != 2)
        return 1;
    if (x != nullptr)
        return SetEnds(e, p,
                       PointDistance(*x, t[1]) > PointDistance(*x, t[0]) + GeoSnap() ? t[0] : t[1]);
    bool left = IsLeftOf(t[0], p, c.center);
    char keyword = c2.data.code;
    bool second = (keyword == kLeft && !left) || (keyword == kRight && left);
    return SetEnds(e, p, t[second ? 1 : 0]);
}

Outcome FromThreeCells(Ends e, const list_item* c) {
    if (const CIRCLE* k = CellCircle(c[0])) {
        if (const G_POINT* p = CellPointObject(c[1]))
            return TangentFromPoint(e, *k, *p, c[2]);
        const CIRCLE* k1 = CellCircle(c[1]);
        const G_POINT* p = CellPointObject(c[2]);
        if (k1 == nullptr || p == nullptr)
            return 3;
        G_POINT t[8];
        char config = CommonTangents(*k, *k1, t);
        if (config == 0 || config == 1)
            return 1;
        int s = config == 5 ? 1 : 0;
        return PairNearMidpoint(e, t, s, s + 2, *p);
    }
    if (const segment* s = CellSegment(c[0]))
        return FromSegmentAnd(e, *s, c[1], &c[2]);
    const G_POINT* p = CellPointObject(c[1]);
    const double* d = CellNumber(c[2]);
    if (const LINE* l = CellLine(c[0])) {
        if (p == nullptr || d == nullptr)
            return 3;
        double b = LineAngle(*l);
        PolarPoint(e.from, *p, b, *d / 2);
        PolarPoint(e.to, *p, b, -*d / 2);
        return 0;
    }
    const G_POINT* start = CellPointObject(c[0]);
    const angle* a = CellAngle(c[1]);
    if (start == nullptr || a == nullptr || d == nullptr)
        return 3;
    if (!(std::fabs(*d) > GeoSnap()))
        return 2;
    e.from = *start;
    PolarPoint(e.to, *start, a->value, *d);
    return 0;
}

// A common tangent of two circles between its touching points, chosen by the last two cells.
Outcome FromFourCells(Ends e, const list_item* c) {
    const CIRCLE* k0 = CellCircle(c[0]);
    const CIRCLE* k1 = CellCircle(c[1]);
    if (k0 == nullptr || k1 == nullptr)
        return 3;
    G_POINT t[8];
    char config = CommonTangents(*k0, *k1, t);
    if (config == 0 || config == 1)
        return 1;
    int s = config == 5 ? 1 : 0;
    if (const G_POINT* p = CellPointObject(c[2])) {
        if (!IsKeywordCell(c[3]))
            return 0;
        if (c[3].data.code == kOutside)
            return PairNearMidpoint(e, t, s, s + 2, *p);
        if (config != 8)
            return 1;
        return PairNearMidpoint(e, t, 4, 6, *p);
    }
    if (!IsKeywordCell(c[2]) || !IsKeywordCell(c[3]))
        return 0;
    char k2 = c[2].data.code;
    char k3 = c[3].data.code;
    bool left = k2 == kLeft || k3 == kLeft;
    int first = s;
    if (k2 != kOutside && k3 != kOutside) {
        if (config != 8)
            return 1;
        first = 4;
    }
    int i = TangentPairBySide(t, first, k0->center, k1->center, left);
    return SetEnds(e, t[i], t[i + 1]);
}

Outcome SegmentFromCells(Ends e, const list_item* c, int count) {
    switch (count) {
    case 2:
        return FromTwoCells(e, c[0], c[1]);
    case 3:
        return FromThreeCells(e, c);
    case 4:
        return FromFourCells(e, c);
    default:
        return 3;
    }
}

} // namespace

segment::segment(geolist& list)
    : geobject(GEO_SEGMENT), from{0.0, 0.0}, to{0.0, 0.0}, vertical(0), horizontal(0) {
    operator=(list);
}

// The flags follow whatever the ends hold at the end, also after a failure.
char segment::operator=(geolist& list) {
    GeoError() = 0;
    const geolist_pr* body = list.body;
    int count = body == nullptr ? 0 : body->count;
    GeoError() = SegmentFromCells(Ends{from, to}, count == 0 ? nullptr : body->items, count);
    updateOrtogonality();
    return GeoError() == 0;
}
