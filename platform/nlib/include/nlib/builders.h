/* Builders of NURBS curves, surfaces and matrices from IGES entities: the
 * composite curve (102), the conic arc (104), copious data (106), the plane
 * (108), the line (110), the parametric spline curve (112) and surface (114),
 * the ruled surface (118), the surface of revolution (120), the tabulated
 * cylinder (122), the transformation matrix (124) and the rational B-spline
 * curve (126) and surface (128). */
#ifndef NLIB_BUILDERS_H
#define NLIB_BUILDERS_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The curves pieces[0..last] joined end to end into one clamped curve of the
 * highest of their degrees: each piece keeps the length of its parameter
 * range, the first starting at 0. Joints are shared control points (the
 * middle of the two ends); an end more than tolerance from the next start is
 * refused. option must be 6. */
short N_igs102(long last, curve** pieces, short option, double tolerance, curve* out,
               stacks* scratch, stacks* ws);

/* The arc of the conic A x^2 + B xy + C y^2 + D x + E y + F = 0 in the plane
 * z = zt, in standard position (B, D and E zero for an ellipse or a
 * hyperbola; y = -(A x^2 + F) / E or x = -(C y^2 + F) / D for a parabola),
 * from (x1, y1) to (x2, y2): an ellipse counter-clockwise (the whole ellipse
 * when the two points are the same), a hyperbola along its branch, a
 * parabola between the two points. degree must be 2. Other conics are
 * refused. */
short N_igs104(double a, double b, double c, double d, double e, double f, double zt, double x1,
               double y1, double x2, double y2, short degree, curve* out, stacks* ws);

/* The line from (x0, y0, z0) to (x1, y1, z1) as a curve of degree 1 over
 * [0, 1]. */
short N_igs110(double x0, double y0, double z0, double x1, double y1, double z1, curve* out,
               stacks* ws);

/* The ruled surface from c0 (v = 0) to c1 (v = 1), u along the curves over the range of c0:
 * both curves clamped and raised to the higher of their degrees, then joined as N_cmsrls. */
short N_igs118(const curve* c0, const curve* c1, surface* s, stacks* scratch, stacks* ws);

/* The surface of c turned about the axis from a through a2, from start to end degrees
 * (0 < end - start <= 360): u along c over its range, v the angle in degrees from start to end,
 * laid out as the arcs of N_concir. */
short N_igs120(const point* a, const point* a2, const curve* c, double start, double end,
               surface* s, stacks* ws);

/* The tabulated cylinder of c moved so that its start point reaches end: u along c over its
 * range, v from 0 (c) to 1 (the moved copy). */
short N_igs122(const curve* c, const point* end, surface* s, stacks* ws);

/* The polyline through points[0..last] (last at least 1) as a curve of
 * degree 1, point i at parameter i. option must be 6. */
short N_igs106(long last, const point* points, short option, curve* out, stacks* ws);

/* The parametric spline of n cubic segments: segment i runs over
 * [breakpoints[i], breakpoints[i + 1]] (strictly increasing) and gives
 * coordinate a (0 x, 1 y, 2 z) as c[i][a][0] + c[i][a][1] s + c[i][a][2] s^2
 * + c[i][a][3] s^3 with s the distance from breakpoints[i]. The result is of
 * degree 3 over the same parameters, every breakpoint a knot of multiplicity 3;
 * a joint between segments that do not meet is the middle of the two ends. */
short N_igs112(long n, const double* breakpoints, double*** coefficients, curve* out, stacks* ws);

/* The curve c with every interior knot removed, as often as it can be, while
 * the curve moves by at most tolerance; out may be c. */
short N_toocra(const curve* c, double tolerance, curve* out, stacks* ws);

/* The transformation x' = R x + T (R by rows) into m, which gets 4 x 4
 * storage in ws when it has none. */
short N_igs124(const double r[3][3], double t1, double t2, double t3, rmatrix* m, stacks* ws);

/* The rational B-spline of degree m with control points points[0..k] and
 * weights weights[0..k] (positive) over the knots knots[0..k + m + 1],
 * restricted to range[0] < range[1] taken within the valid range
 * [knots[m], knots[k + 1]]. */
short N_igs126(long k, short m, const double* knots, const double* weights, const point* points,
               const double* range, curve* out, stacks* ws);

/* The plane a x + b y + c z = d as a bilinear patch over [0, 1] x [0, 1]
 * that covers the box: its corners lie above the corners of the box's extent
 * across the normal's largest component, and u x v runs along (a, b, c). A
 * null normal, or a box without extent across it, is refused. */
short N_igs108(double a, double b, double c, double d, const minmaxbox* box, surface* s,
               stacks* ws);

/* The parametric spline surface of m by n bicubic patches: patch (i, j) runs
 * over [uBreakpoints[i], uBreakpoints[i + 1]] x [vBreakpoints[j],
 * vBreakpoints[j + 1]] (both strictly increasing) and gives coordinate c (0 x,
 * 1 y, 2 z) as the sum over a, b = 0..3 of coefficients[i][j][16 c + a + 4 b]
 * s^a t^b, with s and t the distances from the patch's lower breakpoints. The
 * result is the exact bicubic over the same parameters, every breakpoint a
 * knot of multiplicity 3; where patches do not meet, their shared control
 * points are the middle of theirs. */
short N_igs114(long m, long n, const double* uBreakpoints, const double* vBreakpoints,
               double*** coefficients, surface* s, stacks* ws);

/* The surface s with every interior knot removed, as often as it can be,
 * while the surface moves by at most tolerance from s (checked on sampled
 * spans): directions 1 reduces u, 2 v, 3 both. The result is not exact
 * unless tolerance is 0. out may be s. */
short N_toosra(const surface* s, double tolerance, short directions, surface* out, stacks* ws);

/* The rational B-spline surface of degrees m1 (u) and m2 (v) with control
 * points points[0..k1][0..k2] and positive weights weights[0..k1][0..k2]
 * (indexed u first) over the knots uKnots[0..k1 + m1 + 1] and
 * vKnots[0..k2 + m2 + 1], restricted to the ranges uRange[0] < uRange[1] and
 * vRange[0] < vRange[1], each taken within its valid range. */
short N_igs128(long k1, long k2, short m1, short m2, const double* uKnots, const double* vKnots,
               double** weights, point** points, const double* uRange, const double* vRange,
               surface* s, stacks* ws);

#ifdef __cplusplus
}
#endif

#endif
