// 4 x 4 transformation matrices as the geometry and transformation routines
// read and write them.
#pragma once

#include "nlib/records.h"

namespace nlib {

// A matrix with 4 x 4 storage.
bool isTransform(const rmatrix* m);

// Gives an empty matrix 4 x 4 storage from the work area; a matrix that has
// storage must already be 4 x 4.
short ensureTransform(rmatrix* m, stacks* ws);

// Writes the affine map p -> L p + t (L by rows) into a 4 x 4 matrix.
void writeAffine(rmatrix* m, const double linear[3][3], const point& translation);

} // namespace nlib
