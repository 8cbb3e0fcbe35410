#include <cmath>
#include <strings.h>

#include "QslLiesOn.h"
#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslNode.h"

namespace {

bool IsOutside(const char* keyword) {
    return keyword != nullptr && strcasecmp(keyword, "OUTSIDE") == 0;
}

} // namespace

// A held centre slides along its holder to the bisector; the two fixed nodes of status 5 put it
// where the bisector crosses their perpendicular bisector.
bool QslCirTracker::Adjust(line& l1, line& l2, g_point& hint) {
    if (!mbMovable)
        return false;
    g_point& centre = mpCenter->GetPoint();
    const double radius = GetCircle().rad();
    switch (mStatus) {
    case QSL_FREE: {
        line bisector(l1 & l2 & centre);
        if (QslTracker* holder = CenterHolder()) {
            geolist_ref crossings = bisector % holder->GetGeometry();
            if (!(centre = crossings) && !QslLiesOn(centre, bisector))
                return false;
            GetCircle() = centre;
        } else if (l1.IsParallel(l2)) {
            centre = bisector;
            GetCircle().set(centre, GeoDistance(l1, l2) / 2);
        } else {
            GetCircle() = l1 & l2 & hint & radius;
        }
        return true;
    }
    case QSL_PIVOTED:
        return GetCircle() = l1 & l2 & mpPivot->GetPoint() & hint;
    case QSL_TWO_NODES_FIXED: {
        line bisector(l1 & l2 & centre);
        line chord(mpPivot->GetPoint(), mpClamp->GetPoint());
        g_point middle(mpPivot->GetPoint(), mpClamp->GetPoint());
        line across(chord, middle);
        geolist_ref crossings = bisector % across;
        if (!(centre = crossings))
            return false;
        GetCircle().set(centre, GeoDistance(centre, l1));
        return true;
    }
    case QSL_RADIUS_FIXED:
        return !IsCenterHeld() && (GetCircle() = l1 & l2 & hint & radius);
    default:
        return true;
    }
}

// A held centre keeps to its holder's locus ("CENTER"), near where it is.
bool QslCirTracker::Adjust(circle& c1, const char* k1, circle& c2, const char* k2) {
    if (!mbMovable)
        return false;
    g_point& centre = mpCenter->GetPoint();
    const double radius = GetCircle().rad();
    QslTracker* holder = CenterHolder();
    if (mStatus == QSL_FREE && holder != nullptr)
        return GetCircle() = c1 & c2 & holder->GetGeometry() & centre & k1 & k2 & "CENTER";
    if (holder != nullptr)
        return false;
    switch (mStatus) {
    case QSL_FREE:
        if (IsOutside(k1) && IsOutside(k2) && (GetCircle() = c1 & c2 & centre & radius & k1 & k2))
            return true;
        return GetCircle() = c1 & c2 & centre & k1 & k2;
    case QSL_PIVOTED:
        return GetCircle() = c1 & c2 & mpPivot->GetPoint() & centre & k1 & k2;
    case QSL_RADIUS_FIXED:
        return GetCircle() = c1 & c2 & centre & radius & k1 & k2;
    default:
        return false;
    }
}

// A free circle that cannot keep its radius becomes the smallest one between the circle and the
// line.
bool QslCirTracker::Adjust(circle& c, const char* kc, line& l, const char* kl) {
    if (!mbMovable)
        return false;
    g_point& centre = mpCenter->GetPoint();
    const double radius = GetCircle().rad();
    QslTracker* holder = CenterHolder();
    if (mStatus == QSL_FREE && holder != nullptr)
        return GetCircle() = c & l & holder->GetGeometry() & "CENTER" & kc & kl;
    if (holder != nullptr)
        return false;
    switch (mStatus) {
    case QSL_FREE: {
        g_point middle = c.center();
        if (GeoDistance(middle, l) < radius)
            return GetCircle() = c & l & radius & kl & kc;
        return GetCircle() = c & l;
    }
    case QSL_PIVOTED:
        return GetCircle() = c & l & mpPivot->GetPoint() & centre & kc;
    case QSL_RADIUS_FIXED:
        return GetCircle() = c & l & radius & kl & kc;
    default:
        return false;
    }
}

// One inside the other, the circle touches the other from inside, or encloses it touching it;
// apart, it touches it from outside. The radius never goes negative.
bool QslCirTracker::UpdateCircle4Xme(circle& other) {
    g_point centre = GetCircle().center();
    g_point otherCentre = other.center();
    if (centre == otherCentre)
        return false;
    const double d = GeoDistance(centre, otherCentre);
    const double big = other.rad();
    const double r = GetCircle().rad();
    if (big + r > d && std::fabs(big - r) < d)
        return true;
    if (big + r > d && big > r)
        GetCircle().rad() = big - d;
    else if (big + r > d && d < big)
        GetCircle().rad() = big + d;
    else
        GetCircle().rad() = d - big;
    return true;
}
