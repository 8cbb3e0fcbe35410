#pragma once

#include "geo/geobject.h"

class circle;
class poly_member;
class geoitem;

// A circular arc: a circle and the counter-clockwise range from its start to its end angle.
class GEO_API arc : public geobject {
public:
    ARC rec;

    arc();
    arc(ARC& r);
    arc(const arc& other);
    // Centre c, radius |cp|, from the direction of p to the direction of q.
    arc(g_point& c, g_point& p, g_point& q);
    arc(geoitem it);
    arc(poly_member& m);
    arc(geolist& list);

    arc& operator=(const arc& other);
    char operator=(geoitem it);
    char operator=(poly_member& m);
    char operator=(geolist& list);
    arc& operator=(g_point& c);
    arc& operator=(double r);
    geobject* move(g_point& c, g_point& p, g_point& q);

    double rad();
    g_point center();
    g_point start();
    g_point end();
    double perimeter();
    // Exchanges start and end: the complementary arc of the same circle.
    arc& operator-();
    bool operator==(arc& o);
    bool operator!=(arc& o);
    bool operator==(circle& c);
    bool operator!=(circle& c);

    GEO_OBJECT_SLOTS(arc);
};
