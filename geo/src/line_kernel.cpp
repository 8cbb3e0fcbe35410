#include "line_kernel.h"

#include "angle_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"

#include <cmath>

namespace {

LINE VerticalThrough(const G_POINT& p) {
    return LINE{kVerticalSlope, p.x};
}

LINE SlopeThrough(double m, const G_POINT& p) {
    return LINE{m, p.y - m * p.x};
}

} // namespace

bool LineThroughPoints(const G_POINT& p, const G_POINT& q, LINE& l) {
    double dx = q.x - p.x;
    double dy = q.y - p.y;
    if (std::fabs(dx) > GeoSnap()) {
        double m = dy / dx;
        if (std::fabs(m) > kVerticalSlope)
            l = LINE{kVerticalSlope, (p.x + q.x) / 2};
        else
            l = SlopeThrough(m, p);
        return true;
    }
    if (std::fabs(dy) > GeoSnap()) {
        l = VerticalThrough(p);
        return true;
    }
    l.laxe = IsSteep(l.ltan) ? p.x : p.y - l.ltan * p.x;
    return false;
}

LINE LineThroughPointAtAngleTo(const LINE& l, const G_POINT& p, double a) {
    if (std::fabs(std::fabs(a) - kHalfPi) < GeoDif()) {
        if (std::fabs(l.ltan) < GeoDif())
            return VerticalThrough(p);
        if (IsSteep(l.ltan))
            return LINE{0.0, p.y};
        return SlopeThrough(-1.0 / l.ltan, p);
    }
    double theta = LineAngle(l) + a;
    double m = std::tan(theta);
    if (std::fabs(std::fabs(theta) - kHalfPi) > GeoDif() && std::fabs(m) < kVerticalSlope)
        return SlopeThrough(m, p);
    return VerticalThrough(p);
}
