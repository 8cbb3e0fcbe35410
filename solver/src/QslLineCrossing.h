#pragma once

#include <cmath>

#include "geo/records.h"
#include "geo/tolerance.h"

// The point where two lines cross, as the geometry library's crossing of two line objects gives
// it: the same operations in the same order, so the same bits, but without the result list and
// scratch array that the library's operator allocates for every call. False, the point as it
// was, for lines whose slopes differ by no more than GeoDif (parallel, or one line twice).
// A slope of 100001 or more stands for a vertical line, whose x is its intercept.
inline bool QslCrossLines(const LINE& first, const LINE& second, G_POINT& crossing) {
    constexpr double kVerticalSlope = 100001.0;
    if (!(std::fabs(first.ltan - second.ltan) > GeoDif()))
        return false;
    if (first.ltan >= kVerticalSlope) {
        crossing = G_POINT{first.laxe, second.ltan * first.laxe + second.laxe};
    } else if (second.ltan >= kVerticalSlope) {
        crossing = G_POINT{second.laxe, first.ltan * second.laxe + first.laxe};
    } else {
        const double x = (second.laxe - first.laxe) / (first.ltan - second.ltan);
        crossing = G_POINT{x, x * first.ltan + first.laxe};
    }
    return true;
}
