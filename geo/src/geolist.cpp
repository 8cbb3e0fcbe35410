#include "geo/geolist.h"

#include "distance_kernel.h"
#include "geo/circle.h"
#include "geo/distance.h"
#include "geo/geoitem.h"
#include "geo/tolerance.h"
#include "keywords.h"
#include "list_body.h"
#include "list_cells.h"
#include "point_kernel.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr char kDistanceKeyword = 15;

// The first position whose cell has a type below `above`: where a cell goes that must follow
// every cell of type `above` or more.
int FirstBelow(const geolist_pr& body, int above) {
    int i = 0;
    while (i < body.count && body.items[i].type >= above)
        ++i;
    return i;
}

const geolist_pr* ListBodyOf(const list_item& cell) {
    if (cell.type == GEO_LIST)
        return static_cast<const geolist*>(cell.data.obj)->body;
    if (cell.type == GEO_LIST_REF)
        return static_cast<const geolist_ref*>(cell.data.obj)->body;
    return nullptr;
}

// Whether the body `from` is `target` or holds, at any depth, a list on `target`. A list must
// not come to hold itself: every operation that walks its cells would run without end.
bool Reaches(const geolist_pr* from, const geolist_pr* target) {
    if (from == nullptr)
        return false;
    if (from == target)
        return true;
    for (int i = 0; i < from->count; ++i) {
        if (Reaches(ListBodyOf(from->items[i]), target))
            return true;
    }
    return false;
}

// The centre and radius of a circle or arc cell.
bool RoundCell(const list_item& cell, G_POINT& centre, double& radius) {
    ARC a;
    if (cell.type == GEO_CIRCLE) {
        const CIRCLE& c = static_cast<const circle*>(cell.data.obj)->rec;
        centre = c.center;
        radius = c.radius;
        return true;
    }
    if (!ItemArc(cell, a))
        return false;
    centre = a.cir.center;
    radius = a.cir.radius;
    return true;
}

} // namespace

geolist::geolist() : geobject(GEO_LIST), body(NewListBody(0)) {}

geolist::geolist(short n) : geobject(GEO_LIST), body(NewListBody(n)) {}

geolist::geolist(const geolist& other) : geobject(GEO_LIST), body(other.body) {
    RetainListBody(body);
}

geolist::geolist(geolist_ref& r) : geobject(GEO_LIST), body(r.body) {
    if (body == nullptr)
        body = NewListBody(0);
    else
        RetainListBody(body);
}

geolist::geolist(geolist_pr* b) : geobject(GEO_LIST), body(b) {
    RetainListBody(body);
}

geolist::geolist(geobject& o) : geobject(GEO_LIST), body(nullptr) {
    if (o.type == GEO_LIST) {
        body = static_cast<geolist&>(o).body;
        RetainListBody(body);
        return;
    }
    body = NewListBody(2);
    *this + o;
}

// Both objects are stored as object cells, the higher type first; an item that does not view
// an object is stored as an object itself.
geolist::geolist(geobject& a, geobject& b) : geobject(GEO_LIST), body(NewListBody(3)) {
    for (geobject* o : {&a, &b}) {
        list_item cell = ObjectCell(*o);
        if (cell.type < GEO_ANGLE)
            cell = list_item{GEO_ITEM, {.obj = o}};
        if (body != nullptr)
            InsertListCell(*body, FirstBelow(*body, cell.type), cell);
    }
}

geolist::geolist(geobject& o, double x) : geobject(GEO_LIST), body(NewListBody(3)) {
    *this + o + x;
}

geolist::geolist(geobject& o, const char* word) : geobject(GEO_LIST), body(NewListBody(3)) {
    if (word == nullptr || *word == '\0') {
        GeoError() = 2;
        return;
    }
    *this + o + word;
}

geolist::geolist(geobject& o, control c) : geobject(GEO_LIST), body(NewListBody(3)) {
    *this + o + c;
}

geolist& geolist::operator+(geobject& o) {
    list_item cell = ObjectCell(o);
    if (body == nullptr)
        body = NewListBody(0);
    if (body == nullptr)
        return *this;
    if (Reaches(ListBodyOf(cell), body)) {
        GeoError() = 3;
        return *this;
    }
    if (cell.type >= GEO_ANGLE)
        InsertListCell(*body, FirstBelow(*body, cell.type), cell);
    else
        AppendListCells(*body, &cell, 1);
    return *this;
}

geolist& geolist::operator&(geobject& o) {
    return *this + o;
}

geolist& geolist::operator&(geobject* o) {
    return *this + o;
}

geolist& geolist::operator+(geobject* o) {
    if (o == nullptr) {
        GeoError() = 3;
        return *this;
    }
    return *this + *o;
}

geolist& geolist::operator+(double x) {
    if (body == nullptr)
        body = NewListBody(0);
    if (body != nullptr)
        InsertListCell(*body, FirstBelow(*body, 2), NumberCell(x));
    return *this;
}

geolist& geolist::operator&(double x) {
    return *this + x;
}

geolist& geolist::operator+(const char* word) {
    if (word == nullptr || *word == '\0') {
        GeoError() = 3;
        return *this;
    }
    if (body == nullptr)
        body = NewListBody(0);
    if (body != nullptr)
        InsertListCell(*body, FirstBelow(*body, 1), KeywordCell(ParseKeyword(word)));
    return *this;
}

geolist& geolist::operator&(const char* word) {
    return *this + word;
}

geolist& geolist::operator+(control c) {
    list_item cell = ControlCell(c.code);
    if (body == nullptr)
        body = NewListBody(0);
    if (body != nullptr)
        AppendListCells(*body, &cell, 1);
    return *this;
}

geolist& geolist::operator&(control c) {
    return *this + c;
}

geolist& geolist::operator+(geolist_ref r) {
    return *this & geolist(r);
}

geolist& geolist::operator&(const geolist& other) {
    if (ListCount(other.body) == 0)
        return *this;
    if (body == nullptr)
        body = NewListBody(0);
    if (body != nullptr)
        AppendListCells(*body, other.body->items, other.body->count);
    return *this;
}

short geolist::count() {
    return static_cast<short>(ListCount(body));
}

geoitem geolist::operator[](short i) const {
    return geoitem(ListCell(body, i));
}

char geolist::type(short i) {
    const list_item* cell = ListCell(body, i);
    return cell == nullptr ? 0 : static_cast<char>(std::abs(cell->type));
}

// Always 1: no caller tells a removal from its absence.
char geolist::exclude(short t) {
    for (int i = 0; i < ListCount(body); ++i) {
        if (body->items[i].type == t) {
            RemoveListCell(*body, i);
            break;
        }
    }
    return 1;
}

// Other lists that share the body keep it; this list goes on with a body of its own.
void geolist::clear() {
    ReleaseListBody(body);
    body = NewListBody(0);
}

double geolist::distance() {
    int n = ListCount(body);
    if (n == 2 && body->items[0].type >= GEO_ANGLE && body->items[1].type >= GEO_ANGLE)
        return GeoDistance(*body->items[0].data.obj, *body->items[1].data.obj);
    G_POINT c0;
    G_POINT c1;
    double r0 = 0.0;
    double r1 = 0.0;
    if (n == 3 && body->items[2].type == 1 && RoundCell(body->items[0], c0, r0) &&
        RoundCell(body->items[1], c1, r1)) {
        double d = PointDistance(c0, c1);
        if (body->items[2].data.code == kDistanceKeyword)
            return std::fabs(d - r0 - r1);
        // Which circle holds the other's centre: 1 the first, 2 the second, 0 neither.
        if (d < r0 && (d >= r1 || r0 >= r1))
            return 1.0;
        return d < r1 ? 2.0 : 0.0;
    }
    GeoError() = 3;
    return 0.0;
}

// The copy is made in full before the former body is let go, so that a list may be assigned
// from itself or from a list that shares its body.
char geolist::operator=(const geolist& other) {
    int n = ListCount(other.body);
    geolist_pr* copy = NewListBody(n);
    if (copy != nullptr && n > 0 && !AppendListCells(*copy, other.body->items, n)) {
        ReleaseListBody(copy);
        copy = NewListBody(0);
    }
    ReleaseListBody(body);
    body = copy;
    return static_cast<char>(ListCount(body) == n ? n : 0);
}

bool geolist::operator=(geolist_ref r) {
    if (r.count() == 0)
        return false;
    RetainListBody(r.body);
    ReleaseListBody(body);
    body = r.body;
    return true;
}

geolist::~geolist() {
    ReleaseListBody(body);
}
