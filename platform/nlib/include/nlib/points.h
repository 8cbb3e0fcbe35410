/* Euclidean and homogeneous points: conversion, weights, combinations and
 * transformation. */
#ifndef NLIB_POINTS_H
#define NLIB_POINTS_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Euclidean coordinates and weight of a control point; a zero weight is
 * refused. */
short A_exteco(const hpoint* p, double* x, double* y, double* z);
short A_extwei(const hpoint* p, double* w);
short A_euclid(const hpoint* p, point* out);

/* Control point of weight 1, and of weight w: (w x, w y, w z, w). */
short A_poicpt(const point* p, hpoint* out);
short A_weight(const point* p, double w, hpoint* out);

/* centre + a x + b y. */
short A_cirpoi(const point* centre, const point* x, const point* y, double a, double b, point* out);
/* a p + b q. */
short A_compoi(const point* p, double a, const point* q, double b, point* out);

/* Image of a point under a 4 x 4 matrix, with the homogeneous division; an
 * empty matrix copies the point. */
short A_trapoi(const point* p, const rmatrix* m, point* out);

#ifdef __cplusplus
}
#endif

#endif
