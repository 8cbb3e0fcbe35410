#include "geo/angle.h"
#include "geo/g_point.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/segment.h"
#include "line_kernel.h"
#include "list_body.h"

// The shape operations of a list act on each cell in turn, through an item on the cell, in the
// order of the cells.

namespace {

template <class Op> void ForEachItem(const geolist_pr* body, Op op) {
    for (int i = 0; i < ListCount(body); ++i) {
        geoitem item(&body->items[i]);
        op(item);
    }
}

// The partial results of the cells, appended in order into one result list; the item of cell
// i > 0 is handed to `later`, that of cell 0 to `first`.
template <class First, class Later>
geolist_ref CollectResults(const geolist_pr* body, First first, Later later) {
    geolist result;
    for (int i = 0; i < ListCount(body); ++i) {
        geoitem item(&body->items[i]);
        result + (i == 0 ? first(item) : later(item));
    }
    return geolist_ref(result.body);
}

} // namespace

geobject* geolist::offset(double d) {
    ForEachItem(body, [d](geoitem& item) { item.offset(d); });
    return this;
}

// The frame always holds the origin: it starts from the zero segment.
segment geolist::frame() {
    segment box;
    ForEachItem(body, [&box](geoitem& item) {
        segment f = item.frame();
        box += f;
    });
    return box;
}

geobject* geolist::scale(double sx, double sy) {
    ForEachItem(body, [sx, sy](geoitem& item) { item.scale(sx, sy); });
    return this;
}

geobject* geolist::scale(double s) {
    ForEachItem(body, [s](geoitem& item) { item.scale(s); });
    return this;
}

geobject* geolist::move(double d, angle a) {
    return move(a, d);
}

geobject* geolist::move(angle a, double d) {
    ForEachItem(body, [&a, d](geoitem& item) { item.move(a, d); });
    return this;
}

geobject* geolist::move(g_point& p) {
    ForEachItem(body, [&p](geoitem& item) { item.move(p); });
    return this;
}

geobject* geolist::move(double dx, double dy) {
    ForEachItem(body, [dx, dy](geoitem& item) { item.move(dx, dy); });
    return this;
}

geobject* geolist::rotate(double a, g_point& c) {
    return rotate(c, a);
}

geobject* geolist::rotate(angle a, g_point& c) {
    return rotate(c, a.value);
}

geobject* geolist::rotate(g_point& c, double a) {
    ForEachItem(body, [&c, a](geoitem& item) { item.rotate(c, a); });
    return this;
}

geobject* geolist::rotate(g_point& c, angle a) {
    return rotate(c, a.value);
}

geobject* geolist::mirror(g_point& p, g_point& q) {
    LINE axis{1.0, 0.0};
    if (!LineThroughPoints(p.rec, q.rec, axis))
        return this;
    line l(axis);
    return mirror(l);
}

geobject* geolist::mirror(line& l) {
    ForEachItem(body, [&l](geoitem& item) { item.mirror(l); });
    return this;
}

geobject* geolist::mirror(g_point& p) {
    ForEachItem(body, [&p](geoitem& item) { item.mirror(p); });
    return this;
}

bool geolist::operator>(const geobject& o) const {
    for (int i = 0; i < ListCount(body); ++i) {
        if (!(geoitem(&body->items[i]) > o))
            return false;
    }
    return true;
}

bool geolist::operator<(const geobject& o) const {
    for (int i = 0; i < ListCount(body); ++i) {
        if (!(geoitem(&body->items[i]) < o))
            return false;
    }
    return true;
}

// Cell 0 is intersected with o; every later cell is handed to o's own intersection.
geolist_ref geolist::operator%(const geobject& o) const {
    return CollectResults(
        body, [&o](geoitem& item) { return item % o; }, [&o](geoitem& item) { return o % item; });
}

geolist_ref geolist::operator<<(geobject& o) {
    auto clip = [&o](geoitem& item) { return item << o; };
    return CollectResults(body, clip, clip);
}

geolist_ref geolist::operator>>(geobject& o) {
    auto clip = [&o](geoitem& item) { return item >> o; };
    return CollectResults(body, clip, clip);
}
