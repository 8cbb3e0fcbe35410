#pragma once

#include "geo/records.h"

// Directions, seen from the circle's centre, of the points where a shape meets the circle,
// inserted into the scratch array from index first so that they stand in counter-clockwise
// order. Answers how many it inserted; a shape it does not cross (points, angles, unknown kinds)
// gives 0. Lists and list items are crossed cell by cell.
short GeoCircleCrossings(const CIRCLE& c, const geobject& o, double*& scratch, short first);
// The same for one list cell: an object cell crosses its object, an owned segment, arc, polygon
// or ray value crosses the value in the pool; other cells give 0.
short CellCircleCrossings(const CIRCLE& c, const list_item& cell, double*& scratch, short first);

// Inserts the angles in turn from index first; an angle that finds no room is dropped, and the
// others go on. Answers how many it inserted.
short InsertCrossingAngles(const double* angles, int count, double*& scratch, short first);
// The same for the directions from the centre c to the given points.
short InsertCrossingDirections(const G_POINT& c, const G_POINT* points, int count, double*& scratch,
                               short first);
