// The ray that a construction list defines.
#include "angle_kernel.h"
#include "cell_reading.h"
#include "geo_constants.h"
#include "line_kernel.h"
#include "list_form.h"
#include "turn_angles.h"

namespace {

// The GeoError code of a form; the ray is set only when it is 0.
using Outcome = char;

struct Placed {
    G_POINT origin;
    double direction;
};

Outcome FromPoint(Placed& out, const G_POINT& p, const list_item& c) {
    out.origin = p;
    if (const angle* a = CellAngle(c)) {
        out.direction = a->value;
        return 0;
    }
    if (const double* d = CellNumber(c)) {
        out.direction = WrapAngle(*d * kDegree);
        return 0;
    }
    return 3;
}

Outcome FromRay(Placed& out, const ray& r, const list_item& c) {
    out.direction = r.direction;
    if (const G_POINT* p = CellPointObject(c)) {
        out.origin = *p;
        return 0;
    }
    if (const double* d = CellNumber(c)) {
        PolarPoint(out.origin, r.origin, WrapAngle(r.direction - kHalfPi), *d);
        return 0;
    }
    return 3;
}

Outcome FromTwoCells(Placed& out, const list_item& c0, const list_item& c1) {
    if (const G_POINT* p = CellPointObject(c0))
        return FromPoint(out, *p, c1);
    if (const ray* r = CellRay(c0))
        return FromRay(out, *r, c1);
    const ARC* a = CellArc(c0);
    const double* t = CellNumber(c1);
    if (a == nullptr || t == nullptr)
        return 3;
    out.origin = a->cir.center;
    out.direction = AngleAtFraction(a->start, a->end, *t);
    return 0;
}

// The bisector of the angle of l1 and l2 that holds a (on l1's side) and b (on l2's side).
Outcome Bisector(Placed& out, const LINE& l1, const G_POINT& a, const LINE& l2, const G_POINT& b) {
    return LinesBisectorByPoints(l1, a, l2, b, out.origin, out.direction) ? 0 : 1;
}

// The bisector of the corner p1 of the path p0, p1, p2.
Outcome FromThreeCells(Placed& out, const list_item* c) {
    const G_POINT* p0 = CellPointObject(c[0]);
    const G_POINT* p1 = CellPointObject(c[1]);
    const G_POINT* p2 = CellPointObject(c[2]);
    if (p0 == nullptr || p1 == nullptr || p2 == nullptr)
        return 3;
    LINE l1;
    LINE l2;
    if (!LineThroughPoints(*p0, *p1, l1) || !LineThroughPoints(*p1, *p2, l2))
        return 1;
    return Bisector(out, l1, *p0, l2, *p2);
}

Outcome FromFourCells(Placed& out, const list_item* c) {
    const LINE* l1 = CellLine(c[0]);
    const LINE* l2 = CellLine(c[1]);
    const G_POINT* a = CellPointObject(c[2]);
    const G_POINT* b = CellPointObject(c[3]);
    if (l1 == nullptr || l2 == nullptr || a == nullptr || b == nullptr)
        return 3;
    return Bisector(out, *l1, *a, *l2, *b);
}

Outcome RayFromCells(Placed& out, const list_item* c, int count) {
    switch (count) {
    case 2:
        return FromTwoCells(out, c[0], c[1]);
    case 3:
        return FromThreeCells(out, c);
    case 4:
        return FromFourCells(out, c);
    default:
        return 3;
    }
}

} // namespace

ray::ray(geolist& list) : ray() {
    operator=(list);
}

// A form that fails leaves the ray as it was.
char ray::operator=(geolist& list) {
    Placed placed{origin, direction};
    bool ok = AssignFromList(placed, list, RayFromCells);
    origin = placed.origin;
    direction = placed.direction;
    return ok;
}
