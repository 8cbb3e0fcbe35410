#pragma once

#include "geo/api.h"

// Radial clamp updates: each narrows the admissible radius range of one angular sector from one
// geometric condition and answers whether any radius is left. The forms 2 take pairs of bounds.

GEO_API bool UpdateLin1ClampRadial(double* lo, double* hi, double a, double theta);
GEO_API bool UpdateCir1ClampRadial(double* lo, double* hi, double a, double b, double theta);
GEO_API bool UpdateLin2ClampRadial(double* lo, double* hi, double a, double b, double c);
GEO_API bool UpdateCir2ClampRadial(double* lo, double* hi, double a, double b, double c);
