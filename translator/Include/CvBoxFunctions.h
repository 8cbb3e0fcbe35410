#pragma once

// Axis-aligned NLib boxes: forming them from points, growing them and moving them by a
// transformation matrix.

#include "nlib/records.h"

// The box of the single point p.
void SetBoxToPoint(const point& p, minmaxbox& box);

// Grows the box, per axis, to take in p.
void AddPointToBox(const point& p, minmaxbox& box);

// Grows box, per axis, to take in other.
void AccumlateBoxes(minmaxbox& box, const minmaxbox& other);

// Moves every side outwards by amount.
void WidenBox(minmaxbox& box, double amount);

// Moves every side outwards by percent of the box diagonal. A box whose minimum exceeds its
// maximum on some axis has no diagonal and is left as it is.
void ExpandBox(minmaxbox& box, double percent);

// Replaces the box by the box of the images of its eight corners. 1000; 1001 when a corner has
// no image under m (the box is then unchanged).
long TransformBox(minmaxbox& box, const rmatrix* m);
