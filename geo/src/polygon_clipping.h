#pragma once

#include "geo/geolist.h"

class polygon;

// The pieces of p's boundary inside o (inside set) or outside it, as owned segments and owned
// chains in the order of p's edges; empty for lines, points and angles.
geolist_ref ClipPolygon(const polygon& p, geobject& o, bool inside);
// Joins the pieces of a with those of b at matching ends into outlines, each started from a
// piece of a; the outlines of more than two vertices, closed or not, as owned chains.
geolist_ref AssembleOutlines(const geolist_ref& a, const geolist_ref& b);
