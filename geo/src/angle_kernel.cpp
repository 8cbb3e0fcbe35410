#include "angle_kernel.h"

#include "geo/tolerance.h"
#include "geo_constants.h"

#include <cmath>

double WrapAngle(double a) {
    double r = std::fmod(a, kFullTurn);
    if (r < -kPi)
        return r + kFullTurn;
    if (r > kPi)
        return r - kFullTurn;
    return r;
}

bool DirectionAngle(const G_POINT& p, const G_POINT& q, double& out) {
    double dx = q.x - p.x;
    double dy = q.y - p.y;
    bool along_x = std::fabs(dx) > GeoSnap();
    bool along_y = std::fabs(dy) > GeoSnap();
    if (along_x && along_y)
        out = std::atan2(dy, dx);
    else if (along_x)
        out = dx < 0 ? kPi : 0.0;
    else if (along_y)
        out = dy < 0 ? -kHalfPi : kHalfPi;
    else {
        out = 0.0;
        return false;
    }
    return true;
}

double LineAngle(const LINE& l) {
    if (IsSteep(l.ltan))
        return kHalfPi;
    if (std::fabs(l.ltan) > GeoDif())
        return std::atan2(l.ltan, 1.0);
    return 0.0;
}

double ArcSweep(const ARC& a) {
    if (a.end > a.start)
        return a.end - a.start;
    return a.end + kFullTurn - a.start;
}

bool AngleInRange(double g, double s, double e) {
    if (g < 0)
        g += kFullTurn;
    if (s < 0)
        s += kFullTurn;
    if (e < 0)
        e += kFullTurn;
    double tol = GeoDif();
    if (s <= e)
        return s - tol < g && g < e + tol;
    return s - tol < g || g < e + tol;
}
