#pragma once

#include "geo/g_point.h"

class circle;
class geoitem;

// A writable view of one vertex of a polygon, usable wherever a point is expected; it keeps a
// copy of the vertex and must not outlive the polygon body it views.
class GEO_API poly_member : public geobject {
public:
    POLY* poly;
    short index;
    g_point point;
    // 12 for a member of a polygon (writes allowed); 0 for an empty member (writes ignored).
    char owner;

    poly_member();
    poly_member(const poly_member& other);
    poly_member(POLY* p, short i, char owner);

    double& x();
    double& y();
    g_point& operator=(g_point& q);
    g_point& operator=(line& l);
    char operator=(poly_member& m);
    // Sets the interior angle at the vertex.
    char operator=(angle& a);
    char operator=(geolist_ref& r);
    char operator=(geolist& l);
    bool operator==(poly_member& m);
    bool operator==(g_point& q);
    bool operator!=(poly_member& m);
    bool operator!=(g_point& q);
    bool operator==(segment& s);
    bool operator==(circle& c);
    bool operator==(line& l);

    GEO_OBJECT_SLOTS(poly_member);
};
