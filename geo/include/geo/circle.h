/*
 * Keeps a centre and a radius in one CIRCLE record, which can be set whole or in parts and which
 * the inherited geobject slots transform in place.
 */
#pragma once

#include "geo/geobject.h"

class arc;
class poly_member;
class geoitem;

// The full circle: a centre and a radius.
class GEO_API circle : public geobject {
public:
    CIRCLE rec;

    circle();
    circle(double r);
    circle(double r, const g_point& c);
    circle(const g_point& c, double r);
    circle(const circle& other);
    circle(const arc& a);
    circle(const CIRCLE& r);
    circle(geoitem item);
    circle(const poly_member& m);
    circle(const geolist& list);

    char operator=(const circle& other);
    char operator=(arc& a);
    char operator=(g_point& c);
    char operator=(double r);
    char operator=(geoitem item);
    char operator=(geobject* o);
    bool operator=(const geolist& list);

    // Returns a reference into rec, so rad() = 5 changes the radius directly, without going
    // through set.
    double& rad() { return rec.radius; }
    g_point center();
    void set(const g_point& c, double r);
    void set(const g_point& c);
    void set(double r);
    bool operator==(const circle& o) const;
    bool operator!=(const circle& o) const;
    bool operator==(arc& a);
    bool operator!=(arc& a);
    // Preferred over the geobject slot when the argument is a circle; calls through a geobject
    // reference reach the slot instead.
    bool operator<(circle o) const;
    // Takes a reference where the base virtual takes a value, so it hides that function without
    // overriding it: calls through geobject still return (0, 0).
    G_POINT GetClosestPoint(G_POINT& p);

    GEO_OBJECT_SLOTS(circle);
};
