#pragma once

#include "point_kernel.h"

// Choice between two common tangents of two circles by side. The touching points come in pairs
// (t[i] on the first circle, t[i + 1] on the second); of the pairs starting at first and at
// first + 2, the one whose first point lies left of the line of centres (c0 -> c1) when left is
// set, the other one otherwise. Answers the index of the chosen pair's first point.
inline int TangentPairBySide(const G_POINT* t, int first, const G_POINT& c0, const G_POINT& c1,
                             bool left) {
    return IsLeftOf(t[first], c0, c1) == left ? first : first + 2;
}
