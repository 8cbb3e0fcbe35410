#pragma once

#include "geo/geobject.h"

class circle;
class arc;
class poly_member;
class geoitem;

// A chain of vertices, closed when its last vertex repeats its first. Copies share one
// reference-counted body; changes of the vertices are seen by every sharer.
class GEO_API polygon : public geobject {
public:
    polygon_pr* body;

    polygon();
    // Empty, with room for n + 1 vertices.
    explicit polygon(short n);
    polygon(const polygon& other);
    // Views the caller's vertex record without ever freeing its array.
    polygon(POLY& p);
    polygon(const segment& s);
    // The square of half-side d about the origin, clockwise.
    polygon(double d);
    // The band of half-width d about l.
    polygon(line& l, double d);
    // The ring between the radii r + d and |r - d| about c's centre.
    polygon(circle& c, double d);
    polygon(circle& c);
    polygon(arc& a);
    // The axis-parallel rectangle with opposite corners a and b.
    polygon(g_point& a, g_point& b);
    polygon(const geolist& list);
    polygon(geoitem it);

    char operator=(polygon& o);
    char operator=(const segment& s);
    char operator=(geoitem& it);
    char operator=(const geolist& list);
    char operator=(geolist_ref& r);

    polygon& operator+(const g_point& p);
    polygon& operator+(const G_POINT& p);
    polygon& operator+(poly_member& m);
    // Joins o's chain to this one at a shared end point.
    polygon& operator+(const polygon& o);
    polygon& operator+(const segment& s);
    polygon& operator+(geoitem& it);
    char insert(short i, g_point& p);
    char insert(g_point& p, short i);
    char remove(short i);
    void load(double* xy, short n);
    void load(short n, double* xy);
    void reserve(short n);
    void clear();
    short& count();
    poly_member operator[](short i);
    segment getSide(short i);
    void close();
    char closed();
    // Reverses the direction of the chain.
    polygon& operator-();
    char clockwise();

    double perimeter();
    double area();
    g_point center();
    // A point just inside the boundary next to p.
    g_point GetInsidePoint(const g_point& p);

    // Common part, union and difference with a polygon or a list, as closed outlines.
    geolist_ref operator&&(geobject& o);
    geolist_ref operator||(geobject& o);
    geolist_ref operator-(geobject& o);
    char modify(polygon* o, char unite);

    GEO_OBJECT_SLOTS(polygon);
};
