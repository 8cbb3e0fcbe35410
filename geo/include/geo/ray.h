#pragma once

#include "geo/geobject.h"

class arc;
class geoitem;

// A half-line: an origin and a direction angle in radians.
class GEO_API ray : public geobject {
public:
    G_POINT origin;
    double direction;

    ray();
    ray(const ray& other);
    ray(double a, g_point& p);
    ray(g_point& p, double a);
    // From the arc's centre along the bisector of its range.
    ray(arc& a);
    ray(geoitem it);
    ray(geolist& list);

    ray& operator=(const ray& other);
    char operator=(geoitem it);
    char operator=(geolist& list);
    bool operator==(ray& o);
    bool operator!=(ray& o);

    GEO_OBJECT_SLOTS(ray);
};
