#pragma once

#include "geo/api.h"

// Process-wide tolerances and error state of the library, reachable by reference so that a
// caller can read and change them. Every test within tolerance is strict.

// Distance tolerance: points, coordinates and lengths closer than this are equal.
GEO_API double& GeoSnap();
// Tolerance for slopes, angles in radians and other dimensionless differences.
GEO_API double& GeoDif();
// Code of the last failed construction or query: 0 none, 1 no solution or degenerate input,
// 2 allocation failure or unusable count, 3 unsupported types or list shape.
GEO_API char& GeoError();

// |a - b| < GeoSnap.
GEO_API bool GeoEQ(double a, double b);
// |a - b| > GeoSnap (at exactly GeoSnap both GeoEQ and GeoNE are false).
GEO_API bool GeoNE(double a, double b);
// a < b - GeoSnap.
GEO_API bool GeoLT(double a, double b);
// a > b + GeoSnap.
GEO_API bool GeoGT(double a, double b);
