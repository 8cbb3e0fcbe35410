// The angle read from a list item and the angle a construction list defines.
#include "angle_list.h"

#include "angle_kernel.h"
#include "geo/angle.h"
#include "geo/circle.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/tolerance.h"
#include "point_kernel.h"

namespace {

// Accepts null because the geoitem constructor and assignment pass their cell on unchecked.
const angle* CellAngle(const list_item* cell) {
    if (cell == nullptr || cell->type != GEO_ANGLE)
        return nullptr;
    return static_cast<const angle*>(cell->data.obj);
}

const LINE* CellLine(const list_item& cell) {
    return cell.type == GEO_LINE ? &static_cast<const line*>(cell.data.obj)->rec : nullptr;
}

const CIRCLE* CellCircle(const list_item& cell) {
    return cell.type == GEO_CIRCLE ? &static_cast<const circle*>(cell.data.obj)->rec : nullptr;
}

// A point cell: a point object or a point the list owns.
const G_POINT* CellPoint(const list_item& cell) {
    if (cell.type != GEO_POINT && cell.type != -GEO_POINT)
        return nullptr;
    return ItemPoint(cell);
}

// The pointer leads into the cell itself, so it is good only as long as the cell is; null means
// the cell holds no number.
const double* CellNumber(const list_item& cell) {
    return cell.type == 2 ? &cell.data.number : nullptr;
}

// Each form answers as AngleFromCells does.
char FromOneCell(const list_item& c, double& out) {
    if (const LINE* l = CellLine(c)) {
        out = LineAngle(*l);
        return 0;
    }
    if (const angle* a = CellAngle(&c)) {
        // A stored value of 3pi/2 comes out as -pi/2 here, whereas the geoitem forms below copy it
        // as it stands.
        out = WrapAngle(a->value);
        return 0;
    }
    return 3;
}

char FromTwoCells(const list_item& c0, const list_item& c1, double& out) {
    if (const LINE* l = CellLine(c0)) {
        if (const LINE* m = CellLine(c1)) {
            out = AngleBetweenSlopes(*l, *m);
            return 0;
        }
        // The direction is passed on unwrapped, so it can lie below -pi: a level line with the
        // point on side 2 gives -pi/2 - pi = -3pi/2.
        if (const G_POINT* p = CellPoint(c1))
            return PerpendicularDirection(*l, *p, out) ? 0 : 1;
        return 3;
    }
    const G_POINT* p = CellPoint(c0);
    const G_POINT* q = CellPoint(c1);
    if (p != nullptr && q != nullptr) {
        // DirectionAngle writes 0 even when it fails, so a local takes the result and out stays
        // untouched for coincident points.
        double direction = 0.0;
        if (!DirectionAngle(*p, *q, direction))
            return 1;
        out = direction;
        return 0;
    }
    const angle* a = CellAngle(&c0);
    const angle* b = CellAngle(&c1);
    if (a != nullptr && b != nullptr) {
        // Wrapping the difference first halves the shorter turn: for 170 and -170 degrees, -340
        // wraps to 20, and 170 + 10 gives 180, where a plain mean would give 0.
        out = WrapAngle(a->value + WrapAngle(b->value - a->value) / 2);
        return 0;
    }
    ARC arc;
    const double* t = CellNumber(c1);
    if (ItemArc(c0, arc) && t != nullptr) {
        out = WrapAngle(arc.start + ArcSweep(arc) * *t);
        return 0;
    }
    return 3;
}

char FromThreeCells(const list_item& c0, const list_item& c1, const list_item& c2, double& out) {
    const angle* a = CellAngle(&c0);
    const angle* b = CellAngle(&c1);
    const double* t = CellNumber(c2);
    if (a != nullptr && b != nullptr && t != nullptr) {
        // The number is a fraction of the shorter turn from a to b and is not limited to 0..1;
        // 0.25 between 170 and -170 degrees gives 175.
        out = WrapAngle(a->value + WrapAngle(b->value - a->value) * *t);
        return 0;
    }
    const G_POINT* p = CellPoint(c1);
    const G_POINT* q = CellPoint(c2);
    if (p == nullptr || q == nullptr)
        return 3;
    // The angle is measured at the second cell's point, p; a side no longer than GeoSnap gives 0
    // and still counts as success.
    if (const G_POINT* v = CellPoint(c0)) {
        out = VertexAngle(*v, *p, *q);
        return 0;
    }
    // The sweep of the circle's arc from the point nearest p to the point nearest q.
    if (const CIRCLE* c = CellCircle(c0)) {
        G_POINT from;
        G_POINT to;
        // The sweep runs counter-clockwise and is not wrapped, so the order of the points matters:
        // directions 0 and 90 degrees give 90, swapped they give 270, and equal ones a full turn.
        ARC sweep{*c, 0.0, 0.0};
        DirectionAngle(c->center, NearestOnCircle(from, *c, *p), sweep.start);
        DirectionAngle(c->center, NearestOnCircle(to, *c, *q), sweep.end);
        out = ArcSweep(sweep);
        return 0;
    }
    return 3;
}

} // namespace

char AngleFromCells(const list_item* cells, int count, double& out) {
    if (count == 1)
        return FromOneCell(cells[0], out);
    if (count == 2)
        return FromTwoCells(cells[0], cells[1], out);
    if (count == 3)
        return FromThreeCells(cells[0], cells[1], cells[2], out);
    // An empty list ends here before any cell is read, so cells may be null when count is 0.
    return 3;
}

angle::angle(geoitem it) : geobject(GEO_ANGLE), value(0.0) {
    if (const angle* a = CellAngle(it.cell))
        value = a->value;
    else
        GeoError() = 3;
}

// Unlike the constructor, a cell without an angle leaves GeoError alone and is reported only by
// the 0 returned.
char angle::operator=(geoitem it) {
    const angle* a = CellAngle(it.cell);
    if (a == nullptr)
        return 0;
    value = a->value;
    return 1;
}

angle::angle(const geolist& l) : geobject(GEO_ANGLE), value(0.0) {
    // The assignment reads value before setting it, so value must already be initialised; on
    // failure it stays 0.
    operator=(l);
}

char angle::operator=(const geolist& l) {
    const geolist_pr* body = l.body;
    double out = value;
    // GeoError is overwritten on success too, which clears an earlier code.
    GeoError() = AngleFromCells(body == nullptr ? nullptr : body->items,
                                body == nullptr ? 0 : body->count, out);
    if (GeoError() == 0)
        value = out;
    return GeoError() == 0;
}
