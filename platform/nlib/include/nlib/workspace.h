/* Work areas and the arrays and records allocated in them. Array sizes are
 * given as highest indices: S_getr1d(n, ws) gives n + 1 doubles. Every
 * allocator answers null when the sizes are negative, the work area is not
 * open or memory runs out. */
#ifndef NLIB_WORKSPACE_H
#define NLIB_WORKSPACE_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opens a work area in the caller's record. */
short N_inurbs(stacks* ws);
/* Releases everything allocated in the work area; closing twice is harmless. */
short N_enurbs(stacks* ws);

double* S_getr1d(long n, stacks* ws);
double** S_getr2d(long rows, long columns, stacks* ws);
double*** S_getr3d(long a, long b, long c, stacks* ws);
point* S_getp1d(long n, stacks* ws);
point** S_getp2d(long rows, long columns, stacks* ws);
int* S_geti1d(long n, stacks* ws);
int** S_geti2d(long rows, long columns, stacks* ws);
curve** S_getcua(long n, stacks* ws);
surface** S_getsua(long n, stacks* ws);

/* An empty curve or surface record. */
curve* S_getcus(stacks* ws);
surface* S_getsus(stacks* ws);

/* A matrix header with storage, as M_getrma gives it. */
rmatrix* S_getrma(long maxRow, long maxCol, long lowIndex, long kind, stacks* ws);

#ifdef __cplusplus
}
#endif

#endif
