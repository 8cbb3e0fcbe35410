/*
 * Works out the integers that tell how a tangent circle lies to two given circles. They come from
 * keywords, from a nearby point and radius, from a point on the circle, or from correcting an
 * earlier code. CircleRelation supplies the case on which TangencyCodeAdjust decides.
 */
#include "tangency_codes.h"

#include "distance_kernel.h"
#include "geo/tolerance.h"
#include "keywords.h"

namespace {

using namespace keyword;

// The bits of one kind keyword for C2; C1's are four times as large.
int KindBits(char k) {
    switch (k) {
    case kExternal:
        return 0;
    case kEnvelops:
        return 1;
    case kInternal:
        return 2;
    default:
        return -1;
    }
}

} // namespace

int TangencyCode(char k1, char k2) {
    int b1 = KindBits(k1);
    int b2 = KindBits(k2);
    if (b1 < 0 || b2 < 0)
        return -1;
    // Envelops for C1 and internal for C2 give 4 * 1 + 2 = 6.
    return 4 * b1 + b2;
}

int TangencyCodeAuto(const CIRCLE& c1, const CIRCLE& c2, const G_POINT& h, double r) {
    int code = 0;
    double d2 = PointDistance(h, c2.center);
    double d1 = PointDistance(h, c1.center);
    // Enveloping is tested first and wins when both hold: with r = 5, d2 = 3 and a C2 radius of 10
    // the code gains 1, not 2.
    if (d2 < r)
        code += 1;
    else if (d2 < c2.radius)
        code += 2;
    if (d1 < r)
        code += 4;
    else if (d1 < c1.radius)
        code += 8;
    return code;
}

int CircleRelation(const CIRCLE& c1, const CIRCLE& c2) {
    double d = PointDistance(c1.center, c2.center);
    double r1 = c1.radius;
    double r2 = c2.radius;
    if (d >= r1 && d >= r2)
        return 0;
    if ((r1 <= d && d < r2) || (d < r1 && d < r2 && r2 > r1))
        return 2;
    // Equal radii with each centre inside the other circle also end here: r1 = r2 = 5 and d = 3
    // give 1.
    return 1;
}

int TangencyCodeForPoint(const CIRCLE& c1, const CIRCLE& c2, const G_POINT& p) {
    double d = PointDistance(c1.center, c2.center);
    if (d >= c1.radius + c2.radius - GeoSnap())
        return 0;
    int code = 0;
    if (PointDistance(p, c2.center) < c2.radius - GeoSnap())
        code += 8;
    if (PointDistance(p, c1.center) < c1.radius - GeoSnap())
        code += 4;
    return code;
}

int TangencyCodeAdjust(const CIRCLE& c1, const CIRCLE& c2, int code) {
    int rel = CircleRelation(c1, c2);
    if (code == rel)
        return code;
    double d = PointDistance(c1.center, c2.center);
    double sum = c1.radius + c2.radius;
    // Relation 0 also covers circles that overlap with neither centre inside the other, so the
    // distance has to separate the two cases: radii 5 and 5 at d = 8 have relation 0 but are not
    // apart.
    bool apart = rel == 0 && d > sum + GeoSnap();
    switch (code) {
    case 0:
        return rel == 0 ? 0 : (rel == 1 ? 1 : 4);
    case 1:
        return rel == 2 || apart ? 0 : 1;
    case 2:
    case 8:
        return rel == 0 && d >= sum - GeoSnap() ? code : 0;
    case 4:
        return rel == 1 || apart ? 0 : 4;
    case 5:
        return rel == 0 && d <= sum + GeoSnap() ? 5 : 0;
    case 6:
        return rel == 2 ? 6 : (rel == 1 ? 1 : 0);
    case 9:
        return rel == 1 ? 9 : (rel == 2 ? 4 : 0);
    case 10:
        return rel == 0 ? 10 : 0;
    default:
        return 0;
    }
}
