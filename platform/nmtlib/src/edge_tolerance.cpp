/*
 * Raises an edge's tolerance, or sets it outright, rejecting negatives and NaN.
 */
#include "IwEdge.h"

#include <algorithm>

long IwEdge::SetTolerance(double tolerance, int outright) {
    if (!(tolerance >= 0.0))
        return IW_ERR_GENERAL;
    return SetTolerance(outright ? tolerance : std::max(tolerance, GetTolerance()));
}
