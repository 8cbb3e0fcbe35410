// Members of Geo's classes whose bodies need classes that are not in Geo yet. Geo refers to
// them (through virtual tables, or when it reads an owned value of a list through a temporary
// object of its class), so the test binaries supply them to link; no test calls them. Remove
// each one when Geo defines it (the kernel test binary then fails to link with a duplicate
// definition, as a reminder).
#include "geo/Geo.h"

#include <cstdlib>

bool g_point::operator>(const geobject&) const {
    std::abort();
}
bool g_point::operator<(const geobject&) const {
    std::abort();
}


// Every virtual member of a class whose body is not in Geo yet.
#define PENDING_SLOTS(Class)                                                                       \
    geobject* Class::offset(double) {                                                              \
        std::abort();                                                                              \
    }                                                                                              \
    segment Class::frame() {                                                                       \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::scale(double, double) {                                                       \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::scale(double) {                                                               \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::move(double, angle) {                                                         \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::move(angle, double) {                                                         \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::move(g_point&) {                                                              \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::move(double, double) {                                                        \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::rotate(double, g_point&) {                                                    \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::rotate(angle, g_point&) {                                                     \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::rotate(g_point&, double) {                                                    \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::rotate(g_point&, angle) {                                                     \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::mirror(g_point&, g_point&) {                                                  \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::mirror(line&) {                                                               \
        std::abort();                                                                              \
    }                                                                                              \
    geobject* Class::mirror(g_point&) {                                                            \
        std::abort();                                                                              \
    }                                                                                              \
    bool Class::operator>(const geobject&) const {                                                 \
        std::abort();                                                                              \
    }                                                                                              \
    bool Class::operator<(const geobject&) const {                                                 \
        std::abort();                                                                              \
    }                                                                                              \
    geolist_ref Class::operator%(const geobject&) const {                                          \
        std::abort();                                                                              \
    }                                                                                              \
    geolist_ref Class::operator<<(geobject&) {                                                     \
        std::abort();                                                                              \
    }                                                                                              \
    geolist_ref Class::operator>>(geobject&) {                                                     \
        std::abort();                                                                              \
    }                                                                                              \
    Class::~Class() {                                                                              \
        std::abort();                                                                              \
    }

// Containment and list results of segments, arcs and rays need polygons and the crossing lists.
#define PENDING_LIST_SLOTS(Class)                                                                  \
    geolist_ref Class::operator%(const geobject&) const {                                          \
        std::abort();                                                                              \
    }                                                                                              \
    geolist_ref Class::operator<<(geobject&) {                                                     \
        std::abort();                                                                              \
    }                                                                                              \
    geolist_ref Class::operator>>(geobject&) {                                                     \
        std::abort();                                                                              \
    }
#define PENDING_CONTAINMENT_SLOTS(Class)                                                           \
    bool Class::operator>(const geobject&) const {                                                 \
        std::abort();                                                                              \
    }                                                                                              \
    bool Class::operator<(const geobject&) const {                                                 \
        std::abort();                                                                              \
    }
PENDING_LIST_SLOTS(segment)
PENDING_CONTAINMENT_SLOTS(segment)
PENDING_LIST_SLOTS(arc)
PENDING_CONTAINMENT_SLOTS(arc)
PENDING_LIST_SLOTS(ray)
PENDING_LIST_SLOTS(angle)
segment angle::frame() {
    std::abort();
}

PENDING_SLOTS(polygon)
polygon::polygon(geoitem) : geobject(GEO_POLYGON) {
    std::abort();
}
char polygon::closed() {
    std::abort();
}

geolist_ref circle::operator%(const geobject&) const {
    std::abort();
}
geolist_ref circle::operator<<(geobject&) {
    std::abort();
}
geolist_ref circle::operator>>(geobject&) {
    std::abort();
}
