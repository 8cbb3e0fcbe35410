#pragma once

#include "geo/records.h"

// The process-wide scratch array in which intersection queries collect their crossing points,
// kept in order along the crossed line. The routine that starts a collection holds the array
// (null at first), passes it down by reference and frees it with FreeScratch when done.

// Inserts p among the n points of the array in order of x (of y when the slope m marks a
// vertical line), ascending unless GeoScratchDescending is set, scanning from GeoScratchStart.
// A point within GeoSnap of the one at its place is dropped (0) unless
// GeoScratchKeepDuplicates is set. The array must have room for n + 1 points.
char AddCrossing(G_POINT* array, const G_POINT& p, short n, double m);
// Inserts p1 and, when k is 2, p2, growing the array first when it is short of room; answers
// how many were inserted (0 with GeoError 2 when it cannot grow).
char AddCrossings(const G_POINT& p1, const G_POINT& p2, char k, G_POINT*& array, short n, double m);
// Inserts p at its place among the n points, first growing the array by two cells when it is
// full; answers 1 when inserted, 0 when dropped as a duplicate or when the array cannot grow
// (then GeoError 2 and GeoScratchCount 0).
char InsertCrossing(G_POINT*& array, const G_POINT& p, short n, double m);
// Frees the array and sets GeoScratchCount back to 0.
void FreeScratch(G_POINT*& array);
