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

#ifdef __cplusplus
}
#endif

#endif
