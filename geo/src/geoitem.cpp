/*
 * Lets one list cell be used as a shape, with the cell's type choosing the way. Types from
 * GEO_ANGLE up lead to a virtual call on the object the cell points to; negative types lead to the
 * Owned functions for changes and to a short-lived shape for queries. An item holds just a pointer
 * to its cell, so copies of an item act on the same cell, and the cell must outlive them. For
 * owned values the overloads of move and rotate funnel into one form each, which makes the change.
 */
#include "geo/geoitem.h"

#include "angle_kernel.h"
#include "geo/angle.h"
#include "geo/arc.h"
#include "geo/g_point.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/polygon.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "line_kernel.h"
#include "list_body.h"
#include "owned_value.h"
#include "point_kernel.h"

// An item on an object cell passes every operation to the object. Transforms of an owned value
// change it in the pool; its queries are those of a temporary object of its class. Numbers,
// keywords, controls and items without a cell are left unchanged and give empty answers.

namespace {

// The type is tested before data.obj is read, because number, keyword and control cells keep
// something else in data. Null therefore means "no object here", and callers go on to the owned
// case.
geobject* CellObject(const list_item* cell) {
    return cell != nullptr && cell->type >= GEO_ANGLE ? cell->data.obj : nullptr;
}

// An owned value carries the negated class constant as its type, such as -GEO_ARC.
bool IsOwned(const list_item* cell) {
    return cell != nullptr && cell->type < 0;
}

// The answer of op on a temporary segment, arc, polygon or ray made from the item; `none` for
// an owned point and for cells that hold no shape.
template <class Op, class R> R OnOwnedShape(const geoitem& item, Op op, R none) {
    // The temporary lives until op has returned, so op must answer by value and keep no pointer to
    // the shape. `none` also fixes the result type R.
    if (item.cell == nullptr)
        return none;
    switch (item.cell->type) {
    case -GEO_SEGMENT: {
        segment s(item);
        return op(s);
    }
    case -GEO_ARC: {
        arc a(item);
        return op(a);
    }
    case -GEO_POLYGON: {
        polygon p(item);
        return op(p);
    }
    case -GEO_RAY: {
        ray r(item);
        return op(r);
    }
    default:
        return none;
    }
}

// The pieces that a temporary shape of an owned item gave: a cell that refers to the temporary
// itself (a shape left whole) would outlive it, so the item's owned value takes its place.
geolist_ref Detached(const geolist_ref& pieces, const geobject& temporary, const list_item& owned) {
    // Looks first and copies later: when no cell points to the temporary, the pieces are handed
    // back on their shared body without a new one.
    const int n = ListCount(pieces.body);
    bool refers = false;
    for (int i = 0; i < n; ++i)
        refers = refers || CellObject(ListCell(pieces.body, i)) == &temporary;
    if (!refers)
        return pieces;
    geolist_pr* body = NewListBody(n);
    if (body == nullptr)
        return geolist_ref();
    // The order of the pieces is kept, and the body of `pieces` itself is not altered.
    for (int i = 0; i < n; ++i) {
        const list_item* cell = ListCell(pieces.body, i);
        if (!AppendListCells(*body, CellObject(cell) == &temporary ? &owned : cell, 1)) {
            // A half-filled body is given up, so the caller sees either the full set of pieces or
            // an empty result.
            ReleaseListBody(body);
            return geolist_ref();
        }
    }
    geolist_ref result(body);
    // The result list took a reference of its own, so the one that came with NewListBody is given
    // back here; without this the body would never be freed.
    ReleaseListBody(body);
    return result;
}

} // namespace

geoitem::geoitem() : geobject(GEO_ITEM), cell(nullptr) {}

geoitem::geoitem(list_item* c) : geobject(GEO_ITEM), cell(c) {}

geoitem::geoitem(const geoitem& other) : geobject(GEO_ITEM), cell(other.cell) {}

// Points this item at another cell; the contents of both cells stay as they are.
geoitem& geoitem::operator=(const geoitem& other) {
    cell = other.cell;
    return *this;
}

// Keeps the sign, so an owned segment answers -GEO_SEGMENT, where geolist::type gives the absolute
// value. It hides the type field of geobject, which is GEO_ITEM for an item.
int geoitem::type() {
    return cell == nullptr ? 0 : cell->type;
}

char geoitem::closed() {
    if (cell != nullptr && cell->type == GEO_POLYGON)
        return static_cast<polygon*>(cell->data.obj)->closed();
    return cell != nullptr && OwnedClosed(*cell) ? 1 : 0;
}

// The answer is what the object's own offset returns for an object cell, but the item itself
// otherwise. The other transforms follow the same pattern.
geobject* geoitem::offset(double d) {
    if (geobject* o = CellObject(cell))
        return o->offset(d);
    if (IsOwned(cell))
        OwnedOffset(*cell, d);
    return this;
}

segment geoitem::frame() {
    if (geobject* o = CellObject(cell))
        return o->frame();
    // A cell without a shape answers the default segment, the value from which geolist::frame
    // starts its box.
    return OnOwnedShape(
        *this, [](geobject& s) { return s.frame(); }, segment());
}

geobject* geoitem::scale(double sx, double sy) {
    if (geobject* o = CellObject(cell))
        return o->scale(sx, sy);
    if (IsOwned(cell))
        OwnedScale(*cell, sx, sy);
    return this;
}

geobject* geoitem::scale(double s) {
    if (geobject* o = CellObject(cell))
        return o->scale(s);
    if (IsOwned(cell))
        OwnedScale(*cell, s);
    return this;
}

geobject* geoitem::move(double d, angle a) {
    if (geobject* o = CellObject(cell))
        return o->move(d, a);
    return move(a, d);
}

geobject* geoitem::move(angle a, double d) {
    if (geobject* o = CellObject(cell))
        return o->move(a, d);
    // Starting from the origin turns angle and distance into a displacement: angle 0 and d = 5
    // give the shift (5, 0).
    G_POINT shift{0.0, 0.0};
    PolarPoint(shift, shift, a.value, d);
    return move(shift.x, shift.y);
}

geobject* geoitem::move(g_point& p) {
    if (geobject* o = CellObject(cell))
        return o->move(p);
    // The shift is the negated point, so p itself lands on the origin: with p = (3, 4) an owned
    // value moves by (-3, -4).
    return move(-p.rec.x, -p.rec.y);
}

geobject* geoitem::move(double dx, double dy) {
    if (geobject* o = CellObject(cell))
        return o->move(dx, dy);
    if (IsOwned(cell))
        OwnedMove(*cell, dx, dy);
    return this;
}

geobject* geoitem::rotate(double a, g_point& c) {
    if (geobject* o = CellObject(cell))
        return o->rotate(a, c);
    return rotate(c, a);
}

geobject* geoitem::rotate(angle a, g_point& c) {
    if (geobject* o = CellObject(cell))
        return o->rotate(a, c);
    return rotate(c, a.value);
}

geobject* geoitem::rotate(g_point& c, double a) {
    if (geobject* o = CellObject(cell))
        return o->rotate(c, a);
    // The other three rotate forms end here for an owned value, so the angle is wrapped in this
    // one place.
    if (IsOwned(cell))
        OwnedRotate(*cell, c.rec, WrapAngle(a));
    return this;
}

geobject* geoitem::rotate(g_point& c, angle a) {
    if (geobject* o = CellObject(cell))
        return o->rotate(c, a);
    return rotate(c, a.value);
}

geobject* geoitem::mirror(g_point& p, g_point& q) {
    if (geobject* o = CellObject(cell))
        return o->mirror(p, q);
    LINE axis{1.0, 0.0};
    // The axis is worked out only for an owned value. If the two points give no line, the value
    // stays as it was, since axis would still hold its starting numbers.
    if (IsOwned(cell) && LineThroughPoints(p.rec, q.rec, axis))
        OwnedMirror(*cell, axis);
    return this;
}

geobject* geoitem::mirror(line& l) {
    if (geobject* o = CellObject(cell))
        return o->mirror(l);
    if (IsOwned(cell))
        OwnedMirror(*cell, l.rec);
    return this;
}

geobject* geoitem::mirror(g_point& p) {
    if (geobject* o = CellObject(cell))
        return o->mirror(p);
    if (IsOwned(cell))
        OwnedMirror(*cell, p.rec);
    return this;
}

bool geoitem::operator>(const geobject& o) const {
    if (geobject* obj = CellObject(cell))
        return *obj > o;
    // A cell without a shape answers false, so a single number or keyword in a list makes
    // geolist::operator> false for the whole list.
    return OnOwnedShape(
        *this, [&o](geobject& s) { return s > o; }, false);
}

bool geoitem::operator<(const geobject& o) const {
    if (geobject* obj = CellObject(cell))
        return *obj < o;
    return OnOwnedShape(
        *this, [&o](geobject& s) { return s < o; }, false);
}

geolist_ref geoitem::operator%(const geobject& o) const {
    if (geobject* obj = CellObject(cell))
        return *obj % o;
    return OnOwnedShape(
        *this, [&o](geobject& s) { return s % o; }, geolist_ref());
}

geolist_ref geoitem::operator<<(geobject& o) {
    if (geobject* obj = CellObject(cell))
        return *obj << o;
    return OnOwnedShape(
        *this, [&o](geobject& s) { return s << o; }, geolist_ref());
}

geolist_ref geoitem::operator>>(geobject& o) {
    if (geobject* obj = CellObject(cell))
        return *obj >> o;
    // Detached has to run inside the lambda, while s still exists, because it recognises the
    // temporary by its address. The cell cannot be null here, as OnOwnedShape returns before
    // calling op in that case.
    return OnOwnedShape(
        *this, [this, &o](geobject& s) { return Detached(s >> o, s, *cell); }, geolist_ref());
}

geoitem::~geoitem() = default;
