// Members of Geo's classes whose bodies need classes that are not in Geo yet. Geo refers to
// them (through virtual tables, or when it reads an owned value of a list through a temporary
// object of its class), so the test binaries supply them to link; no test calls them. Remove
// each one when Geo defines it (the kernel test binary then fails to link with a duplicate
// definition, as a reminder).
#include "geo/Geo.h"

#include <cstdlib>

segment g_point::frame() {
    std::abort();
}
bool g_point::operator=(const geolist&) {
    std::abort();
}
bool g_point::operator=(geolist_ref&) {
    std::abort();
}

segment line::frame() {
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

// Lists pass angles on by value.
PENDING_SLOTS(angle)
angle::angle(const angle&) : geobject(GEO_ANGLE) {
    std::abort();
}

// Lists read owned values through temporary objects, and frame a list with segments.
PENDING_SLOTS(segment)
segment::segment() : geobject(GEO_SEGMENT) {
    std::abort();
}
segment::segment(const segment&) : geobject(GEO_SEGMENT) {
    std::abort();
}
segment::segment(const g_point&, const g_point&) : geobject(GEO_SEGMENT) {
    std::abort();
}
segment::segment(geoitem) : geobject(GEO_SEGMENT) {
    std::abort();
}
segment& segment::operator+=(segment&) {
    std::abort();
}

PENDING_SLOTS(arc)
arc::arc(geoitem) : geobject(GEO_ARC) {
    std::abort();
}

PENDING_SLOTS(ray)
ray::ray(geoitem) : geobject(GEO_RAY) {
    std::abort();
}

segment circle::frame() {
    std::abort();
}
bool circle::operator=(const geolist&) {
    std::abort();
}
