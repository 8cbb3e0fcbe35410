#include "geo/angle.h"
#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/geobject.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/polygon.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "list_body.h"

// Lists started from any object, and the equality of two objects of the same class.

namespace {

// Object cells on n consecutive objects of class T, the first being `first`.
template <class T> geolist ArrayList(geobject& first, short n) {
    geolist list(n);
    T* objects = static_cast<T*>(&first);
    for (short i = 0; i < n && list.body != nullptr; ++i)
        list + objects[i];
    return list;
}

// A list receiving a value grows itself and answers a list sharing its body; any other object
// starts a list of itself and the value.
template <class V> geolist Extend(geobject& o, V value) {
    if (o.type != GEO_LIST)
        return geolist(o, value);
    auto& list = static_cast<geolist&>(o);
    list + value;
    return list;
}

} // namespace

geolist geobject::operator&(geobject& other) {
    return geolist(*this, other);
}

// The result list's cells are copied, owned values included, so that the new list does not
// refer to the argument, which ends with the call.
geolist geobject::operator&(geolist_ref other) {
    geolist list(*this);
    list + other;
    return list;
}

geolist geobject::operator&(double x) {
    return Extend(*this, x);
}

geolist geobject::operator&(const char* keyword) {
    return Extend(*this, keyword);
}

geolist geobject::operator&(control c) {
    return Extend(*this, c);
}

geolist geobject::operator()(short n) {
    if (n < 0) {
        GeoError() = 2;
        return geolist();
    }
    switch (type) {
    case GEO_ANGLE:
        return ArrayList<angle>(*this, n);
    case GEO_POINT:
        return ArrayList<g_point>(*this, n);
    case GEO_LINE:
        return ArrayList<line>(*this, n);
    case GEO_CIRCLE:
        return ArrayList<circle>(*this, n);
    case GEO_SEGMENT:
        return ArrayList<segment>(*this, n);
    case GEO_ARC:
        return ArrayList<arc>(*this, n);
    case GEO_POLYGON:
        return ArrayList<polygon>(*this, n);
    default:
        GeoError() = 3;
        return geolist();
    }
}

bool geobject::operator==(geobject& other) {
    if (type != other.type)
        return false;
    switch (type) {
    case GEO_POINT:
        return static_cast<g_point&>(*this) == static_cast<const g_point&>(other);
    case GEO_LINE:
        return static_cast<line&>(*this) == static_cast<line&>(other);
    case GEO_CIRCLE:
        return static_cast<circle&>(*this) == static_cast<const circle&>(other);
    default:
        return false;
    }
}
