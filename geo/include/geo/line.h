#pragma once

#include "geo/geobject.h"

class circle;
class arc;
class ray;
class poly_member;
class geoitem;

// The infinite straight line in slope-intercept form; a vertical line has slope 100001.0 and
// keeps its x in the intercept.
class GEO_API line : public geobject {
public:
    LINE rec;

    line();
    line(double m, double b);
    line(const line& other);
    line(LINE& r);
    // The parallel to l at signed distance d.
    line(const line& l, double d);
    line(const g_point& p, const g_point& q);
    line(segment& s);
    line(poly_member& a, poly_member& b);
    // Through the origin and p.
    line(g_point& p);
    // Through p parallel to l.
    line(g_point& p, line& l);
    // Through p perpendicular to l.
    line(line& l, g_point& p);
    line(angle& a);
    line(ray& r);
    line(arc& a);
    line(geoitem item);
    line(const geolist& list);

    line& operator=(line other);
    // Keeps the slope and moves the line through p.
    void operator=(const g_point& p);
    char operator=(segment& s);
    char operator=(geoitem item);
    char operator=(geobject* o);
    char operator=(const geolist& list);
    void SetVertical(double x);
    void SetHorizontal(double y);

    double& ltan() { return rec.ltan; }
    double& laxe() { return rec.laxe; }
    // Tangent of the angle from this line to the other, from the raw slopes.
    double ltan(line& other);
    double y(double x);
    double x(double y);
    double signedDist(g_point& p);
    bool IsVertical();
    bool IsParallel(line& other);
    bool operator==(line o);
    bool operator!=(line o);
    bool operator==(g_point& p);
    bool operator<(const line& other);

    GEO_OBJECT_SLOTS(line);
};
