// The parameter-space loop against its surface's domain: curves that run past the seam of a
// closed direction are cut there and their pieces carried round by whole periods; curves that
// stray out of the domain otherwise are clamped back into it, refined first when they run out and
// back in, or replaced by a straight line when they run only along or outside the boundary.

#include "CvTSLibTrimLoop2d.h"

#include "CvCommon.h"
#include "CvNlibStack.h"
#include "CvTSLibShared.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoopShared.h"

#include "IwBSplineCurve.h"
#include "nlib/access.h"
#include "nlib/workspace.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The canonical data of a curve.
struct Canonical {
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    IwTA<double> weights;

    long Read(const IwBSplineCurve& curve) {
        return curve.GetCanonical(dim, degree, points, knots, multiplicities, &weights);
    }
    // Whether every weight is positive (a curve without weights has none): the curve then lies
    // within the hull of its control points.
    bool WeightsPositive() const {
        const double* first = weights.GetSize() > 0 ? &weights[0] : nullptr;
        return std::all_of(first, first + weights.GetSize(), [](double w) { return w > 0; });
    }
};

double DistanceOutside(const IwExtent2d& domain, const IwVector3d& p) {
    return domain.ClampPoint2d(UvOf(p)).DistanceBetween(UvOf(p));
}

double LargestDistanceOutside(const IwExtent2d& domain, const IwTA<IwVector3d>& points) {
    double largest = 0.0;
    for (unsigned long i = 0; i < points.GetSize(); ++i)
        largest = std::fmax(largest, DistanceOutside(domain, points[i]));
    return largest;
}

// The points a curve is judged by: a straight-piece curve's control points, another curve's
// tessellation.
long JudgedPoints(const IwBSplineCurve& curve, IwTA<IwVector3d>& points) {
    if (curve.GetDegree() == 1) {
        Canonical data;
        const long status = data.Read(curve);
        points = std::move(data.points);
        return status;
    }
    return curve.Tessellate(curve.GetNaturalInterval(), 0.0, 10.0, 0, nullptr, points);
}

// The same for judging whether the curve strays out of domain, but the control points of a curve
// with positive weights whose control points all lie in domain: the curve lies within their
// hull, so that it is judged inside all the same.
long JudgedPoints(const IwBSplineCurve& curve, const IwExtent2d& domain, IwTA<IwVector3d>& points) {
    if (curve.GetDegree() == 1)
        return JudgedPoints(curve, points);
    Canonical data;
    if (const long status = data.Read(curve); status != 1000)
        return status;
    if (data.WeightsPositive() && LargestDistanceOutside(domain, data.points) == 0) {
        points = std::move(data.points);
        return 1000;
    }
    return JudgedPoints(curve, points);
}

// Replaces every control point p of curve by move(p) and keeps the curve two-dimensional.
template <class Move> long MoveControlPoints(IwBSplineCurve& curve, Move&& move) {
    Canonical data;
    long status = data.Read(curve);
    if (status != 1000)
        return status;
    for (unsigned long i = 0; i < data.points.GetSize(); ++i) {
        const IwVector2d moved = move(UvOf(data.points[i]));
        data.points[i] = IwVector3d(moved.x, moved.y, 0.0);
    }
    status = curve.SetCanonical(data.dim, data.degree, data.points, data.knots, data.multiplicities,
                                curve.IsRational() ? &data.weights : nullptr);
    if (status == 1000 && U_cur3t2(curve.GetGwNurbPointer()) != 0)
        status = 1001;
    return status;
}

long ClampControlPointsToDomain(IwBSplineCurve& curve, const IwExtent2d& domain) {
    return MoveControlPoints(curve, [&](const IwVector2d& p) { return domain.ClampPoint2d(p); });
}

// A parameter point this far off the domain is off it by more than rounding.
constexpr double kRoundingOffDomain = 1e-12;

// A curve cut at the seams is sampled at this many steps per control point (at least
// kLeastSeamSamples) to find where it crosses them.
constexpr unsigned kSeamSamplesPerControlPoint = 8;
constexpr unsigned kLeastSeamSamples = 32;

// Coordinate direction (0 u, 1 v) of a parameter point.
double Along(const IwVector2d& p, int direction) {
    return direction == 0 ? p.x : p.y;
}

// How far the points reach past the domain in direction.
double OverrunAlong(const IwExtent2d& domain, const IwTA<IwVector3d>& points, int direction) {
    const IwExtent1d range = direction == 0 ? domain.GetUInterval() : domain.GetVInterval();
    double overrun = 0.0;
    for (unsigned long k = 0; k < points.GetSize(); ++k) {
        const double value = Along(UvOf(points[k]), direction);
        overrun = std::fmax(overrun, std::fmax(range.GetMin() - value, value - range.GetMax()));
    }
    return overrun;
}

// The parameters inside curve's interval at which its coordinate in direction crosses a seam
// line, one period apart from first, appended to cuts: found between samples on either side and
// closed in on by halving.
long FindSeamCrossings(const IwBSplineCurve& curve, int direction, double first, double period,
                       IwTA<double>& cuts) {
    const IwExtent1d interval = curve.GetNaturalInterval();
    const unsigned samples =
        std::max(kLeastSeamSamples, kSeamSamplesPerControlPoint *
                                        static_cast<unsigned>(curve.GetNumberControlPoints()));
    // The seam line a value lies beyond: values on a seam line count as beyond it.
    const auto seamIndex = [&](double value) { return std::floor((value - first) / period); };
    const auto valueAt = [&](double t, double& value) {
        IwVector3d p;
        const long status = curve.EvaluatePoint(t, p);
        value = Along(UvOf(p), direction);
        return status;
    };
    double previousT = interval.GetMin();
    double previous = 0.0;
    long status = valueAt(previousT, previous);
    for (unsigned k = 1; status == 1000 && k <= samples; ++k) {
        const double t = interval.Evaluate(static_cast<double>(k) / samples);
        double value = 0.0;
        status = valueAt(t, value);
        if (status != 1000)
            return status;
        if (seamIndex(value) != seamIndex(previous)) {
            // The seam between the two samples that the curve crosses first.
            const double seam = first + period * std::max(seamIndex(value), seamIndex(previous));
            double low = previousT;
            double high = t;
            const bool rising = value > previous;
            for (int halving = 0; halving < 60 && status == 1000; ++halving) {
                const double middle = 0.5 * (low + high);
                double at = 0.0;
                status = valueAt(middle, at);
                ((at < seam) == rising ? low : high) = middle;
            }
            const double cut = 0.5 * (low + high);
            const double margin = 1e-9 * interval.GetLength();
            if (status == 1000 && cut > interval.GetMin() + margin &&
                cut < interval.GetMax() - margin)
                status = cuts.Add(cut);
        }
        previousT = t;
        previous = value;
    }
    return status;
}

// A piece of curve over [from, to], carried by whole periods so that its middle lies in the
// domain.
long MakeSeamPiece(const IwBSplineCurve& curve, double from, double to, const IwExtent2d& domain,
                   const IwVector2d& periods, IwBSplineCurve*& piece) {
    piece = nullptr;
    IwCurve* copy = nullptr;
    long status = curve.Copy(curve.GetContext(), copy);
    std::unique_ptr<IwCurve> owned(copy);
    if (status == 1000)
        status = copy->Trim(IwExtent1d(from, to));
    IwVector3d middle;
    if (status == 1000)
        status = copy->EvaluatePoint(0.5 * (from + to), middle);
    if (status != 1000)
        return status;
    const IwVector2d low = domain.GetMin();
    IwVector2d shift(0.0, 0.0);
    if (periods.x > 0)
        shift.x = -periods.x * std::floor((middle.x - low.x) / periods.x);
    if (periods.y > 0)
        shift.y = -periods.y * std::floor((middle.y - low.y) / periods.y);
    auto* spline = static_cast<IwBSplineCurve*>(copy);
    status = MoveControlPoints(*spline, [&](const IwVector2d& p) { return p + shift; });
    if (status == 1000)
        piece = static_cast<IwBSplineCurve*>(owned.release());
    return status;
}

// Inserts knots round the control points that lie outside the domain, so that the control
// polygon follows the curve more closely there. before and after: the largest distance of a
// control point outside the domain before and after the pass.
long RefineKnotsOutsideDomain(IwBSplineCurve& spline, const IwExtent2d& domain, double& before,
                              double& after) {
    Canonical data;
    long status = data.Read(spline);
    if (status != 1000)
        return status;
    curve* record = spline.GetGwNurbPointer();
    long lastKnot = 0;
    double* knots = nullptr;
    if (U_curknp(record, &lastKnot, &knots) != 0)
        return 1001;
    const unsigned long count = data.points.GetSize();
    CvNlibStack workspace;
    double* averages = S_getr1d(static_cast<long>(count) - 1, workspace());
    if (averages == nullptr)
        return ReportTSLibOutOfMemory(kTSLibTrimSourceFile, __LINE__);
    if (N_kntand(record, averages) != 0)
        return 1001;
    const auto differsFromKnots = [&](double value) {
        for (long j = 0; j <= lastKnot; ++j) {
            if (std::abs(value - knots[j]) < 1e-5)
                return false;
        }
        return true;
    };
    IwTA<double> values;
    before = 0.0;
    for (unsigned long k = 0; k < count && status == 1000; ++k) {
        const double distance = DistanceOutside(domain, data.points[k]);
        if (!(distance > 0))
            continue;
        before = std::fmax(before, distance);
        double candidates[3];
        unsigned n = 0;
        if (k > 0)
            candidates[n++] = (2.0 * averages[k] + averages[k - 1]) / 3.0;
        candidates[n++] = averages[k];
        if (k + 1 < count)
            candidates[n++] = (2.0 * averages[k] + averages[k + 1]) / 3.0;
        for (unsigned c = 0; c < n && status == 1000; ++c) {
            status = cv_assert2(candidates[c] >= knots[0] && candidates[c] <= knots[lastKnot],
                                kTSLibTrimSourceFile, __LINE__, 1005);
            unsigned long unused = 0;
            if (status == 1000 && differsFromKnots(candidates[c]) &&
                !values.FindElement(candidates[c], unused))
                status = values.Add(candidates[c]);
        }
    }
    if (status == 1000 && values.GetSize() > 0)
        status = spline.InsertKnots(values);
    if (status == 1000)
        status = data.Read(spline);
    if (status == 1000)
        after = LargestDistanceOutside(domain, data.points);
    return status;
}

// Refines until the control points lie within 1e-5 of the domain or a pass gains less than
// what remains; overshoot is what remains.
long ReduceOvershoot(IwBSplineCurve& curve, const IwExtent2d& domain, double& overshoot) {
    for (;;) {
        double before = 0.0;
        const long status = RefineKnotsOutsideDomain(curve, domain, before, overshoot);
        if (status != 1000)
            return status;
        if (!(overshoot >= 1e-5) || !(before - overshoot >= overshoot))
            return 1000;
    }
}

// A curve that runs within tolerance of the domain may still stray off it between the points it
// is judged by, and the kit lifts no parameter point that lies off the surface's domain. Where its
// control points (all of positive weight) leave the domain by more than rounding, the control
// polygon is brought close to the curve and, when it then strays by no more than tolerance,
// clamped into the domain: the curve moves by no more than that and lies within the domain
// (inside the hull of its control points). A polygon still farther out is left as it is: clamping
// it would move the curve farther than the tolerance.
long ClampStrayWithinTolerance(IwBSplineCurve& curve, const IwExtent2d& domain, double tolerance) {
    Canonical data;
    if (const long status = data.Read(curve); status != 1000)
        return status;
    if (!(LargestDistanceOutside(domain, data.points) > kRoundingOffDomain) ||
        !data.WeightsPositive())
        return 1000;
    double overshoot = 0.0;
    if (const long status = ReduceOvershoot(curve, domain, overshoot); status != 1000)
        return status;
    return overshoot <= tolerance ? ClampControlPointsToDomain(curve, domain) : 1000;
}

} // namespace

long CvTSLibTrimLoop2d::CheckForCurvesOutsideUVSpace() {
    long status = m_curves.IsOkay();
    const IwExtent2d domain = m_surface->GetNaturalUVDomain();
    const double limit =
        0.01 * std::fmax(domain.GetUInterval().GetLength(), domain.GetVInterval().GetLength());
    for (unsigned i = 0; status == 1000 && i < m_curves.size();) {
        unsigned pieces = 1;
        IwTA<IwVector3d> judged;
        status = CutCurveAtSeams(i, domain, limit, pieces, judged);
        for (const unsigned end = i + pieces; status == 1000 && i < end; ++i)
            status = PullCurveIntoDomain(i, domain, limit, judged.IsEmpty() ? nullptr : &judged);
    }
    return status;
}

long CvTSLibTrimLoop2d::CutCurveAtSeams(unsigned index, const IwExtent2d& domain, double limit,
                                        unsigned& pieces, IwTA<IwVector3d>& judged) {
    pieces = 1;
    // The periods cost a closedness test of the surface: they are asked for only once the
    // curve runs past the domain.
    IwVector2d periods;
    bool periodsKnown = false;
    const IwBSplineCurve& curve = *m_curves[index];
    IwTA<IwVector3d>& points = judged;
    long status = JudgedPoints(curve, domain, points);
    // Cut points, the interval's ends first.
    IwTA<double> cuts;
    if (status == 1000)
        status = cuts.Add(curve.GetNaturalInterval().GetMin());
    if (status == 1000)
        status = cuts.Add(curve.GetNaturalInterval().GetMax());
    bool runsPast = false;
    for (int direction = 0; status == 1000 && direction < 2; ++direction) {
        // Within limit of the domain a curve is taken to stray by noise, not to run round.
        if (!(OverrunAlong(domain, points, direction) > limit))
            continue;
        if (!periodsKnown)
            periods = m_surface->GetPeriods();
        periodsKnown = true;
        const double period = Along(periods, direction);
        if (!(period > 0))
            continue;
        runsPast = true;
        status =
            FindSeamCrossings(curve, direction, Along(domain.GetMin(), direction), period, cuts);
    }
    if (status != 1000 || !runsPast)
        return status;
    points.RemoveAll();
    std::sort(&cuts[0], &cuts[0] + cuts.GetSize());
    CvStdVector<IwBSplineCurve*> made;
    for (unsigned long k = 0; status == 1000 && k + 1 < cuts.GetSize(); ++k) {
        if (!(cuts[k + 1] > cuts[k]))
            continue;
        IwBSplineCurve* piece = nullptr;
        status = MakeSeamPiece(curve, cuts[k], cuts[k + 1], domain, periods, piece);
        if (status == 1000) {
            made.push_back(piece);
            status = made.IsOkay();
            if (status != 1000)
                delete piece;
        }
    }
    if (status == 1000) {
        m_curves.insert(m_curves.begin() + index + 1, made.begin(), made.end());
        status = m_curves.IsOkay();
    }
    if (status != 1000) {
        DeleteCurves(made);
        return status;
    }
    pieces = made.size();
    status = SendTrimMessage(m_context, CvSeverityDetail,
                             "UV Curve ran past the seam -- carried round in %u pieces", pieces);
    return status == 1000 ? DeleteLoopCurve(m_curves, index) : status;
}

long CvTSLibTrimLoop2d::PullCurveIntoDomain(unsigned index, const IwExtent2d& domain, double limit,
                                            const IwTA<IwVector3d>* judged) {
    IwBSplineCurve& curve = *m_curves[index];
    if (curve.GetDegree() == 1)
        return ClampControlPointsToDomain(curve, domain);
    IwTA<IwVector3d> own;
    long status = judged != nullptr ? 1000 : JudgedPoints(curve, domain, own);
    if (status != 1000)
        return status;
    const IwTA<IwVector3d>& points = judged != nullptr ? *judged : own;
    const double uvTolerance = m_context.GetTolerance2d();
    bool outside = false;
    bool inside = false;
    for (unsigned long k = 0; k < points.GetSize(); ++k) {
        const double distance = DistanceOutside(domain, points[k]);
        outside = outside || distance > uvTolerance;
        inside = inside ||
                 (distance < 1e-12 && !domain.IsPoint2dOnBoundary(UvOf(points[k]), uvTolerance));
    }
    if (!outside)
        return ClampStrayWithinTolerance(curve, domain, uvTolerance);
    if (inside) {
        // The curve runs out of the domain and back.
        double overshoot = 0.0;
        status = ReduceOvershoot(curve, domain, overshoot);
        if (status != 1000)
            return status;
        if (m_surface->IsClosed() && !(overshoot < limit))
            return 2318;
        return ClampControlPointsToDomain(curve, domain);
    }
    // The curve runs only along or outside the boundary: a straight line between its clamped
    // ends takes its place.
    const IwVector2d from = domain.ClampPoint2d(UvOf(points[0]));
    const IwVector2d to = domain.ClampPoint2d(UvOf(points[points.GetSize() - 1]));
    IwBSplineCurve* line = nullptr;
    status = IwBSplineCurve::CreateLineSegment(m_context.GetContext(), 2,
                                               IwVector3d(from.x, from.y, 0.0),
                                               IwVector3d(to.x, to.y, 0.0), line);
    if (status != 1000)
        return status;
    delete m_curves[index];
    m_curves[index] = line;
    return 1000;
}

long CvTSLibTrimLoop2d::VerifyLoopInsideUVInterior() const {
    long status = m_curves.IsOkay();
    const IwExtent2d domain = m_surface->GetNaturalUVDomain();
    for (unsigned i = 0; status == 1000 && i < m_curves.size(); ++i) {
        IwTA<IwVector3d> points;
        status = JudgedPoints(*m_curves[i], points);
        for (unsigned long k = 0; status == 1000 && k < points.GetSize(); ++k) {
            if (DistanceOutside(domain, points[k]) > 1e-12 ||
                domain.IsPoint2dOnBoundary(UvOf(points[k]), m_context.GetTolerance2d()))
                return 1001;
        }
    }
    return status;
}
