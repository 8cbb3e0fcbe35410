/* Circular and conic arcs as rational quadratic NURBS curves: the exact arc
 * of a circle, the open conic arc through two points with their tangents and
 * a shoulder point, the halving of a conic Bezier arc, and the non-rational
 * approximation of a circular arc. */
#ifndef NLIB_CONICS_H
#define NLIB_CONICS_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The arc of the circle about centre with radius r in the plane of the
 * directions x and y (made unit), from angle a0 to a1 degrees measured from x
 * towards y, with a1 - a0 in (0, 360]. degree must be 2. One to four equal
 * rational quadratic sectors (at most 90, 180, 270 or 360 degrees of span,
 * 1e-9 degrees of slack), middle weights cos(s / 2), sector boundaries
 * doubled at k / n of the range [0, 1]. */
short N_concir(const point* centre, const point* x, const point* y, double r, double a0, double a1,
               short degree, curve* c, stacks* ws);

/* The arc of the ellipse about centre with semi-axis rx along x and ry along
 * y (x and y made unit) from angle a0 to a1 degrees: the arc of N_concir of
 * radius rx (which must be positive) squashed by ry / rx towards the x axis,
 * same knots and weights. */
short N_conell(const point* centre, const point* x, const point* y, double rx, double ry, double a0,
               double a1, short degree, curve* c, stacks* ws);

/* Halves the rational quadratic Bezier arc p0, p1, p2 (homogeneous; p0 and
 * p2 of weight 1, p1 of weight greater than -1, 0 for a control point at
 * infinity whose weighted part is a direction) at its middle: the left half
 * is p0, q1, s and the right half s, r1, p2, with s of weight 1. */
short B_splcon(const hpoint* p0, const hpoint* p1, const hpoint* p2, hpoint* q1, hpoint* s,
               hpoint* r1);

/* The open conic arc from p0 along tangent t0 to p2, arriving along t2,
 * through the shoulder point p: degree 2 over [0, 1], one, two or four
 * segments with end weights 1. Tangent lines that miss each other, a shoulder
 * point off the conic's span or a middle weight of -1 or less are refused. */
short N_conarc(const point* p0, const point* t0, const point* p2, const point* t2, const point* p,
               curve* c, stacks* ws);

/* A non-rational cubic over [0, 1] within tolerance of the circular arc of
 * N_concir (angles in degrees). Only the form (0, 0, 4, tolerance, 1) of the
 * five options is offered. */
short N_appcir(const point* centre, const point* x, const point* y, double r, double a0, double a1,
               short option1, short option2, short option3, double tolerance, short option4,
               curve* c, stacks* ws);

#ifdef __cplusplus
}
#endif

#endif
