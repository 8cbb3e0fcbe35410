#pragma once

#include "geo/geobject.h"

class circle;
class arc;
class ray;
class poly_member;
class geoitem;

// An angle value in radians: a direction or a turn, the argument of every move and rotate.
// Numbers given to its constructors and comparisons are degrees unless a member says otherwise.
class GEO_API angle : public geobject {
public:
    double value;

    angle();
    angle(const angle& other);
    angle(double d);
    angle(double d, double m);
    angle(double d, double m, double s);
    // unit 'r': v in radians; 'q': the diagonal direction of quadrant v; anything else: degrees.
    angle(double v, char unit);
    angle(g_point& v);
    angle(g_point& a, g_point& b);
    angle(g_point& a, g_point& b, g_point& c);
    angle(line& l);
    angle(line& l1, line& l2);
    angle(line& l1, int f1, line& l2, int f2);
    angle(geobject& a, geobject& b);
    angle(segment& s);
    angle(arc& a);
    angle(ray& r);
    angle(poly_member& m);
    angle(geoitem it);
    angle(const geolist& l);

    angle& operator=(const angle& other);
    angle& operator=(double d);
    angle& operator=(line& l);
    bool operator=(segment& s);
    angle& operator=(arc& a);
    angle& operator=(poly_member& m);
    char operator=(geoitem it);
    char operator=(const geolist& l);

    double rad();
    double deg();
    operator double();
    double sin();
    double cos();
    double tan();
    double atan();
    char quadrant();

    angle operator-(angle& other);
    angle operator-(double d);
    angle& operator+=(double d);
    angle& operator-=(double d);
    angle& operator*=(double f);
    angle& operator/=(double f);

    bool operator==(const angle& w) const;
    bool operator!=(const angle& w) const;
    bool operator<(const angle& w) const;
    bool operator>(const angle& w) const;
    bool operator>=(const angle& w) const;
    bool operator<=(const angle& w) const;
    bool operator==(double d) const;
    bool operator!=(double d) const;
    bool operator<(double d) const;
    bool operator>(double d) const;
    bool operator>=(double d) const;
    bool operator<=(double d) const;
    // The angle lies within the arc's angular range.
    char operator==(arc& a) const;
    char operator!=(arc& a) const;

    GEO_OBJECT_SLOTS(angle);
};

GEO_API angle operator+(angle& a, angle& b);
