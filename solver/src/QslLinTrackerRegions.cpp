// How a line narrows the centre regions of an unsized circle that must keep meeting it, and how
// it resizes such a circle.
#include <cfloat>
#include <cmath>

#include "QslCentreRegion.h"
#include "geo/angle.h"
#include "geo/circle.h"
#include "geo/clamps.h"
#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslNode.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

} // namespace

bool QslLinTracker::UpdateCenterRegion4XCircle(double radius, polygon& region) {
    return QslKeepWithin(region, polygon(GetLine(), radius));
}

bool QslLinTracker::UpdateCenterRegion4XCircle(g_point& a, g_point& b, double* lo, double* hi) {
    g_point middle(a, b);
    line chord(a, b);
    const double k1 = chord.ltan();
    const double h = GeoDistance(a, b) / 2;
    const double k = GetLine().ltan();
    const float t = static_cast<float>((k1 + k) / (k1 * k + 1));
    const float e1 = static_cast<float>(kHalfPi - std::atan(k));
    const float e2 = static_cast<float>(std::atan(k1) - kHalfPi);
    const double v = GetLine().laxe() * middle.x() + middle.y();
    const float s = static_cast<float>(std::sin(e1) * v / std::cos(static_cast<float>(e1 + e2)));
    return UpdateLin2ClampRadial(lo, hi, h, s / t, std::sqrt(1 / (t * t + 1)));
}

// A circle through the node with its centre at distance r in direction phi reaches the line when
// r (1 + cos(phi - psi)) is at least d, psi being the direction from the node to its foot on the
// line and d their distance; the clamp takes that cosine as the sine of phi - psi + pi/2, wrapped
// into [-pi/2, 3pi/2) so that the direction straight away from the line is the one it empties.
bool QslLinTracker::UpdateCenterRegion4XCircle(QslNode* node, double* lo, double* hi, int count) {
    g_point& from = node->GetPoint();
    g_point foot = from;
    foot = GetLine();
    const double d = GeoDistance(from, foot);
    if (d < GeoSnap())
        return QslNarrowSectors(lo, hi, count, [](double*, double*, double) {});
    const double psi = std::atan2(foot.y() - from.y(), foot.x() - from.x());
    return QslNarrowSectors(lo, hi, count, [&](double* l, double* h, double phi) {
        double turn = phi - psi + kHalfPi;
        turn -= 2 * kPi * std::floor((turn + kHalfPi) / (2 * kPi));
        UpdateLin1ClampRadial(l, h, d, turn);
    });
}

// The circle through c, centred on the perpendicular to the other line through c, that touches
// this line. With the other line parallel to this one (or missing) the perpendicular is this
// line's own, and the circle is centred midway between c and its foot; none when c lies on it.
bool QslLinTracker::UpdateCircle4Xme(g_point& c, line* other, circle& x) {
    if (other == nullptr || other->IsParallel(GetLine())) {
        g_point foot = c;
        foot = GetLine();
        if (c == foot)
            return false;
        x.set(g_point(c, foot), GeoDistance(c, foot) / 2);
        return true;
    }
    line normal(*other, c);
    g_point p4 = normal & *other;
    g_point p3 = normal & GetLine();
    const float tn = static_cast<float>(GetLine().ltan(*other));
    const float cs = static_cast<float>(1 / std::sqrt(static_cast<float>(tn * tn + 1)));
    const double d = (GeoDistance(p4, c) - cs * GeoDistance(p4, p3)) / (1 - cs);
    g_point q(normal, p4, d);
    x.set(q, GeoDistance(q, c));
    return true;
}
