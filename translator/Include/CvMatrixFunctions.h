#pragma once

// Operations on NLib transformation matrices: 4 x 4 matrices whose row i gives output coordinate
// i, with the linear part in columns 0 to 2, the translation in column 3 and the homogeneous
// divisor at [3][3]. An empty matrix (no storage) stands for the identity.

#include "nlib/records.h"

// Sets every element to 1 on the diagonal and 0 elsewhere; a matrix that is not square is a
// programming error that ends the process.
void IdentityMatrix(rmatrix& m);

// Composes in place: target becomes m applied after target. 1000; 1005 (continuing assertion)
// when target is empty; 1001 when NLib cannot form the product.
long TransformTransform(rmatrix& target, const rmatrix* m);

// As above, except that an empty target is first given 4 x 4 storage in ws and becomes a copy of
// m (the identity when m is empty too). 1001 when that storage cannot be had.
long TransformTransform(rmatrix& target, const rmatrix* m, stacks* ws);

// Applies the linear part to a vector and divides by the homogeneous divisor; the translation is
// not applied. 1000; 1001 when m is not a 4 x 4 matrix or its divisor is 0 (v unchanged).
long TransformVector(const rmatrix* m, point& v);

// As above, then length receives the length of the image and the image is normalised.
long TransformVector(const rmatrix* m, point& v, double& length);
// Gives m (initialised or empty) 4 x 4 storage in ws holding a uniform scaling by s about the
// origin (the homogeneous divisor 1 / s). 1001 for s = 0 or when the storage cannot be had.
long MakeUniformScaleMatrix(double s, stacks* ws, rmatrix& m);
