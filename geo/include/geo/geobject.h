#pragma once

#include "geo/api.h"
#include "geo/records.h"

class angle;
class g_point;
class line;
class segment;
class control;
class geolist;
class geolist_ref;

// Type codes that name the concrete class of a geobject at run time (5, 6, 7, 13 and 18 name
// no class). List cells reuse them, negated for values that a list owns.
enum GeoType : short {
    GEO_ANGLE = 3,
    GEO_POINT = 4,
    GEO_LINE = 8,
    GEO_CIRCLE = 9,
    GEO_SEGMENT = 10,
    GEO_ARC = 11,
    GEO_POLYGON = 12,
    GEO_LIST = 14,
    GEO_RAY = 15,
    GEO_ITEM = 16,
    GEO_LIST_REF = 17,
    GEO_POLY_MEMBER = 19,
};

// Abstract base of every shape. The order of the virtual operations is part of the library's
// binary interface; every transform changes the object in place and returns it.
class GEO_API geobject {
public:
    short type;

    geobject(const geobject& other);
    geobject& operator=(const geobject& other);

    virtual geobject* offset(double d) = 0;                     // 0
    virtual segment frame() = 0;                                // 1
    virtual geobject* scale(double sx, double sy) = 0;          // 2
    virtual geobject* scale(double s) = 0;                      // 3
    virtual geobject* move(double d, angle a) = 0;              // 4
    virtual geobject* move(angle a, double d) = 0;              // 5
    virtual geobject* move(g_point& p) = 0;                     // 6
    virtual geobject* move(double dx, double dy) = 0;           // 7
    virtual geobject* rotate(double a, g_point& c) = 0;         // 8
    virtual geobject* rotate(angle a, g_point& c) = 0;          // 9
    virtual geobject* rotate(g_point& c, double a) = 0;         // 10
    virtual geobject* rotate(g_point& c, angle a) = 0;          // 11
    virtual geobject* mirror(g_point& p, g_point& q) = 0;       // 12
    virtual geobject* mirror(line& l) = 0;                      // 13
    virtual geobject* mirror(g_point& p) = 0;                   // 14
    virtual bool operator>(const geobject& o) const = 0;        // 15: lies outside o
    virtual bool operator<(const geobject& o) const = 0;        // 16: lies inside o
    virtual geolist_ref operator%(const geobject& o) const = 0; // 17: intersection points
    virtual geolist_ref operator<<(geobject& o) = 0;            // 18
    virtual geolist_ref operator>>(geobject& o) = 0;            // 19
    virtual G_POINT GetClosestPoint(G_POINT p);                 // 20: always (0, 0)
    virtual ~geobject();                                        // 21

    // Two points, two lines or two circles that are equal within tolerance.
    bool operator==(geobject& other);

    // Construction lists of this object and another item.
    geolist operator&(geobject& other);
    geolist operator&(geolist_ref other);
    geolist operator&(double x);
    geolist operator&(const char* keyword);
    geolist operator&(control c);
    // A list viewing n consecutive objects of this object's class, starting at this one.
    geolist operator()(short n);

protected:
    explicit geobject(short type);
};

// Declares, in a concrete shape class, the overrides of virtual slots 0 to 19 and the destructor
// (slot 20 keeps the base behaviour in every class).
#define GEO_OBJECT_SLOTS(Class)                                                                    \
    geobject* offset(double d) override;                                                           \
    segment frame() override;                                                                      \
    geobject* scale(double sx, double sy) override;                                                \
    geobject* scale(double s) override;                                                            \
    geobject* move(double d, angle a) override;                                                    \
    geobject* move(angle a, double d) override;                                                    \
    geobject* move(g_point& p) override;                                                           \
    geobject* move(double dx, double dy) override;                                                 \
    geobject* rotate(double a, g_point& c) override;                                               \
    geobject* rotate(angle a, g_point& c) override;                                                \
    geobject* rotate(g_point& c, double a) override;                                               \
    geobject* rotate(g_point& c, angle a) override;                                                \
    geobject* mirror(g_point& p, g_point& q) override;                                             \
    geobject* mirror(line& l) override;                                                            \
    geobject* mirror(g_point& p) override;                                                         \
    bool operator>(const geobject& o) const override;                                              \
    bool operator<(const geobject& o) const override;                                              \
    geolist_ref operator%(const geobject& o) const override;                                       \
    geolist_ref operator<<(geobject& o) override;                                                  \
    geolist_ref operator>>(geobject& o) override;                                                  \
    ~Class() override
