/* Arc length and reparameterization: the parameter at which a share of a
 * curve's length is reached, a function fitted through sampled values, and a
 * curve composed with such a function. */
#ifndef NLIB_APPROXIMATION_H
#define NLIB_APPROXIMATION_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A scalar B-spline function over [knots[degree], knots[maxPoint + 1]]:
 * control values 0..maxPoint and knots 0..maxPoint + degree + 1; maxPoint is
 * -1 while the record is empty. Storage lies in a work area. */
typedef struct cfunction {
    short degree;
    long maxPoint;
    double* values;
    double* knots;
} cfunction;

/* An empty function record. */
short U_inicfn(cfunction* f);

/* Fits f through values[0..n] (n >= 1) taken at the n + 1 equally spaced
 * abscissae of [0, 1]. Degree 3 with kind 2 is the form offered: a piecewise
 * cubic through every value whose slopes keep it monotone wherever the values
 * are (double interior knots, so once continuously differentiable). */
short N_fitgfi(const double* values, long n, short degree, short kind, cfunction* f, stacks* ws);

/* The parameter of c at which the share fraction (0 to 1) of its length is
 * reached. The length is integrated by Gauss-Legendre rule (method 2, the
 * only one offered) over pieces no longer than step times the range and cut
 * at every knot; the parameter is found to within tolerance of length. When
 * *length is negative it receives the curve's length; otherwise the share is
 * taken of the length given. */
short N_gprpal(const curve* c, double fraction, double step, double tolerance, short method,
               double* length, double* parameter);

/* The non-rational cubic in out (storage from ws) that runs through c at
 * f(s) over the range of f: a cubic Hermite piece for every half span of f,
 * matching the points and the one-sided derivatives of c(f(s)) at the ends of
 * each piece. Every value of f must lie in the range of c. */
short N_gprcrp(const curve* c, const cfunction* f, curve* out, stacks* scratch, stacks* ws);

/* The point of s nearest to p: damped Newton steps from the best of (u0, v0)
 * and the eight nearest points of a 17 x 17 grid, kept inside the rectangle,
 * until the parameters settle. *u, *v and *foot receive the result. The two
 * tolerances must be positive; the search runs to rounding whatever they
 * are. */
short N_gprsin(const surface* s, const point* p, double u0, double v0, double tolerance,
               double parameterTolerance, double* u, double* v, point* foot);

/* A routine that gives the point of a curve at t; non-zero when it cannot. */
typedef short (*nlib_curve_routine)(double t, point* p);

/* A non-rational cubic over [a, b] within tolerance of the curve that routine
 * evaluates. Only the form (0, 0, 3, 2, null, tolerance, 1.0, 1e-6) of the
 * options is offered. */
short N_apppca(nlib_curve_routine routine, double a, double b, short option1, short option2,
               short degree, short continuity, const double* parameters, double tolerance,
               double factor, double step, curve* out, stacks* ws);

/* A non-rational cubic over the range of c within tolerance of the planar
 * offset of c at the signed distance: the point C(t) + distance (n x C'(t))
 * made unit, n the plane's normal. Only the form (3, 1, 1) of the options
 * is offered; c must be regular. */
short N_appocs(const curve* c, const point* normal, double distance, short degree, short option1,
               short option2, double tolerance, curve* out, stacks* ws);

/* A non-rational cubic through points[0..n] (n >= 1: the count is the
 * highest index, so runs fitted one after another share their end points),
 * over [0, 1] with chord-length parameters. Point i is interpolated with the
 * tangent of the parabola through it and its neighbours (at the ends, through
 * the first or last three points); then interior knots are removed while the
 * curve stays within tolerance of that interpolant, so every point lies
 * within tolerance and the two end points are kept exactly. closed 1 with
 * n >= 3 and the last point within tolerance of the first takes the tangents
 * at both ends across the seam, so the closed curve turns smoothly there;
 * otherwise the curve is fitted open. The end conditions must be 2 and the
 * parameterization 1 (chord length), the only form offered. Two consecutive
 * points that coincide are refused. */
short N_fitcae(const point* points, long n, short closed, short startCondition, short endCondition,
               double tolerance, short parameterization, curve* out, stacks* ws);

/* The classes of N_surtyp. */
#define NLIB_SURFACE_GENERAL 1
#define NLIB_SURFACE_PLANAR 3
#define NLIB_SURFACE_POINT 10

/* Classifies s by its control points within tolerance: NLIB_SURFACE_POINT when they all
 * coincide, NLIB_SURFACE_PLANAR when they lie in one plane, else NLIB_SURFACE_GENERAL. a and b
 * are the first control point and the one farthest from it. */
short N_surtyp(const surface* s, double tolerance, short* type, point* a, point* b);

/* Estimated bounds of |O_uu|, |O_uv| and |O_vv| over the rectangle of s, where O = S + d N is s
 * moved by d along its unit normal: the largest second differences on a grid of 8 by 8 cells.
 * Where the normal vanishes (a pole) it is taken from a point just inside the rectangle. */
short N_surbod(const surface* s, double d, double* a, double* b, double* c);

/* A non-rational bicubic surface within tolerance of s moved by d along its unit normal, over
 * the rectangle of s: Hermite patches on an even grid (derivatives by differences), the grid
 * doubled in each direction until its mid-points are within tolerance, at most 256 cells a
 * direction. p and q (degrees of s raised to at least 2) and the form 4 are checked only. */
short N_apposs(const surface* s, double d, short p, short q, short form, double tolerance,
               double tolerance2, surface* out, stacks* ws);

/* A non-rational bicubic within tolerance of profile swept along path: u along the path, v
 * along the profile, both over their ranges (so a closed profile turning counter-clockwise about
 * the path's tangent gives a normal pointing inwards). The profile is given in a frame whose z axis
 * is ref and whose origin goes to the path's start; that frame is turned so that ref runs along the
 * first tangent of the path, then carried along by a rotation-minimizing frame. The options
 * must be 0, 0, 0.0, 3 and 1. */
short N_ascsws(const curve* path, const curve* profile, const point* ref, short option1,
               short option2, double twist, short option3, short option4, double tolerance,
               surface* out, stacks* ws);

#ifdef __cplusplus
}
#endif

#endif
