// NURBS curves of the IGES line, conic and composite curve entities.
#include "curve_data.h"
#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/conics.h"
#include "nlib/splitting.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns end points, conic coefficients or a chain of curves into one NURBS curve whose storage
// comes from ws. N_igs104 classifies its conic and passes it to one of three arc builders, which
// return a bare status; the N_ routines add their own name to a failure. The parabola and
// hyperbola builders solve one orientation only and exchange x and y on the way in and out for the
// other. N_igs102 brings its pieces to Bezier segments of one degree and appends them to a single
// point and knot list.
constexpr double kZero = 1e-14;
constexpr double kRadian = 180.0 / 3.14159265358979323846;

// The threshold is absolute: coefficients are not compared with the size of the others.
bool zero(double a) {
    return std::fabs(a) < kZero;
}

hpoint weighted(const point& p) {
    return {p.x, p.y, p.z, 1.0};
}

// Divides by the weight, so h.w must not be zero.
point euclidean(const hpoint& h) {
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// A point of the hyperbola x^2 / a^2 - y^2 / b^2 = 1 (branch sign) at s, with its tangent,
// mapped through swap (x and y exchanged) when the hyperbola opens along y.
void hyperbolaPoint(double a, double b, double sign, bool swap, double s, point& p, point& t) {
    p = {sign * a * std::cosh(s), b * std::sinh(s), 0.0};
    // The derivative of p by s, so it points towards growing s.
    t = {sign * a * std::sinh(s), b * std::cosh(s), 0.0};
    if (swap) {
        std::swap(p.x, p.y);
        std::swap(t.x, t.y);
    }
}

short hyperbolaArc(double a, double c, double f, double zt, double x1, double y1, double x2,
                   double y2, curve* out, stacks* ws) {
    // x^2 / ra^2 - y^2 / rb^2 = 1 in the frame where the hyperbola opens along the first axis.
    bool swap = false;
    double ra = 0.0;
    double rb = 0.0;
    // Dividing a x^2 + c y^2 + f = 0 by -f gives the squared half-axes -f / a and f / c. For x^2 -
    // 4y^2 - 4 = 0, a * f = -4 and c * f = 16, so ra = 2 and rb = 1.
    if (a * f < 0.0 && c * f > 0.0) {
        ra = std::sqrt(-f / a);
        rb = std::sqrt(f / c);
    } else if (a * f > 0.0 && c * f < 0.0) {
        swap = true;
        ra = std::sqrt(-f / c);
        rb = std::sqrt(f / a);
        std::swap(x1, y1);
        std::swap(x2, y2);
    } else {
        return NLIB_BAD_ARGUMENT;
    }
    // Both ends must lie on the same branch, as no arc crosses from one to the other.
    if (x1 * x2 <= 0.0)
        return NLIB_BAD_ARGUMENT;
    const double sign = x1 > 0.0 ? 1.0 : -1.0;
    // On a known branch the second coordinate alone fixes s. The first one supplies only the sign,
    // so the ends are recomputed on the hyperbola, not copied from the input.
    const double s0 = std::asinh(y1 / rb);
    const double s1 = std::asinh(y2 / rb);
    if (s0 == s1)
        return NLIB_DEGENERATE;
    point p0{};
    point t0{};
    point p2{};
    point t2{};
    point pm{};
    point tm{};
    hyperbolaPoint(ra, rb, sign, swap, s0, p0, t0);
    hyperbolaPoint(ra, rb, sign, swap, s1, p2, t2);
    hyperbolaPoint(ra, rb, sign, swap, (s0 + s1) / 2.0, pm, tm);
    // hyperbolaPoint works in the plane z = 0; only the points are lifted to zt, as tangents are
    // directions.
    for (point* q : {&p0, &p2, &pm})
        q->z = zt;
    return N_conarc(&p0, &t0, &p2, &t2, &pm, out, ws);
}

short ellipseArc(double a, double c, double f, double zt, double x1, double y1, double x2,
                 double y2, curve* out, stacks* ws) {
    const double rx = std::sqrt(-f / a);
    const double ry = std::sqrt(-f / c);
    // A coefficient with the same sign as f makes the root NaN, which the negated tests refuse
    // along with zero.
    if (!(rx > 0.0) || !(ry > 0.0))
        return NLIB_BAD_ARGUMENT;
    // Dividing by the half-axes first gives the angle on the unit circle that is later stretched,
    // not the angle seen on the ellipse itself.
    const double start = std::atan2(y1 / ry, x1 / rx) * kRadian;
    double end = std::atan2(y2 / ry, x2 / rx) * kRadian;
    // Makes the arc run counter-clockwise from start: 90 to -90 becomes 90 to 270. Equal ends
    // become a full turn.
    while (end <= start)
        end += 360.0;
    const point centre{0.0, 0.0, zt};
    const point x{1.0, 0.0, 0.0};
    const point y{0.0, 1.0, 0.0};
    if (short status = N_concir(&centre, &x, &y, 1.0, start, end, 2, out, ws))
        return status;
    // The unit circle scaled along the axes is the ellipse; scaling keeps the weights.
    for (long i = 0; i <= out->maxPoint; ++i) {
        out->points[i].x *= rx;
        out->points[i].y *= ry;
    }
    return NLIB_OK;
}

short parabolaArc(double a, double c, double d, double e, double zt, double x1, double y1,
                  double x2, double y2, curve* out, stacks* ws) {
    // y = k x^2 + m, or with the axes exchanged x = k y^2 + m.
    bool swap = false;
    double k = 0.0;
    // Solving a x^2 + e y + f = 0 for y gives k = -a / e. The constant m is never needed, since
    // the given ends are taken to lie on the curve.
    if (!zero(a) && !zero(e) && zero(c) && zero(d)) {
        k = -a / e;
    } else if (!zero(c) && !zero(d) && zero(a) && zero(e)) {
        swap = true;
        k = -c / d;
        std::swap(x1, y1);
        std::swap(x2, y2);
    } else {
        return NLIB_BAD_ARGUMENT;
    }
    if (x1 == x2)
        return NLIB_DEGENERATE;
    // The tangents at the two ends meet above the middle of their abscissae.
    point p0{x1, y1, zt};
    // The slope at x1 is 2 k x1 and the middle is (x2 - x1) / 2 away, hence k * x1 * (x2 - x1).
    // For y = x^2 from (1, 1) to (3, 9) this gives (2, 3), which the tangent at 3 also reaches: 9
    // - 6 = 3.
    point p1{(x1 + x2) / 2.0, y1 + k * x1 * (x2 - x1), zt};
    point p2{x2, y2, zt};
    if (swap) {
        for (point* q : {&p0, &p1, &p2})
            std::swap(q->x, q->y);
    }
    nlib::CurveData data;
    data.degree = 2;
    data.points = {weighted(p0), weighted(p1), weighted(p2)};
    data.knots = {0, 0, 0, 1, 1, 1};
    return nlib::writeCurve(data, out, ws);
}

} // namespace

short N_igs110(double x0, double y0, double z0, double x1, double y1, double z1, curve* out,
               stacks* ws) {
    const point a{x0, y0, z0};
    const point b{x1, y1, z1};
    if (out == nullptr || !nlib::finitePoint(a) || !nlib::finitePoint(b))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS110");
    nlib::CurveData data;
    data.degree = 1;
    data.points = {weighted(a), weighted(b)};
    data.knots = {0, 0, 1, 1};
    return nlib::fail(nlib::writeCurve(data, out, ws), "N_IGS110");
}

short N_igs104(double a, double b, double c, double d, double e, double f, double zt, double x1,
               double y1, double x2, double y2, short degree, curve* out, stacks* ws) {
    for (double v : {a, b, c, d, e, f, zt, x1, y1, x2, y2}) {
        if (!nlib::finite(v))
            return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS104");
    }
    // With no xy term the conic's axes are parallel to x and y, which the arc builders rely on.
    if (out == nullptr || degree != 2 || !zero(b))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS104");
    const double q = a * c - b * b / 4.0;
    // The determinant of the conic's symmetric 3 by 3 matrix; it is zero when the conic
    // degenerates, for example into lines.
    const double delta = a * (c * f - e * e / 4.0) - (b / 2.0) * (b * f / 2.0 - d * e / 4.0) +
                         (d / 2.0) * (b * e / 4.0 - c * d / 2.0);
    short status = NLIB_BAD_ARGUMENT;
    // The sign of q picks the kind. x^2 + 4y^2 - 4 = 0 has q = 4, delta = -16 and a + c = 5, so
    // the product is -80 and it is a real ellipse. Ellipses and hyperbolas must be centred on the
    // origin (d and e zero); whatever matches no case keeps NLIB_BAD_ARGUMENT.
    if (std::fabs(q) < kZero && std::fabs(delta) > kZero)
        status = parabolaArc(a, c, d, e, zt, x1, y1, x2, y2, out, ws);
    else if (q > 0.0 && delta * (a + c) < 0.0 && zero(d) && zero(e))
        status = ellipseArc(a, c, f, zt, x1, y1, x2, y2, out, ws);
    else if (q < 0.0 && std::fabs(delta) > kZero && zero(d) && zero(e))
        status = hyperbolaArc(a, c, f, zt, x1, y1, x2, y2, out, ws);
    return nlib::fail(status, "N_IGS104");
}

short N_igs102(long last, curve** pieces, short option, double tolerance, curve* out, stacks*,
               stacks* ws) {
    // last is the index of the final piece, so last + 1 pieces are read.
    if (pieces == nullptr || out == nullptr || option != 6 || last < 0 || last >= nlib::maxIndex ||
        !(tolerance >= 0.0))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS102");
    short degree = 1;
    // Every piece is checked before joining starts, and the highest degree found becomes the
    // degree of the result.
    for (long i = 0; i <= last; ++i) {
        if (short status = nlib::checkCurve(pieces[i]))
            return nlib::fail(status, "N_IGS102");
        degree = std::max(degree, pieces[i]->degree);
    }
    nlib::CurveData joined;
    joined.degree = degree;
    std::size_t given = 0;
    for (long i = 0; i <= last; ++i)
        given += static_cast<std::size_t>(pieces[i]->maxPoint) + 1;
    joined.points.reserve(given);
    double offset = 0.0;
    std::vector<hpoint> elevated;
    for (long i = 0; i <= last; ++i) {
        const curve* c = pieces[i];
        const double start = c->knots[c->degree];
        const double end = c->knots[c->maxPoint + 1];
        // The piece's Bezier segments: its own points where it holds them already (a fitted
        // or joined piece does), else those of its clamped copy split at every interior knot.
        nlib::CurveData clamped;
        const hpoint* points = c->points;
        std::size_t pointCount = static_cast<std::size_t>(c->maxPoint) + 1;
        const double* knots = c->knots;
        std::size_t knotCount = static_cast<std::size_t>(c->maxKnot) + 1;
        if (!nlib::inBezierForm(c)) {
            if (short status = nlib::cutCurve(nlib::readCurve(c), start, end, clamped))
                return nlib::fail(status, "N_IGS102");
            nlib::splitIntoBezierSegments(clamped);
            // Taken only after the split, which may move the vectors' storage.
            points = clamped.points.data();
            pointCount = clamped.points.size();
            knots = clamped.knots.data();
            knotCount = clamped.knots.size();
        }
        // Every Bezier boundary of the piece, then its end, relabelled to continue from offset.
        // Splitting adds no knot value, so the boundaries are as the clamped piece had them.
        std::vector<double> breaks;
        for (const double* u = knots; u != knots + knotCount; ++u) {
            // Keeps each distinct knot value once; start is left out because the previous piece,
            // or the opening knots, already supply it.
            if (*u > start && *u <= end && (breaks.empty() || breaks.back() != *u))
                breaks.push_back(*u);
        }
        const std::size_t p = static_cast<std::size_t>(c->degree);
        // Neighbouring segments share an end point, so the step is p although each holds p + 1
        // points.
        for (std::size_t first = 0; first + p < pointCount; first += p) {
            const hpoint* segment = points + first;
            if (static_cast<short>(p) < degree) {
                elevated.assign(segment, segment + p + 1);
                while (static_cast<short>(elevated.size() - 1) < degree)
                    elevated = nlib::elevateBezier(elevated);
                segment = elevated.data();
            }
            // Scaling a segment's homogeneous points keeps its shape; it makes the weights at the
            // joint agree.
            double factor = 1.0;
            if (joined.points.empty()) {
                joined.points.push_back(segment[0]);
            } else {
                const hpoint shared = joined.points.back();
                // Inside a piece this repeats the factor of the segment before: its last weight
                // was already scaled, so the whole piece is scaled alike.
                factor = shared.w / segment[0].w;
                const hpoint h = segment[0];
                const point before = euclidean(shared);
                const point after =
                    euclidean(hpoint{h.x * factor, h.y * factor, h.z * factor, h.w * factor});
                if (nlib::length(nlib::sub(before, after)) > tolerance &&
                    !nlib::coincident(before, after))
                    return nlib::fail(NLIB_DEGENERATE, "N_IGS102");
                // The two ends are replaced by their midpoint, multiplied back by the weight: x of
                // 1.0 and 1.2 with weight 2 is stored as 2.2, which is 1.1.
                const point joint = nlib::scale(nlib::add(before, after), 0.5 * shared.w);
                joined.points.back() = hpoint{joint.x, joint.y, joint.z, shared.w};
            }
            // Starts at 1 because segment[0] has been merged into the joint.
            for (short k = 1; k <= degree; ++k) {
                const hpoint h = segment[k];
                joined.points.push_back(
                    hpoint{h.x * factor, h.y * factor, h.z * factor, h.w * factor});
            }
        }
        if (joined.knots.empty())
            joined.knots.assign(static_cast<std::size_t>(degree) + 1, 0.0);
        // Knots repeated degree times match segments sharing one point, and each piece keeps its
        // parameter length.
        for (double u : breaks)
            joined.knots.insert(joined.knots.end(), degree, offset + (u - start));
        offset += end - start;
    }
    // Brings the last knot to degree + 1 copies. Two single-segment cubics over [0, 1] and [2, 5]
    // give 0 four times, 1 three times and 4 four times: 11 knots for 7 points.
    joined.knots.push_back(offset);
    return nlib::fail(nlib::writeCurve(joined, out, ws), "N_IGS102");
}
