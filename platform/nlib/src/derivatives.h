// Points and derivatives of rational curves and surfaces, shared by the
// evaluation routines and the closure tests. They check the record and the
// parameters and return a status; they record no error themselves.
#pragma once

#include "nlib/records.h"

namespace nlib {

// Highest derivative order the library computes.
constexpr int maxDerivativeOrder = 16;

// ders[0..order] of the curve at t.
short curveDerivatives(const curve* c, double t, short side, int order, point* ders);

// ders[i * (kv + 1) + j] = d^(i+j) S / du^i dv^j, i <= ku, j <= kv; ders holds
// (ku + 1) * (kv + 1) points.
short surfaceDerivatives(const surface* s, double u, double v, short uSide, short vSide, int ku,
                         int kv, point* ders);

} // namespace nlib
