/* The records of the NURBS library: points, boxes, matrices, lines, curves,
 * surfaces and the work areas that own everything allocated for them. */
#ifndef NLIB_RECORDS_H
#define NLIB_RECORDS_H

#ifdef __cplusplus
extern "C" {
#endif

/* A Euclidean point, a vector, or a parameter point (z = 0). */
typedef struct point {
    double x, y, z;
} point;

/* A homogeneous control point: the weighted coordinates and the weight. */
typedef struct hpoint {
    double x, y, z, w;
} hpoint;

/* An axis-aligned box. */
typedef struct minmaxbox {
    double xmin, xmax, ymin, ymax, zmin, zmax;
} minmaxbox;

/* A matrix header whose storage lies in a work area. A header without storage
 * (row == 0) is empty and stands for no transformation. Transformations are
 * 4 x 4: row i gives output coordinate i, columns 0..2 the linear part,
 * column 3 the translation, and [3][3] the homogeneous divisor. */
typedef struct rmatrix {
    long maxRow;
    long maxCol;
    double** row;
} rmatrix;

/* An infinite line through a point along a unit direction. */
typedef struct line {
    point origin;
    point direction;
} line;

/* A NURBS curve: degree p, control points 0..n, knots 0..m with m = n + p + 1.
 * Read and written only through the library's routines. */
typedef struct curve {
    short degree;
    short dimension; /* 3 for model-space curves, 2 for parameter-space curves */
    long maxPoint;   /* n, -1 while the record is empty */
    long maxKnot;    /* m */
    hpoint* points;
    double* knots;
    long pointCapacity;
    long knotCapacity;
} curve;

/* A NURBS surface: degrees p (u) and q (v), control net [0..n][0..m] indexed
 * u first, knots U[0..r] and V[0..s]. Read and written only through the
 * library's routines. */
typedef struct surface {
    short degreeU, degreeV;
    long maxPointU, maxPointV; /* n and m, -1 while the record is empty */
    long maxKnotU, maxKnotV;   /* r and s */
    hpoint** net;
    double* knotsU;
    double* knotsV;
    long rowCapacity, columnCapacity;
    long knotCapacityU, knotCapacityV;
} surface;

struct nlib_block;

/* A work area: every allocation taken from it is released by N_enurbs in one
 * step. It lives in caller-provided memory and must not be copied bytewise. */
typedef struct stacks {
    struct nlib_block* head;
    long blocks;
} stacks;

#ifdef __cplusplus
}
#endif

#endif
