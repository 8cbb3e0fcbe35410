/* Matrices whose storage lives in a work area. An empty matrix (no storage)
 * stands for no transformation and acts as the identity in products. */
#ifndef NLIB_MATRIX_H
#define NLIB_MATRIX_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Initialises a header. A header that holds storage of a work area still open
 * (as S_getrma gives it) keeps that storage, set to the identity; any other
 * header becomes empty. */
short M_inirma(rmatrix* m);

/* Gives the header new storage in the work area. The lowest index must be 0.
 * kind 4: a 4 x 4 homogeneous transformation (highest indices 3 and 3)
 * starting as the identity; kind 0: a matrix of any size starting as zeros. */
short M_getrma(rmatrix* m, long maxRow, long maxCol, long lowIndex, long kind, stacks* ws);

/* 1 when the matrix is empty (also for a null pointer), else 0. */
short M_isrman(const rmatrix* m);

/* The element rows; a non-zero status and null rows when there is no storage. */
short M_rmarmp(const rmatrix* m, double*** rows);

/* product = a * b (b applied first). The product may be one of the factors;
 * it gets storage from the work area when it has none of the right size. */
short M_rmamul(const rmatrix* a, const rmatrix* b, rmatrix* product, stacks* ws);

/* Whether a op b (op 1 +, 2 -, 3 *, 4 /) gives a finite result: 0 when it
 * does, non-zero on overflow, division by zero or a non-finite operand. */
short M_chkfop(double a, double b, short op);

#ifdef __cplusplus
}
#endif

#endif
