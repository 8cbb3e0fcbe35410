#pragma once

#include "geo/g_point.h"
#include "geo_constants.h"
#include "poly_roots.h"

#include <cmath>

// What the drag and adjust solvers share: how they hand candidates back and how they read lines.

// Writes p as the next candidate of a solver unless a coordinate is not finite: degenerate
// input that slips past a solver's guards (a division by zero, the root of a negative number)
// yields no candidate rather than a point that is not a number.
inline void AppendCandidate(g_point* out, int& count, const G_POINT& p) {
    if (std::isfinite(p.x) && std::isfinite(p.y))
        out[count++].rec = p;
}

// The candidate p + base, the form in which the solvers that work relative to a base point
// hand their results back.
inline void AppendShifted(g_point* out, int& count, const G_POINT& p, const G_POINT& base) {
    AppendCandidate(out, count, G_POINT{p.x + base.x, p.y + base.y});
}

// The solvers take a line as vertical only when it carries the marker exactly.
inline bool IsMarkedVertical(const LINE& l) {
    return l.ltan == kVerticalSlope;
}

// Slopes beyond the vertical marker, either way, become the marker.
inline double ClampSlope(double k) {
    return std::fabs(k) > kVerticalSlope ? kVerticalSlope : k;
}

// The intercept of a sloped line at x = 0 once base is taken as the origin.
inline double RelativeIntercept(const LINE& l, const G_POINT& base) {
    return l.laxe + l.ltan * base.x - base.y;
}

// The root of a square that rounding may have pushed a hair below zero; a square clearly below
// zero has none (not a number, which the candidate filter drops).
inline double RootOfNearSquare(double v) {
    return IsNearZero(v) ? 0.0 : std::sqrt(v);
}
