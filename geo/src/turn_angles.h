#pragma once

#include "geo/records.h"

// Directions that the shapes derive from an angular range or from a mirror line, in radians.

// The direction the fraction t of the way from s to e, turning the short way round (so the
// middle of a range wider than pi lies outside it).
double AngleAtFraction(double s, double e, double t);
// Twice the direction of l (pi for a steep line): reflection in l sends a direction a to this
// value minus a.
double MirrorTurn(const LINE& l);
