#include "CvSatRollingBallSurface.h"

#include <algorithm>
#include <cmath>

namespace {

point Add(const point& a, const point& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

point Difference(const point& a, const point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

point Scaled(double s, const point& a) {
    return {s * a.x, s * a.y, s * a.z};
}

double Dot(const point& a, const point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(const point& a) {
    return std::sqrt(Dot(a, a));
}

// The section across the blend is described in u by a quintic B-spline of kSpans equal spans,
// which follows the arc at a speed of constant angle: u is the share of the arc's angle, as
// the files' own parameter-plane curves on the blend take it.
constexpr int kDegree = 5;
constexpr int kSpans = 4;
constexpr int kPoints = kDegree + kSpans;
// Shares of u at which a fitted section is compared with the true arc: between the shares at
// which it is interpolated.
constexpr double kChecks[] = {0.0, 0.1, 0.225, 0.4, 0.6, 0.775, 0.9, 1.0};
constexpr int kCheckCount = sizeof kChecks / sizeof kChecks[0];

// The knots of the u spline over [0, 1], each end repeated kDegree + 1 times.
double Knot(int i) {
    return std::clamp(static_cast<double>(i - kDegree) / kSpans, 0.0, 1.0);
}

// The values of the kPoints basis functions at the share u.
void BasisAt(double u, double (&values)[kPoints]) {
    int span = std::min(kDegree + static_cast<int>(u * kSpans), kPoints - 1);
    double n[kDegree + 1] = {1.0};
    double left[kDegree + 1] = {}, right[kDegree + 1] = {};
    for (int j = 1; j <= kDegree; ++j) {
        left[j] = u - Knot(span + 1 - j);
        right[j] = Knot(span + j) - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double term = n[r] / (right[r + 1] + left[j - r]);
            n[r] = saved + right[r + 1] * term;
            saved = left[j - r] * term;
        }
        n[j] = saved;
    }
    std::fill(std::begin(values), std::end(values), 0.0);
    for (int j = 0; j <= kDegree; ++j)
        values[span - kDegree + j] = n[j];
}

// What every section shares: the inverse of the interpolation at the Greville shares, and the
// basis values at the check shares.
struct SplineTables {
    SplineTables() {
        double matrix[kPoints][2 * kPoints] = {};
        for (int i = 0; i < kPoints; ++i) {
            double greville = 0.0;
            for (int k = 1; k <= kDegree; ++k)
                greville += Knot(i + k);
            greville /= kDegree;
            shares[i] = greville;
            double row[kPoints];
            BasisAt(greville, row);
            std::copy(std::begin(row), std::end(row), matrix[i]);
            matrix[i][kPoints + i] = 1.0;
        }
        // Gauss-Jordan with partial pivoting; the matrix is totally positive and well
        // conditioned.
        for (int c = 0; c < kPoints; ++c) {
            int pivot = c;
            for (int r = c + 1; r < kPoints; ++r)
                if (std::fabs(matrix[r][c]) > std::fabs(matrix[pivot][c]))
                    pivot = r;
            for (int k = 0; k < 2 * kPoints; ++k)
                std::swap(matrix[c][k], matrix[pivot][k]);
            const double scale = 1.0 / matrix[c][c];
            for (int k = 0; k < 2 * kPoints; ++k)
                matrix[c][k] *= scale;
            for (int r = 0; r < kPoints; ++r) {
                const double f = matrix[r][c];
                if (r == c || f == 0.0)
                    continue;
                for (int k = 0; k < 2 * kPoints; ++k)
                    matrix[r][k] -= f * matrix[c][k];
            }
        }
        for (int i = 0; i < kPoints; ++i)
            for (int j = 0; j < kPoints; ++j)
                inverse[i][j] = matrix[i][kPoints + j];
        for (int c = 0; c < kCheckCount; ++c)
            BasisAt(kChecks[c], checks[c]);
    }

    double shares[kPoints] = {};
    double inverse[kPoints][kPoints] = {};
    double checks[kCheckCount][kPoints] = {};
};

const SplineTables& Tables() {
    static const SplineTables tables;
    return tables;
}

// One section across the blend: the control points of its u spline and the true arc at the
// check shares.
struct Section {
    point control[kPoints];
    point exact[kCheckCount];
};

// How far a contact point may lie from the ball's surface, as a share of the radius, before the
// curves are taken not to describe a rolling ball.
constexpr double kContactSlack = 0.05;
// Spans into which the range is first cut, and the most halvings of one of them.
constexpr int kFirstSpans = 16;
constexpr int kMostHalvings = 10;
// How far apart, as a share of their size, the slopes on the two sides of a station may be for
// the station to be passed smoothly.
constexpr double kSmoothSlopes = 1e-5;

long SectionAt(const CvSatRollingBall& ball, double v, Section& section) {
    point centre{}, first{}, second{};
    long status = ball.centre(v, centre);
    if (status == 1000)
        status = ball.firstContact(v, first);
    if (status == 1000)
        status = ball.secondContact(v, second);
    if (status != 1000)
        return status;
    const point a = Difference(first, centre);
    const point b = Difference(second, centre);
    const double la = Length(a);
    const double lb = Length(b);
    const double slack = kContactSlack * ball.radius;
    if (std::fabs(la - ball.radius) > slack || std::fabs(lb - ball.radius) > slack)
        return 1001;
    // The arc from a to b turned at constant angular speed (the spherical interpolation of the
    // two, which keeps their lengths at the ends); neither equal nor opposite contacts make one.
    const double cosine = std::clamp(Dot(a, b) / (la * lb), -1.0, 1.0);
    const double angle = std::acos(cosine);
    const double sine = std::sin(angle);
    if (!(angle > 1e-6) || !(sine > 1e-3))
        return 1001;
    const auto arcAt = [&](double u) {
        return Add(centre, Add(Scaled(std::sin((1.0 - u) * angle) / sine, a),
                               Scaled(std::sin(u * angle) / sine, b)));
    };
    const SplineTables& tables = Tables();
    point samples[kPoints];
    for (int i = 0; i < kPoints; ++i)
        samples[i] = arcAt(tables.shares[i]);
    for (int i = 0; i < kPoints; ++i) {
        point sum{};
        for (int j = 0; j < kPoints; ++j)
            sum = Add(sum, Scaled(tables.inverse[i][j], samples[j]));
        section.control[i] = sum;
    }
    for (int c = 0; c < kCheckCount; ++c)
        section.exact[c] = arcAt(kChecks[c]);
    return 1000;
}

// A section with the derivatives of its control points along v, arriving from lower v and
// leaving towards higher v: the two differ where a curve turns sharply at the station.
struct Station {
    double v = 0.0;
    Section section;
    point arriving[kPoints];
    point leaving[kPoints];
    // Whether the two sides agree, so that the pieces meet there with matching slopes.
    bool smooth = false;
};

// The derivatives at v from the side of step (negative for the lower side), by a one-sided
// difference of second order, so that a sharp turn at v does not blur them.
long OneSidedSlopes(const CvSatRollingBall& ball, const Section& here, double v, double step,
                    point (&slopes)[kPoints]) {
    Section near, far;
    long status = SectionAt(ball, v + step, near);
    if (status == 1000)
        status = SectionAt(ball, v + 2.0 * step, far);
    if (status != 1000)
        return status;
    for (int k = 0; k < kPoints; ++k)
        slopes[k] =
            Add(Add(Scaled(-1.5 / step, here.control[k]), Scaled(2.0 / step, near.control[k])),
                Scaled(-0.5 / step, far.control[k]));
    return 1000;
}

long StationAt(const CvSatRollingBall& ball, double v, double vStart, double vEnd,
               Station& station) {
    station.v = v;
    long status = SectionAt(ball, v, station.section);
    const double h = 1e-6 * (vEnd - vStart);
    const bool above = v + 2.0 * h <= vEnd;
    const bool below = v - 2.0 * h >= vStart;
    if (status == 1000 && above)
        status = OneSidedSlopes(ball, station.section, v, h, station.leaving);
    if (status == 1000 && below)
        status = OneSidedSlopes(ball, station.section, v, -h, station.arriving);
    if (status != 1000)
        return status;
    for (int k = 0; k < kPoints; ++k) {
        if (!above)
            station.leaving[k] = station.arriving[k];
        if (!below)
            station.arriving[k] = station.leaving[k];
    }
    // Where the two sides agree up to the differences' own error, the surface passes the
    // station smoothly with their mean.
    station.smooth = true;
    for (int k = 0; k < kPoints; ++k) {
        const double size = std::max(Length(station.arriving[k]), Length(station.leaving[k]));
        station.smooth =
            station.smooth &&
            Length(Difference(station.arriving[k], station.leaving[k])) <= kSmoothSlopes * size;
    }
    for (int k = 0; k < kPoints && station.smooth; ++k)
        station.arriving[k] = station.leaving[k] =
            Scaled(0.5, Add(station.arriving[k], station.leaving[k]));
    return 1000;
}

// Control point k of the cubic Hermite piece from a to b at the share t of the span.
point HermiteAt(const Station& a, const Station& b, int k, double t) {
    const double span = b.v - a.v;
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    const double h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return Add(Add(Scaled(h00, a.section.control[k]), Scaled(h10 * span, a.leaving[k])),
               Add(Scaled(h01, b.section.control[k]), Scaled(h11 * span, b.arriving[k])));
}

// The largest distance between the piece from a to b and the true section at the share t.
long PieceDeviation(const CvSatRollingBall& ball, const Station& a, const Station& b, double t,
                    double& deviation) {
    Section exact;
    const long status = SectionAt(ball, a.v + t * (b.v - a.v), exact);
    if (status != 1000)
        return status;
    point control[kPoints];
    for (int k = 0; k < kPoints; ++k)
        control[k] = HermiteAt(a, b, k, t);
    const SplineTables& tables = Tables();
    deviation = 0.0;
    for (int c = 0; c < kCheckCount; ++c) {
        point p{};
        for (int k = 0; k < kPoints; ++k)
            p = Add(p, Scaled(tables.checks[c][k], control[k]));
        deviation = std::max(deviation, Length(Difference(p, exact.exact[c])));
    }
    return 1000;
}

class Fitter {
public:
    Fitter(const CvSatRollingBall& ball, double vStart, double vEnd, double tolerance)
        : m_ball(ball), m_vStart(vStart), m_vEnd(vEnd), m_tolerance(tolerance) {}

    // The stations after a up to b, halving the span while it is off the blend by more than
    // the tolerance.
    long Refine(const Station& a, const Station& b, int halvings) {
        Station middle;
        long status = StationAt(m_ball, 0.5 * (a.v + b.v), m_vStart, m_vEnd, middle);
        double worst = 0.0;
        for (double t : {0.25, 0.5, 0.75}) {
            double deviation = 0.0;
            if (status == 1000 && (status = PieceDeviation(m_ball, a, b, t, deviation)) == 1000)
                worst = std::max(worst, deviation);
        }
        if (status != 1000)
            return status;
        if (worst > m_tolerance && halvings < kMostHalvings) {
            status = Refine(a, middle, halvings + 1);
            return status == 1000 ? Refine(middle, b, halvings + 1) : status;
        }
        m_deviation = std::max(m_deviation, worst);
        m_stations.push_back(b);
        return m_stations.IsOkay();
    }

    // Stations at the start, at every break inside the range, at the ends of kFirstSpans equal
    // spans and at the end, then refined span by span.
    long Fit(const CvStdVector<double>& breaks) {
        CvStdVector<double> places;
        for (int i = 0; i <= kFirstSpans; ++i)
            places.push_back(i == kFirstSpans ? m_vEnd
                                              : m_vStart + (m_vEnd - m_vStart) * i / kFirstSpans);
        const double apart = 1e-9 * (m_vEnd - m_vStart);
        for (double v : breaks)
            if (v > m_vStart + apart && v < m_vEnd - apart)
                places.push_back(v);
        long status = places.IsOkay();
        if (status != 1000)
            return status;
        std::sort(places.begin(), places.end());
        Station previous;
        for (unsigned i = 0; i < places.size() && status == 1000; ++i) {
            if (i > 0 && places[i] - previous.v <= apart)
                continue;
            Station next;
            if ((status = StationAt(m_ball, places[i], m_vStart, m_vEnd, next)) != 1000)
                break;
            if (i == 0) {
                m_stations.push_back(next);
                status = m_stations.IsOkay();
            } else {
                status = Refine(previous, next, 0);
            }
            previous = next;
        }
        return status;
    }

    const CvStdVector<Station>& Stations() const { return m_stations; }
    double Deviation() const { return m_deviation; }

private:
    const CvSatRollingBall& m_ball;
    double m_vStart, m_vEnd, m_tolerance;
    CvStdVector<Station> m_stations;
    double m_deviation = 0.0;
};

// The control points of one row of the surface along u.
long AppendRow(const point (&row)[kPoints], CvStdVector<double>& values) {
    for (const point& p : row)
        for (double value : {p.x, p.y, p.z})
            values.push_back(value);
    return values.IsOkay();
}

} // namespace

long CvSatFitRollingBall(const CvSatRollingBall& ball, double uStart, double uEnd, double vStart,
                         double vEnd, double tolerance, CvSatBSplineSurface& surface,
                         double& deviation) {
    if (!(uEnd > uStart) || !(vEnd > vStart) || !(ball.radius > 0.0))
        return 1001;
    Fitter fitter(ball, vStart, vEnd, tolerance);
    long status = fitter.Fit(ball.breaks);
    if (status != 1000)
        return status;
    const CvStdVector<Station>& stations = fitter.Stations();
    surface.rational = false;
    surface.uDegree = kDegree;
    surface.vDegree = 3;
    surface.uKnots.push_back(CvSatKnot(uStart, kDegree));
    for (int i = 1; i < kSpans; ++i)
        surface.uKnots.push_back(CvSatKnot(uStart + (uEnd - uStart) * i / kSpans, 1));
    surface.uKnots.push_back(CvSatKnot(uEnd, kDegree));
    // The pieces' Bezier points, joined at double knots where a station is passed smoothly
    // (its own point then falls out as the mean of its neighbours, weighted by the spans) and at
    // triple knots, which keep the station's point, where a curve turns sharply there.
    surface.vKnots.push_back(CvSatKnot(vStart, 3));
    for (unsigned i = 1; i + 1 < stations.size(); ++i)
        surface.vKnots.push_back(CvSatKnot(stations[i].v, stations[i].smooth ? 2 : 3));
    surface.vKnots.push_back(CvSatKnot(vEnd, 3));
    status = AppendRow(stations[0].section.control, surface.controlValues);
    for (unsigned i = 0; i + 1 < stations.size() && status == 1000; ++i) {
        const Station& a = stations[i];
        const Station& b = stations[i + 1];
        const double third = (b.v - a.v) / 3.0;
        point leaving[kPoints], arriving[kPoints];
        for (int k = 0; k < kPoints; ++k) {
            leaving[k] = Add(a.section.control[k], Scaled(third, a.leaving[k]));
            arriving[k] = Add(b.section.control[k], Scaled(-third, b.arriving[k]));
        }
        if ((status = AppendRow(leaving, surface.controlValues)) == 1000 &&
            (status = AppendRow(arriving, surface.controlValues)) == 1000 &&
            (i + 2 == stations.size() || !b.smooth))
            status = AppendRow(b.section.control, surface.controlValues);
    }
    if (status == 1000)
        status = surface.IsOkay();
    if (status == 1000)
        deviation = fitter.Deviation();
    return status;
}
