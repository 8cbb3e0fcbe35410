// Consistency checks of curve and surface records, and the sizing of their
// storage. Checks return 0 or the status that describes the first fault.
#pragma once

#include "nlib/errors.h"
#include "nlib/records.h"
#include "workspace_alloc.h"

namespace nlib {

// Highest degree the library accepts; it bounds every work array.
constexpr short maxDegree = 64;
// Highest control point index the library accepts in one direction.
constexpr long maxIndex = 1L << 24;

// The counts of one direction of a record: empty for n < 0, else as checkCounts.
inline short checkDirection(short p, long n, long m) {
    if (n < 0)
        return NLIB_EMPTY;
    if (n > maxIndex)
        return NLIB_BAD_SIZE;
    if (p < 1 || p > maxDegree)
        return NLIB_BAD_DEGREE;
    if (n < p || m != n + p + 1)
        return NLIB_BAD_SIZE;
    return NLIB_OK;
}

// The counts of one direction: degree p in range, highest control index
// n >= p and highest knot index m = n + p + 1.
inline short checkCounts(short p, long n, long m) {
    return n < 0 ? NLIB_BAD_SIZE : checkDirection(p, n, m);
}

// Sizes and storage agree: degree in range, n >= degree, m = n + degree + 1. Inline: every
// evaluation makes them.
inline short checkCurveShape(const curve* c) {
    if (c == nullptr)
        return NLIB_BAD_ARGUMENT;
    if (short status = checkDirection(c->degree, c->maxPoint, c->maxKnot))
        return status;
    if (c->points == nullptr || c->knots == nullptr || c->pointCapacity <= c->maxPoint ||
        c->knotCapacity <= c->maxKnot || (c->dimension != 2 && c->dimension != 3))
        return NLIB_BAD_SIZE;
    return NLIB_OK;
}

inline short checkSurfaceShape(const surface* s) {
    if (s == nullptr)
        return NLIB_BAD_ARGUMENT;
    if (short status = checkDirection(s->degreeU, s->maxPointU, s->maxKnotU))
        return status;
    if (short status = checkDirection(s->degreeV, s->maxPointV, s->maxKnotV))
        return status;
    if (s->net == nullptr || s->knotsU == nullptr || s->knotsV == nullptr ||
        s->rowCapacity <= s->maxPointU || s->columnCapacity <= s->maxPointV ||
        s->knotCapacityU <= s->maxKnotU || s->knotCapacityV <= s->maxKnotV)
        return NLIB_BAD_SIZE;
    return NLIB_OK;
}

// The shape, and knot vectors that are finite, non-decreasing and span a
// non-empty parameter range.
short checkCurve(const curve* c);
short checkSurface(const surface* s);

short checkKnots(const double* knots, long maxKnot, short degree, long maxPoint);

// Gives the record room for the sizes (reusing storage that is large enough)
// and sets them; the record is unchanged when memory runs out. New room holds
// zeros unless the caller, about to write every point and knot, asks for it
// unset.
short sizeCurve(curve* c, short degree, long maxPoint, stacks* ws,
                Content content = Content::zeros);
short sizeSurface(surface* s, short degreeU, short degreeV, long maxPointU, long maxPointV,
                  stacks* ws, Content content = Content::zeros);

} // namespace nlib
