// Exact circular arcs and open conic arcs as rational quadratic curves.
#include "arc_layout.h"
#include "curve_data.h"
#include "nlib/conics.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds arcs as degree 2 curves whose control points carry coordinates already multiplied by
// their weight, and passes the assembled data to writeCurve. N_concir places its points from an
// ArcLayout, and N_conell runs it with radius rx, then rescales the finished curve in place.
// N_conarc gets the middle control point from makeOneArc, asks segmentCount how many pieces the
// arc needs, and splits it with B_splcon once for two pieces or three times for four.
hpoint homogeneous(const point& p, double w) {
    return {p.x * w, p.y * w, p.z * w, w};
}

// Blends all four components, weight included, which is what subdivision in homogeneous space
// needs; the result's weight is fa * a.w + fb * b.w.
hpoint combine(const hpoint& a, double fa, const hpoint& b, double fb) {
    return {fa * a.x + fb * b.x, fa * a.y + fb * b.y, fa * a.z + fb * b.z, fa * a.w + fb * b.w};
}

// The parameters s and t at which a + s d meets b + t e. False when the lines are parallel or
// pass each other at a distance.
bool meet(const point& a, const point& d, const point& b, const point& e, double& s, double& t) {
    // Solves for the closest points of the two lines by least squares. With a = (0,0), d = (1,0),
    // b = (2,-1), e = (0,1), w is (2,-1) and det is 1, so s = 2 and t = 1, and both lines reach
    // (2,0).
    const point w = nlib::sub(b, a);
    const double dd = nlib::dot(d, d);
    const double ee = nlib::dot(e, e);
    const double de = nlib::dot(d, e);
    const double det = dd * ee - de * de;
    // det equals dd * ee times the squared sine of the angle between the lines, so the bound is
    // relative and refuses sines below about 1e-7. A zero direction gives 0 > 0 and is refused as
    // well.
    if (!(std::fabs(det) > 1e-14 * dd * ee))
        return false;
    s = (nlib::dot(w, d) * ee - nlib::dot(w, e) * de) / det;
    t = (nlib::dot(w, d) * de - nlib::dot(w, e) * dd) / det;
    // In space the closest points need not coincide. The gap is judged against the size of the
    // data, with 1 as the least size. s and t are already set when this test fails.
    const point gap = nlib::sub(nlib::add(a, nlib::scale(d, s)), nlib::add(b, nlib::scale(e, t)));
    const double size =
        std::max({1.0, nlib::length(a), nlib::length(b), std::fabs(s) * std::sqrt(dd)});
    return nlib::length(gap) <= 1e-9 * size;
}

// Compares the sine of the angle with 1e-12, so vectors pointing in opposite directions count as
// parallel too.
bool parallel(const point& d, const point& e) {
    return nlib::length(nlib::cross(d, e)) <= 1e-12 * nlib::length(d) * nlib::length(e);
}

// The middle control point (homogeneous) of the one-segment arc, or a status recorded in the
// error record.
short makeOneArc(const point& p0, const point& t0, const point& p2, const point& t2, const point& p,
                 hpoint& middle) {
    const point chord = nlib::sub(p2, p0);
    double alpha0 = 0.0;
    double alpha2 = 0.0;
    if (parallel(t0, t2)) {
        // The middle control point lies at infinity along the tangents.
        if (!meet(p, t0, p0, chord, alpha0, alpha2) || !(alpha2 > 0.0 && alpha2 < 1.0))
            return nlib::fail(NLIB_DEGENERATE, "B_MAKCON");
        // alpha2 is the fraction of the chord at which the line through p crosses it. The curve
        // passes p at the u for which u^2 / ((1-u)^2 + u^2) = alpha2, and that gives u = a / (1 +
        // a); alpha2 = 0.5 gives u = 0.5.
        const double a = std::sqrt(alpha2 / (1.0 - alpha2));
        const double u = a / (1.0 + a);
        const double b = 2.0 * u * (1.0 - u);
        // For the half circle from (1,0) to (-1,0) through (0,1) with t0 = (0,1), alpha0 is -1 and
        // b is 0.5, so the direction is (0,1). The weight 0 marks it as a direction, not a place,
        // so it must not be divided by its weight.
        const point direction = nlib::scale(t0, -alpha0 * (1.0 - b) / b);
        middle = {direction.x, direction.y, direction.z, 0.0};
        return NLIB_OK;
    }
    double beta = 0.0;
    if (!meet(p0, t0, p2, t2, alpha0, beta))
        return nlib::fail(NLIB_DEGENERATE, "G_INTLNL");
    const point p1 = nlib::add(p0, nlib::scale(t0, alpha0));
    const point toP = nlib::sub(p, p1);
    // alpha0 is reused here and no longer holds the distance to p1; p1 has already been computed
    // from it. Only a crossing strictly inside the chord leaves a finite, positive a.
    if (!meet(p1, toP, p0, chord, alpha0, alpha2) || !(alpha2 > 0.0 && alpha2 < 1.0))
        return nlib::fail(NLIB_DEGENERATE, "B_MAKCON");
    const double a = std::sqrt(alpha2 / (1.0 - alpha2));
    const double u = a / (1.0 + a);
    const point d = nlib::sub(p1, p);
    // Puts p into the rational quadratic at u and solves for the middle weight, projecting on d to
    // get one equation. For the quarter circle from (1,0) to (0,1) with p at 45 degrees, u is 0.5
    // and the weight comes out as about 0.7071. A p across the chord from p1 gives a negative
    // weight.
    const double num = (1.0 - u) * (1.0 - u) * nlib::dot(nlib::sub(p, p0), d) +
                       u * u * nlib::dot(nlib::sub(p, p2), d);
    const double den = 2.0 * u * (1.0 - u) * nlib::dot(d, d);
    if (!(den > 0.0))
        return nlib::fail(NLIB_DEGENERATE, "B_MAKCON");
    middle = homogeneous(p1, num / den);
    return NLIB_OK;
}

int segmentCount(double w1, double c) {
    if (w1 >= 1.0 || (w1 >= 0.0 && c <= 0.5))
        return 1;
    if ((w1 == 0.0 && c > 0.9999999999) || (w1 >= 0.0 && c > 0.5) || (w1 < 0.0 && c >= 0.0))
        return 2;
    return 4;
}

// Rejects null pointers as well, so callers may dereference the points once this returns true.
bool finiteAll(std::initializer_list<const point*> points) {
    return std::all_of(points.begin(), points.end(),
                       [](const point* q) { return q != nullptr && nlib::finitePoint(*q); });
}

} // namespace

short B_splcon(const hpoint* p0, const hpoint* p1, const hpoint* p2, hpoint* q1, hpoint* s,
               hpoint* r1) {
    if (!p0 || !p1 || !p2 || !q1 || !s || !r1)
        return nlib::fail(NLIB_BAD_ARGUMENT, "B_SPLCON");
    // The end weights must be 1 because the blend factors below assume it, and a middle weight
    // above -1 keeps middleWeight positive for the root and the divisions.
    if (std::fabs(p0->w - 1.0) > 1e-12 || std::fabs(p2->w - 1.0) > 1e-12 || !(p1->w > -1.0))
        return nlib::fail(NLIB_BAD_WEIGHT, "B_SPLCON");
    // de Casteljau at the middle in homogeneous space, then the halves rescaled (a change of the
    // rational parameter) so that the point of division gets weight 1.
    const double middleWeight = (1.0 + p1->w) / 2.0;
    // Both new middle points end up with weight root. A middle weight of 0 gives middleWeight 0.5
    // and root 0.7071, so a half circle falls into two quarter circles. The outputs must not
    // overlap the inputs, which are still read after q1 is written.
    const double root = std::sqrt(middleWeight);
    *q1 = combine(*p0, 0.5 / root, *p1, 0.5 / root);
    *r1 = combine(*p1, 0.5 / root, *p2, 0.5 / root);
    *s = combine(combine(*p0, 0.25 / middleWeight, *p1, 0.5 / middleWeight), 1.0, *p2,
                 0.25 / middleWeight);
    return NLIB_OK;
}

short N_concir(const point* centre, const point* x, const point* y, double r, double a0, double a1,
               short degree, curve* c, stacks* ws) {
    if (c == nullptr || degree != 2 || !finiteAll({centre, x, y}) || !nlib::finite(r) ||
        !nlib::finite(a0) || !nlib::finite(a1) || !(r > 0.0))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CONCIR");
    nlib::ArcLayout layout;
    if (!nlib::makeArcLayout(a0, a1, layout))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CONCIR");
    point ux{};
    point uy{};
    if (!nlib::unitAxes(*x, *y, ux, uy))
        return nlib::fail(NLIB_DEGENERATE, "N_CONCIR");
    nlib::CurveData data;
    data.degree = 2;
    data.knots = layout.knots;
    for (std::size_t i = 0; i < layout.angles.size(); ++i) {
        // Control points between the ends of a piece lie off the circle, so the layout supplies a
        // radius factor for each point besides its angle and weight.
        const double radius = r * layout.radii[i];
        const point onArc =
            nlib::add(*centre, nlib::add(nlib::scale(ux, radius * std::cos(layout.angles[i])),
                                         nlib::scale(uy, radius * std::sin(layout.angles[i]))));
        data.points.push_back(homogeneous(onArc, layout.weights[i]));
    }
    return nlib::fail(nlib::writeCurve(data, c, ws), "N_CONCIR");
}

short N_conell(const point* centre, const point* x, const point* y, double rx, double ry, double a0,
               double a1, short degree, curve* c, stacks* ws) {
    if (!nlib::finite(ry))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CONELL");
    // Also checks everything except ry, and its success means rx is positive, so the division for
    // g is defined.
    if (short status = N_concir(centre, x, y, rx, a0, a1, degree, c, ws))
        return nlib::fail(status, "N_CONELL");
    // Scaling the y components about the centre is affine: the weights stay.
    point uy{};
    point ux{};
    // The result needs no test: N_concir has already accepted the same axes.
    nlib::unitAxes(*x, *y, ux, uy);
    const double g = ry / rx;
    for (long i = 0; i <= c->maxPoint; ++i) {
        hpoint& h = c->points[i];
        // Back to plain coordinates first, since the offset from the centre has no meaning on
        // weighted ones. Removing (1 - g) of the part along uy leaves g of it: with rx = 2 and ry
        // = 1 an offset of 2 along uy becomes 1.
        const point offset = nlib::sub(point{h.x / h.w, h.y / h.w, h.z / h.w}, *centre);
        const point moved = nlib::add(
            *centre, nlib::sub(offset, nlib::scale(uy, (1.0 - g) * nlib::dot(offset, uy))));
        h = homogeneous(moved, h.w);
    }
    return NLIB_OK;
}

short N_conarc(const point* p0, const point* t0, const point* p2, const point* t2, const point* p,
               curve* c, stacks* ws) {
    if (c == nullptr || !finiteAll({p0, t0, p2, t2, p}))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CONARC");
    const double l0 = nlib::length(*t0);
    const double l2 = nlib::length(*t2);
    if (l0 <= nlib::nullLength || l2 <= nlib::nullLength || nlib::coincident(*p0, *p2))
        return nlib::fail(NLIB_DEGENERATE, "N_CONARC");
    hpoint p1{};
    // Returned without another nlib::fail, because makeOneArc has recorded the failure under its
    // own routine name.
    if (short status = makeOneArc(*p0, *t0, *p2, *t2, *p, p1))
        return status;
    const double w1 = p1.w;
    // The code the conic builders have always recorded for an impossible middle weight.
    if (w1 <= -1.0)
        return nlib::fail(5, "N_CONARC");
    const double cosine = -nlib::dot(*t0, *t2) / (l0 * l2);
    const int segments = segmentCount(w1, cosine);

    const hpoint start = homogeneous(*p0, 1.0);
    const hpoint end = homogeneous(*p2, 1.0);
    nlib::CurveData data;
    data.degree = 2;
    if (segments == 1) {
        data.points = {start, p1, end};
        data.knots = {0, 0, 0, 1, 1, 1};
    } else {
        hpoint q1{};
        hpoint s{};
        hpoint r1{};
        if (short status = B_splcon(&start, &p1, &end, &q1, &s, &r1))
            return nlib::fail(status, "N_CONARC");
        if (segments == 2) {
            // The point of division s sits on a double knot, which makes a degree 2 curve pass
            // through it. Five points need 5 + 2 + 1 = 8 knots.
            data.points = {start, q1, s, r1, end};
            data.knots = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
        } else {
            hpoint a[3];
            hpoint b[3];
            // The halves can be split again directly, since s came back with weight 1 and q1 and
            // r1 have positive weights.
            if (short status = B_splcon(&start, &q1, &s, &a[0], &a[1], &a[2]))
                return nlib::fail(status, "N_CONARC");
            if (short status = B_splcon(&s, &r1, &end, &b[0], &b[1], &b[2]))
                return nlib::fail(status, "N_CONARC");
            data.points = {start, a[0], a[1], a[2], s, b[0], b[1], b[2], end};
            data.knots = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
        }
    }
    return nlib::fail(nlib::writeCurve(data, c, ws), "N_CONARC");
}
