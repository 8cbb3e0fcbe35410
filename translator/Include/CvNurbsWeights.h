#pragma once

// Bringing the rational weights of a NURBS curve or surface into the usable range 0.01 to 10 by
// one common scale, which leaves the shape unchanged.

// Rescales count weights when one lies outside the range. 1000 when they are in range (as given
// or after the scale); 1001, nothing changed, when no single scale brings them all into range
// (a ratio above 1000, or a weight that is not positive and finite); 1005 when a consistency
// check fails (no weights given).
long NormalizeWeightsIfOutOfRange(double* weights, unsigned count);

// The same over the rowCount x rowLength weights of a surface; after a scale, 1005 when a weight
// still lies outside the range.
long NormalizeWeightsIfOutOfRange(double** rows, unsigned rowCount, unsigned rowLength);
