/*
 * Gives a result list the operations of a list by building a short-lived geolist on the same body
 * for each call. That list takes a reference when built and returns it when destroyed, so
 * transforms change the shared cells in place and other holders of the body see them. Each
 * geolist_ref with a body accounts for one reference, from construction or assignment to
 * destruction.
 */
#include "geo/angle.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/segment.h"
#include "list_body.h"

// Every shape operation of a result list is that of a list on its body; a result list without
// a body acts as an empty list. Transforms answer the result list itself.

geolist_ref::geolist_ref() : geobject(GEO_LIST_REF), body(nullptr) {}

// Adds a reference and does not take over the caller's, so whoever created the body must still
// release its own.
geolist_ref::geolist_ref(geolist_pr* b) : geobject(GEO_LIST_REF), body(b) {
    RetainListBody(body);
}

geolist_ref::geolist_ref(const geolist_ref& other) : geobject(GEO_LIST_REF), body(other.body) {
    RetainListBody(body);
}

// The new body is retained before the old one is released, so that self-assignment keeps it.
geolist_ref& geolist_ref::operator=(const geolist_ref& other) {
    RetainListBody(other.body);
    ReleaseListBody(body);
    body = other.body;
    return *this;
}

short geolist_ref::count() const {
    return static_cast<short>(ListCount(body));
}

// Lets a result be tested directly, as in "if (a % b)": true means at least one cell.
geolist_ref::operator char() const {
    return ListCount(body) > 0 ? 1 : 0;
}

// The item points into the body but holds no reference to it, so some holder of the body must
// outlive the item.
geoitem geolist_ref::operator[](short i) const {
    return geoitem(ListCell(body, i));
}

// The pointer returned by the inner call is dropped, because it refers to the temporary list,
// which ends with that statement.
geobject* geolist_ref::offset(double d) {
    geolist(body).offset(d);
    return this;
}

segment geolist_ref::frame() {
    return geolist(body).frame();
}

geobject* geolist_ref::scale(double sx, double sy) {
    geolist(body).scale(sx, sy);
    return this;
}

geobject* geolist_ref::scale(double s) {
    geolist(body).scale(s);
    return this;
}

geobject* geolist_ref::move(double d, angle a) {
    geolist(body).move(d, a);
    return this;
}

geobject* geolist_ref::move(angle a, double d) {
    geolist(body).move(a, d);
    return this;
}

geobject* geolist_ref::move(g_point& p) {
    geolist(body).move(p);
    return this;
}

geobject* geolist_ref::move(double dx, double dy) {
    geolist(body).move(dx, dy);
    return this;
}

geobject* geolist_ref::rotate(double a, g_point& c) {
    geolist(body).rotate(a, c);
    return this;
}

geobject* geolist_ref::rotate(angle a, g_point& c) {
    geolist(body).rotate(a, c);
    return this;
}

geobject* geolist_ref::rotate(g_point& c, double a) {
    geolist(body).rotate(c, a);
    return this;
}

geobject* geolist_ref::rotate(g_point& c, angle a) {
    geolist(body).rotate(c, a);
    return this;
}

geobject* geolist_ref::mirror(g_point& p, g_point& q) {
    geolist(body).mirror(p, q);
    return this;
}

geobject* geolist_ref::mirror(line& l) {
    geolist(body).mirror(l);
    return this;
}

geobject* geolist_ref::mirror(g_point& p) {
    geolist(body).mirror(p);
    return this;
}

// An empty result list answers true here and for operator<, since no cell fails the test.
bool geolist_ref::operator>(const geobject& o) const {
    return geolist(body) > o;
}

bool geolist_ref::operator<(const geobject& o) const {
    return geolist(body) < o;
}

// The answer has a body of its own, collected from the cells, so it survives the temporary list.
geolist_ref geolist_ref::operator%(const geobject& o) const {
    return geolist(body) % o;
}

geolist_ref geolist_ref::operator<<(geobject& o) {
    return geolist(body) << o;
}

geolist_ref geolist_ref::operator>>(geobject& o) {
    return geolist(body) >> o;
}

geolist_ref::~geolist_ref() {
    ReleaseListBody(body);
}
