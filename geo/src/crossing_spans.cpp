/*
 * Decides whether a point lies in or out of a figure by comparing one coordinate with the sorted
 * crossings. Both tests turn that coordinate so that it ascends, check the outermost crossings,
 * then walk the gaps between spans. Closer than GeoSnap to a crossing, neither test answers true.
 */
#include "crossing_spans.h"

#include "geo/tolerance.h"
#include "geo_constants.h"
#include "geo_state.h"

namespace {

// Values along the line, turned so that they ascend whatever the order of the array.
struct Along {
    bool by_y;
    double sign;
    double operator()(const G_POINT& q) const { return sign * (by_y ? q.y : q.x); }
};

Along AlongLine(double m) {
    return Along{IsSteep(m), GeoScratchDescending() ? -1.0 : 1.0};
}

} // namespace

bool IsOutsideSpans(const G_POINT& p, const G_POINT* c, short n, double m) {
    if (n <= 0)
        return true;
    Along v = AlongLine(m);
    double at = v(p);
    double snap = GeoSnap();
    if (at <= v(c[0]) - snap || at >= v(c[n - 1]) + snap)
        return true;
    for (short i = 1; i < n - 1; i += 2) {
        if (at <= v(c[i + 1]) - snap)
            return v(c[i]) + snap < at;
    }
    return false;
}

bool IsInsideSpans(const G_POINT& p, const G_POINT* c, short n, double m) {
    if (n <= 0)
        return false;
    Along v = AlongLine(m);
    double at = v(p);
    double snap = GeoSnap();
    if (!(v(c[0]) + snap < at && at < v(c[n - 1]) - snap))
        return false;
    // With crossings 0, 4, 6 and 10 the loop visits the gap (4, 6): 3 is inside, 5 is not, and 8
    // passes the loop and is inside.
    for (short i = 1; i < n - 1; i += 2) {
        if (at <= v(c[i + 1]) + snap)
            return at <= v(c[i]) - snap;
    }
    return true;
}
