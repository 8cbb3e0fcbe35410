// Lines, segments and chords: construction, distances, projection and
// intersection.
#include "nlib/geometry.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>

namespace {

// The direction need not have unit length, only be finite and longer than nullLength, because
// footParameter divides by its squared length. The null test comes first so that the later terms
// can read the line.
bool usableLine(const line* l) {
    return l != nullptr && nlib::finitePoint(l->origin) && nlib::finitePoint(l->direction) &&
           nlib::length(l->direction) > nlib::nullLength;
}

// Parameter of the foot of p on the line o + s d.
double footParameter(const point& p, const point& o, const point& d) {
    // The result counts multiples of d, not distance, so along must be given the same d. With o =
    // (0,0,0), d = (2,0,0) and p = (3,1,0) it is 6 / 4 = 1.5, and the foot is (3,0,0). d must not
    // be null length; the callers test that first.
    return nlib::dot(nlib::sub(p, o), d) / nlib::dot(d, d);
}

point along(const point& o, const point& d, double s) {
    return nlib::add(o, nlib::scale(d, s));
}

point foot(const point& p, const line& l) {
    return along(l.origin, l.direction, footParameter(p, l.origin, l.direction));
}

} // namespace

short G_makln2(const point* p, const point* d, line* l) {
    if (p == nullptr || d == nullptr || l == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_MAKLN2");
    // G_vecnip works on a copy, so the caller's d stays as it was, and the line is written only
    // once the direction has been accepted.
    point direction = *d;
    if (short status = G_vecnip(&direction))
        return nlib::fail(status, "G_MAKLN2");
    *l = line{*p, direction};
    return NLIB_OK;
}

short G_displn(const point* p, const line* l, double* distance) {
    if (p == nullptr || distance == nullptr || !usableLine(l))
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_DISPLN");
    *distance = nlib::length(nlib::sub(*p, foot(*p, *l)));
    return NLIB_OK;
}

short G_prjpln(const point* p, const line* l, point* projection) {
    if (p == nullptr || projection == nullptr || !usableLine(l))
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_PRJPLN");
    *projection = foot(*p, *l);
    return NLIB_OK;
}

short G_intlnl(const line* a, const line* b, point* meet) {
    if (meet == nullptr || !usableLine(a) || !usableLine(b))
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_INTLNL");
    // With unit directions c is the cosine of the angle between the lines and the denominator its
    // squared sine, so the parallel test does not depend on how long the given directions are.
    const point da = nlib::scale(a->direction, 1.0 / nlib::length(a->direction));
    const point db = nlib::scale(b->direction, 1.0 / nlib::length(b->direction));
    const point w = nlib::sub(a->origin, b->origin);
    const double c = nlib::dot(da, db);
    const double denominator = 1.0 - c * c;
    // A squared sine of 1e-12 is an angle of about 1e-6 radians. Parallel lines stop here, and so
    // do two identical lines, which have no single meeting point.
    if (denominator <= 1e-12)
        return nlib::fail(NLIB_DEGENERATE, "G_INTLNL");
    const double d = nlib::dot(da, w);
    const double e = nlib::dot(db, w);
    // pa and pb are the points where the lines come closest to each other. For a through (0,0,0)
    // along x and b through (2,-3,0) along y, w = (-2,3,0), c = 0, d = -2 and e = 3, so both come
    // out as (2,0,0).
    const point pa = along(a->origin, da, (c * e - d) / denominator);
    const point pb = along(b->origin, db, (e - c * d) / denominator);
    // Skew lines pass the angle test but keep their closest points apart, so they fail here.
    // Otherwise the midpoint evens out the small remaining gap.
    if (!nlib::coincident(pa, pb))
        return nlib::fail(NLIB_DEGENERATE, "G_INTLNL");
    *meet = nlib::scale(nlib::add(pa, pb), 0.5);
    return NLIB_OK;
}

short G_dispab(const point* p, const point* a, const point* b, double* distance) {
    if (p == nullptr || a == nullptr || b == nullptr || distance == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_DISPAB");
    const point chord = nlib::sub(*b, *a);
    // When a and b are equal, s stays 0 and the distance is the one to a; dividing by the null
    // chord would give NaN.
    double s = 0.0;
    if (nlib::length(chord) > 0.0)
        s = std::clamp(footParameter(*p, *a, chord), 0.0, 1.0);
    *distance = nlib::length(nlib::sub(*p, along(*a, chord, s)));
    // The coordinates are not tested beforehand: a NaN or infinity among them carries through to
    // the distance and is caught here, after *distance has been written.
    if (!nlib::finite(*distance))
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_DISPAB");
    return NLIB_OK;
}

short G_disqab(const point* p, const point* a, const point* b, double* distance) {
    if (p == nullptr || a == nullptr || b == nullptr || distance == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_DISQAB");
    const point chord = nlib::sub(*b, *a);
    // The comparison is negated so that a NaN length is refused as well.
    if (!(nlib::length(chord) > nlib::nullLength))
        return nlib::fail(NLIB_DEGENERATE, "G_DISQAB");
    const double s = footParameter(*p, *a, chord);
    if (!nlib::finite(s))
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_DISQAB");
    constexpr double endMargin = 1e-12;
    // A foot outside the segment is a normal outcome: the status is NLIB_OK and the distance -1,
    // so callers must test the sign. For a = (0,0,0) and b = (4,0,0), p = (5,1,0) gives s = 1.25
    // and -1, while p = (3,1,0) gives s = 0.75 and distance 1. The margin is a fraction of the
    // chord and lets rounding at the ends pass.
    if (s < -endMargin || s > 1.0 + endMargin) {
        *distance = -1.0;
        return NLIB_OK;
    }
    *distance = nlib::length(nlib::sub(*p, along(*a, chord, s)));
    return NLIB_OK;
}
