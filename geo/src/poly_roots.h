#pragma once

#include "geo/records.h"

// Closed-form real roots of polynomials of degree 2, 3 and 4, and the rotated local frame that
// several constructions solve in. A polynomial is given lowest power first, c[0] + c[1]·x + ...,
// with a non-zero leading coefficient. Roots are written in the order the formulas produce them,
// not sorted: callers that take the first root rely on that order.

// -1e-06 < x < 1e-06.
bool IsNearZero(double x);
// The signed real cube root; 0 for a near-zero x.
double CubeRoot(double x);
// c[3] -> s[2]: 0, 1 (a near-double root) or 2 roots, +sqrt(D) first.
int SolveQuadratic(const double c[3], double s[2]);
// c[4] -> s[3]: 1, 2 or 3 roots.
int SolveCubic(const double c[4], double s[3]);
// c[5] -> s[4]: 0 to 4 roots; a root reached through both quadratic factors is written twice.
int SolveQuartic(const double c[5], double s[4]);

// p seen from origin in a frame turned so that g and h are the sine and cosine (or their
// negatives) of its rotation; ToWorldFrame undoes it for the pairs the callers use.
G_POINT ToLocalFrame(const G_POINT& p, const G_POINT& origin, double g, double h);
G_POINT ToWorldFrame(const G_POINT& p, const G_POINT& offset, double g, double h);
