#pragma once

// NLib surfaces built from analytic data and checked against that data before they are handed
// out: the bicubic patch of a height field from its corner values, slopes and twists, and the
// upper sheet of a hyperboloid of two sheets. A surface that does not reproduce its data gives
// 2329.

#include "nlib/records.h"

// The bicubic Bezier patch over [0, 1] x [0, 1] whose point at (s, t) lies above
// (u[0] + s (u[1] - u[0]), v[0] + t (v[1] - v[0])) and which has, at the corner (u[i], v[j]), the
// height z[i][j], the slopes dzdu[i][j] and dzdv[i][j] and the twist twist[i][j]; in ws.
long CvMakeSplinePatch(stacks* ws, const double u[2], const double v[2], const double z[2][2],
                       const double dzdu[2][2], const double dzdv[2][2], const double twist[2][2],
                       surface*& out);

// The upper sheet of x^2 / a^2 + y^2 / b^2 - z^2 / c^2 = -1 from its apex up to the height
// (above c), turned through angle degrees about the z axis (flag passed to the revolution), into
// the caller's record result in ws. 1005 for a height not above c.
long CvMakeUpperSheetOfHyperboloid(stacks* ws, double a, double b, double c, double height,
                                   double angle, short flag, surface* result);
