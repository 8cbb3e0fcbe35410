/*
 * Finds the curves along which two parametric surfaces meet, each as a chain of points carrying
 * parameters on both surfaces. Sampling sets the model size, and with it the convergence limits
 * and the longest step, before any solving starts. A seed is then pulled onto both surfaces by
 * Newton steps and marched one way and, unless the line closes, the other way, each step predicted
 * from the first derivatives and corrected in a plane across the direction of travel. A nonzero
 * status reports a failed evaluation, while a solve that does not converge is reported through a
 * flag with a success status.
 */
#include "surface_march.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nmtlib {
namespace {

// Gives 13 x 13 = 169 points on each surface, so every one of the 169 seeds on the first is
// compared with 169 points of the second.
constexpr int kGrid = 12;
constexpr int kNewtonIterations = 40;
// Counts rejected tries as well as accepted steps; reaching it ends the march with the points
// gathered so far.
constexpr long kMaxSteps = 200000;

// Solves the n x n system m x = r (n at most 4) by elimination with partial pivoting; false for
// a singular system.
template <int N> bool Solve(std::array<std::array<double, N + 1>, N> m, std::array<double, N>& x) {
    for (int c = 0; c < N; ++c) {
        int pivot = c;
        for (int r = c + 1; r < N; ++r)
            if (std::abs(m[r][c]) > std::abs(m[pivot][c]))
                pivot = r;
        // Stops only a pivot that is practically zero. A nearly singular system passes and may
        // give huge values, and a NaN passes too since the comparison is false; the finite check
        // at the end turns down what overflowed or was never a number.
        if (std::abs(m[pivot][c]) < 1e-300)
            return false;
        std::swap(m[c], m[pivot]);
        for (int r = c + 1; r < N; ++r) {
            const double f = m[r][c] / m[c][c];
            for (int k = c; k <= N; ++k)
                m[r][k] -= f * m[c][k];
        }
    }
    for (int r = N - 1; r >= 0; --r) {
        double s = m[r][N];
        for (int k = r + 1; k < N; ++k)
            s -= m[r][k] * x[k];
        x[r] = s / m[r][r];
    }
    return std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
}

double Coordinate(const IwVector3d& v, int k) {
    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
}

// The parameter step along which the surface's first derivatives best follow move.
IwVector2d ParameterStep(const IwVector3d& du, const IwVector3d& dv, const IwVector3d& move) {
    // Normal equations of the 2 x 2 least-squares fit. When du and dv are parallel or one
    // vanishes, the zero step leaves the correction to start from the old parameters.
    std::array<double, 2> x{};
    if (!Solve<2>(
            {{{du.Dot(du), du.Dot(dv), du.Dot(move)}, {du.Dot(dv), dv.Dot(dv), dv.Dot(move)}}}, x))
        return IwVector2d(0, 0);
    return IwVector2d(x[0], x[1]);
}

double DistanceToSegment(const IwVector3d& p, const IwVector3d& a, const IwVector3d& b) {
    const IwVector3d ab = b - a;
    const double len2 = ab.LengthSquared();
    // Clamping keeps the foot on the segment, and a segment of no length counts as the point a.
    const double f = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.0, 1.0) : 0.0;
    return p.DistanceBetween(a + ab * f);
}

} // namespace

// The surfaces are held by reference and must outlive this object, while the domains are copied.
// The angles are kept as a sine and a cosine so that marching compares them directly with cross
// and dot products.
SurfaceMeeting::SurfaceMeeting(const IwSurface& a, const IwExtent2d& domainA, const IwSurface& b,
                               const IwExtent2d& domainB, double tolerance, double tangentAngle,
                               double turnAngle)
    : m_a(a), m_b(b), m_domainA(domainA), m_domainB(domainB), m_tolerance(tolerance),
      m_sinTangent(std::sin(tangentAngle)), m_cosTurn(std::cos(turnAngle)) {}

// Must run before any pulling or marching, which otherwise use the default size of 1. The size is
// the diagonal of a box around 25 samples of each surface, at least 1: a diagonal of 200 gives a
// longest step of 5 and a convergence limit of 2e-9, and one of 0.5 counts as 1.
long SurfaceMeeting::Prepare() {
    IwExtent3d box;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            for (const auto& [surface, domain] :
                 {std::pair(&m_a, &m_domainA), std::pair(&m_b, &m_domainB)}) {
                IwVector3d p;
                if (const long status =
                        surface->EvaluatePoint(domain->Evaluate(i / 4.0, j / 4.0), p);
                    status != IW_SUCCESS)
                    return status;
                box.AddPoint3d(p);
            }
    m_size = std::max(1.0, (box.GetMax() - box.GetMin()).Length());
    m_maxStep = std::max(m_size / 40, 1e-9);
    return IW_SUCCESS;
}

// Moves both parameter pairs until the two surface points coincide. Success with converged false
// means no meeting was reached, and p then holds the last try.
long SurfaceMeeting::Pull(MeetingPoint& p, bool& converged) const {
    converged = false;
    for (int iteration = 0; iteration < kNewtonIterations; ++iteration) {
        IwVector3d a, au, av, b, bu, bv;
        if (const long status = m_a.Evaluate1stDerivatives(p.uvA, a, au, av); status != IW_SUCCESS)
            return status;
        if (const long status = m_b.Evaluate1stDerivatives(p.uvB, b, bu, bv); status != IW_SUCCESS)
            return status;
        p.point = a;
        const IwVector3d gap = b - a;
        if (gap.Length() <= 1e-11 * m_size) {
            converged = true;
            return IW_SUCCESS;
        }
        // Least-norm Newton step on a(uvA) - b(uvB) = 0: delta = J^T (J J^T)^-1 gap.
        const std::array<IwVector3d, 4> columns = {au, av, -bu, -bv};
        // J J^T is the sum of the outer products of the four columns. It is singular when all four
        // derivatives lie in one plane, as where the surfaces are parallel, and the pull then
        // gives up without an error.
        std::array<std::array<double, 4>, 3> m{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                for (const IwVector3d& col : columns)
                    m[r][c] += Coordinate(col, r) * Coordinate(col, c);
            m[r][3] = Coordinate(gap, r);
        }
        std::array<double, 3> y{};
        if (!Solve<3>(m, y))
            return IW_SUCCESS;
        const IwVector3d w(y[0], y[1], y[2]);
        p.uvA = m_domainA.ClampPoint2d(p.uvA + IwVector2d(au.Dot(w), av.Dot(w)));
        // The minus sign comes from the columns -bu and -bv; the first surface's step is added.
        p.uvB = m_domainB.ClampPoint2d(p.uvB - IwVector2d(bu.Dot(w), bv.Dot(w)));
    }
    return IW_SUCCESS;
}

// Three equations close the gap and a fourth holds the point in a plane, which makes the four
// parameters determinate and stops the point from sliding back along the line. The limit on the
// plane distance is a length because direction is a unit vector.
long SurfaceMeeting::Correct(const IwVector3d& target, const IwVector3d& direction, MeetingPoint& p,
                             bool& converged) const {
    converged = false;
    for (int iteration = 0; iteration < kNewtonIterations; ++iteration) {
        IwVector3d a, au, av, b, bu, bv;
        if (const long status = m_a.Evaluate1stDerivatives(p.uvA, a, au, av); status != IW_SUCCESS)
            return status;
        if (const long status = m_b.Evaluate1stDerivatives(p.uvB, b, bu, bv); status != IW_SUCCESS)
            return status;
        p.point = a;
        const IwVector3d gap = b - a;
        const double plane = direction.Dot(target - a);
        if (gap.Length() <= 1e-11 * m_size && std::abs(plane) <= 1e-11 * m_size) {
            converged = true;
            return IW_SUCCESS;
        }
        // The point where both surfaces meet in the plane through target across direction.
        std::array<std::array<double, 5>, 4> m{};
        for (int r = 0; r < 3; ++r)
            m[r] = {Coordinate(au, r), Coordinate(av, r), -Coordinate(bu, r), -Coordinate(bv, r),
                    Coordinate(gap, r)};
        // The plane is measured at the first surface's point, so the second surface's parameters
        // do not enter.
        m[3] = {direction.Dot(au), direction.Dot(av), 0, 0, plane};
        std::array<double, 4> x{};
        if (!Solve<4>(m, x))
            return IW_SUCCESS;
        // Clamping means that a target beyond a domain side generally fails to converge, and March
        // answers that by shortening its step.
        p.uvA = m_domainA.ClampPoint2d(p.uvA + IwVector2d(x[0], x[1]));
        p.uvB = m_domainB.ClampPoint2d(p.uvB + IwVector2d(x[2], x[3]));
    }
    return IW_SUCCESS;
}

long SurfaceMeeting::Direction(const MeetingPoint& p, IwVector3d& direction,
                               bool& tangential) const {
    IwVector3d na, nb;
    if (const long status = m_a.EvaluateNormal(p.uvA, 0, 0, na); status != IW_SUCCESS)
        return status;
    if (const long status = m_b.EvaluateNormal(p.uvB, 0, 0, nb); status != IW_SUCCESS)
        return status;
    direction = na.Cross(nb);
    // Parallel and opposed normals both count as tangential. The vector is made unit length only
    // when the first test fails, so direction must not be used when tangential is true.
    tangential = direction.Length() <= m_sinTangent || direction.Unitize() != IW_SUCCESS;
    return IW_SUCCESS;
}

long SurfaceMeeting::Step(const MeetingPoint& from, const IwVector3d& direction, double h,
                          MeetingPoint& to, bool& ok) const {
    IwVector3d a, au, av, b, bu, bv;
    if (const long status = m_a.Evaluate1stDerivatives(from.uvA, a, au, av); status != IW_SUCCESS)
        return status;
    if (const long status = m_b.Evaluate1stDerivatives(from.uvB, b, bu, bv); status != IW_SUCCESS)
        return status;
    const IwVector3d move = direction * h;
    // Only the parameters are predicted; Correct fills in the point and refines both pairs.
    to.uvA = m_domainA.ClampPoint2d(from.uvA + ParameterStep(au, av, move));
    to.uvB = m_domainB.ClampPoint2d(from.uvB + ParameterStep(bu, bv, move));
    return Correct(from.point + move, direction, to, ok);
}

long SurfaceMeeting::March(const MeetingPoint& seed, double sense, MeetingLine& line,
                           bool& closed) const {
    closed = false;
    line.assign(1, seed);
    double h = m_maxStep;
    double travelled = 0;
    IwVector3d previous;
    for (long step = 0; step < kMaxSteps; ++step) {
        const MeetingPoint current = line.back();
        IwVector3d direction;
        bool tangential = false;
        if (const long status = Direction(current, direction, tangential); status != IW_SUCCESS)
            return status;
        if (tangential)
            return IW_SUCCESS;
        // The cross product's sign follows the surfaces' normals and may flip between points. The
        // sense decides only while the seed stands alone, also on its retries, when previous is
        // not yet set; after that the last accepted direction decides.
        direction *= (line.size() == 1 ? sense : (direction.Dot(previous) < 0 ? -1.0 : 1.0));
        MeetingPoint next;
        bool ok = false;
        if (const long status = Step(current, direction, h, next, ok); status != IW_SUCCESS)
            return status;
        IwVector3d nextDirection;
        if (ok) {
            if (const long status = Direction(next, nextDirection, tangential);
                status != IW_SUCCESS)
                return status;
            // A tangential point is accepted as the line's end, and the next pass stops there. The
            // absolute value lets a flipped normal through.
            ok = tangential || std::abs(nextDirection.Dot(direction)) >= m_cosTurn;
        }
        if (ok) {
            // A half step checks the chord: its point on the meeting must lie within the tolerance
            // of the straight segment from current to next.
            MeetingPoint middle;
            bool middleOk = false;
            if (const long status = Step(current, direction, h / 2, middle, middleOk);
                status != IW_SUCCESS)
                return status;
            ok = middleOk &&
                 DistanceToSegment(middle.point, current.point, next.point) <= m_tolerance;
        }
        if (!ok) {
            h /= 2;
            // This is also how a line ends at a domain side: steps past it fail and are halved
            // until none fits. From the longest step that takes 30 halvings, as 2^-30 is about
            // 9.3e-10.
            if (h < 1e-9 * m_maxStep)
                return IW_SUCCESS;
            continue;
        }
        travelled += current.point.DistanceBetween(next.point);
        // The line closes when the seed lies just ahead. With h = 1, a point 0.5 short of the seed
        // closes it and one 0.5 past it does not; the distance travelled keeps the first steps
        // from closing onto their own start.
        if (travelled > 2 * h && next.point.DistanceBetween(seed.point) < 0.75 * h &&
            (seed.point - next.point).Dot(direction) > 0) {
            // The seed replaces next, so a closed line's first and last points are identical.
            line.push_back(seed);
            closed = true;
            return IW_SUCCESS;
        }
        previous = direction;
        line.push_back(next);
        h = std::min(1.5 * h, m_maxStep);
    }
    return IW_SUCCESS;
}

long SurfaceMeeting::Trace(const MeetingPoint& seed, MeetingLine& line) const {
    bool closed = false;
    MeetingLine forward;
    if (const long status = March(seed, 1.0, forward, closed); status != IW_SUCCESS)
        return status;
    if (closed) {
        line = std::move(forward);
        return IW_SUCCESS;
    }
    MeetingLine backward;
    if (const long status = March(seed, -1.0, backward, closed); status != IW_SUCCESS)
        return status;
    // Both marches start with the seed, so the forward one is joined without it: backward s, b1
    // and forward s, f1, f2 give b1, s, f1, f2.
    line.assign(backward.rbegin(), backward.rend());
    line.insert(line.end(), forward.begin() + 1, forward.end());
    return IW_SUCCESS;
}

bool SurfaceMeeting::OnLines(const MeetingPoint& p, const std::vector<MeetingLine>& lines) const {
    // A chord may lie off the true meeting by the tolerance, so a seed on a traced line is matched
    // with twice that plus a rounding margin.
    const double slack = 2 * m_tolerance + 1e-9 * m_size;
    for (const MeetingLine& line : lines)
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            if (DistanceToSegment(p.point, line[i].point, line[i + 1].point) <= slack)
                return true;
    return false;
}

long SurfaceMeeting::FindAll(std::vector<MeetingLine>& lines) {
    lines.clear();
    if (const long status = Prepare(); status != IW_SUCCESS)
        return status;
    std::vector<MeetingPoint> gridB;
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) {
            MeetingPoint p;
            p.uvB = m_domainB.Evaluate(double(i) / kGrid, double(j) / kGrid);
            if (const long status = m_b.EvaluatePoint(p.uvB, p.point); status != IW_SUCCESS)
                return status;
            gridB.push_back(p);
        }
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) {
            MeetingPoint seed;
            seed.uvA = m_domainA.Evaluate(double(i) / kGrid, double(j) / kGrid);
            if (const long status = m_a.EvaluatePoint(seed.uvA, seed.point); status != IW_SUCCESS)
                return status;
            const auto nearest =
                std::min_element(gridB.begin(), gridB.end(), [&](const auto& x, const auto& y) {
                    return x.point.DistanceBetween(seed.point) <
                           y.point.DistanceBetween(seed.point);
                });
            // The nearest sample is only a starting guess for Pull, which moves both parameter
            // pairs.
            seed.uvB = nearest->uvB;
            bool converged = false;
            if (const long status = Pull(seed, converged); status != IW_SUCCESS)
                return status;
            // Many seeds land on the same line; tracing only those not yet covered keeps each line
            // from being reported again.
            if (!converged || OnLines(seed, lines))
                continue;
            MeetingLine line;
            if (const long status = Trace(seed, line); status != IW_SUCCESS)
                return status;
            // A seed that cannot be marched from, such as a tangential touch, leaves one point and
            // is dropped here, though TraceFrom returns it.
            if (line.size() >= 2)
                lines.push_back(std::move(line));
        }
    return IW_SUCCESS;
}

long SurfaceMeeting::TraceFrom(const IwVector2d& seedA, const IwVector2d& seedB,
                               MeetingLine& line) {
    line.clear();
    if (const long status = Prepare(); status != IW_SUCCESS)
        return status;
    MeetingPoint seed;
    seed.uvA = m_domainA.ClampPoint2d(seedA);
    seed.uvB = m_domainB.ClampPoint2d(seedB);
    bool converged = false;
    if (const long status = Pull(seed, converged); status != IW_SUCCESS)
        return status;
    // An empty line with a success status tells the caller that the seed reached no meeting.
    if (!converged)
        return IW_SUCCESS;
    return Trace(seed, line);
}

} // namespace nmtlib
