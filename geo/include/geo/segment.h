#pragma once

#include "geo/geobject.h"

class arc;
class polygon;
class geoitem;

// The bounded straight piece from a start to an end point, with flags that say whether it is
// vertical or horizontal within GeoSnap. It also serves as the bounding frame of every shape.
class GEO_API segment : public geobject {
public:
    G_POINT from;
    G_POINT to;
    int vertical;
    int horizontal;

    segment();
    segment(const segment& other);
    segment(const g_point& p, const g_point& q);
    // The chord of the arc.
    segment(arc& a);
    segment(geoitem item);
    segment(geolist& list);

    segment& operator=(const segment& other);
    char operator=(geoitem item);
    char operator=(polygon& p);
    char operator=(geolist& list);
    geobject* move(g_point& p, g_point& q);

    g_point start();
    g_point end();
    g_point operator()(double t);
    g_point middle();
    g_point center();
    double length();
    bool operator==(segment& o);
    bool operator!=(segment& o);
    bool operator==(g_point& p);
    char IsHit(g_point& p, float tol);
    char IsHit(g_point& p, float tol, double& dist, g_point& nearest);
    G_POINT GetClosestPoint(G_POINT& p);
    // Becomes the diagonal of the smallest axis-parallel box holding both segments.
    segment& operator+=(segment& o);

    GEO_OBJECT_SLOTS(segment);

private:
    int updateOrtogonality();
};
