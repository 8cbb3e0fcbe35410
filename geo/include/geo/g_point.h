#pragma once

#include "geo/geobject.h"

class circle;
class arc;
class ray;
class polygon;
class poly_member;
class geoitem;

// The library's point: the value every other shape is built from and the argument of every
// transform about a centre.
class GEO_API g_point : public geobject {
public:
    G_POINT rec;

    g_point();
    g_point(double x, double y);
    g_point(const g_point& p);
    g_point(const G_POINT& p);
    // The midpoint of a and b.
    g_point(g_point& a, g_point& b);
    // The point at signed distance d from p along l, towards increasing x (or y when vertical).
    g_point(line& l, g_point& p, double d);
    g_point(line& l);
    g_point(circle& c);
    g_point(arc& a);
    g_point(ray& r);
    g_point(polygon& p);
    g_point(const poly_member& m);
    g_point(const geoitem& i);
    g_point(const geolist& l);
    g_point(const geolist_ref& r);

    g_point& operator=(const g_point& p);
    g_point& operator=(circle& c);
    // The foot of the perpendicular from this point onto l.
    g_point& operator=(line& l);
    // The point of s nearest to this point.
    g_point& operator=(segment& s);
    g_point& operator=(polygon& p);
    g_point& operator=(poly_member& m);
    g_point& operator=(geoitem i);
    // Moves the point onto a point, line or circle; false with GeoError 3 for other objects.
    bool operator=(geobject& o);
    bool operator=(geolist_ref& r);
    bool operator=(const geolist& l);

    double& x() { return rec.x; }
    double& y() { return rec.y; }

    double operator*(g_point& q);
    g_point operator*(double k);
    g_point& operator*=(double k);
    double dist();
    polygon operator+(g_point& q);
    polygon operator+(segment& s);
    // Rotation about the origin; the radian form is wrapped into [-pi, pi] first.
    geobject* rotate(angle a);
    geobject* rotate(double a);
    // Moves by (dx, dy) and turns clockwise about c, with cs and sn the cosine and sine.
    void Transform(double dx, double dy, g_point& c, double cs, double sn);

    bool operator==(const g_point& q) const;
    bool operator!=(const g_point& q) const;
    // Exact: both coordinates smaller.
    bool operator<(const g_point& q) const;
    // Incidence: this point lies on o.
    bool operator==(const geobject& o) const;
    bool operator!=(const geobject& o) const;

    // Parameter of the projection on the segment's line: 0 at its start, 1 at its end.
    double position(segment& s);
    // Fraction of the arc's sweep from its start to this point.
    double position(arc& a);
    double position(geobject& o);

    GEO_OBJECT_SLOTS(g_point);
};
