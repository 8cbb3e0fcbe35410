// The parameter-space loop against its surface's domain: curves that stray out of the domain are
// clamped back into it, refined first when they run out and back in, or replaced by a straight
// line when they run only along or outside the boundary.

#include "CvTSLibTrimLoop2d.h"

#include "CvCommon.h"
#include "CvNlibStack.h"
#include "CvTSLibShared.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoopShared.h"

#include "IwBSplineCurve.h"
#include "nlib/access.h"
#include "nlib/workspace.h"

#include <cmath>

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

long ClampControlPointsToDomain(IwBSplineCurve& curve, const IwExtent2d& domain) {
    Canonical data;
    long status = data.Read(curve);
    if (status != 1000)
        return status;
    for (unsigned long i = 0; i < data.points.GetSize(); ++i) {
        const IwVector2d clamped = domain.ClampPoint2d(UvOf(data.points[i]));
        data.points[i] = IwVector3d(clamped.x, clamped.y, 0.0);
    }
    status = curve.SetCanonical(data.dim, data.degree, data.points, data.knots, data.multiplicities,
                                curve.IsRational() ? &data.weights : nullptr);
    if (status == 1000 && U_cur3t2(curve.GetGwNurbPointer()) != 0)
        status = 1001;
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

} // namespace

long CvTSLibTrimLoop2d::CheckForCurvesOutsideUVSpace() {
    long status = m_curves.IsOkay();
    const IwExtent2d domain = m_surface->GetNaturalUVDomain();
    const double limit =
        0.01 * std::fmax(domain.GetUInterval().GetLength(), domain.GetVInterval().GetLength());
    for (unsigned i = 0; status == 1000 && i < m_curves.size(); ++i)
        status = PullCurveIntoDomain(i, domain, limit);
    return status;
}

long CvTSLibTrimLoop2d::PullCurveIntoDomain(unsigned index, const IwExtent2d& domain,
                                            double limit) {
    IwBSplineCurve& curve = *m_curves[index];
    if (curve.GetDegree() == 1)
        return ClampControlPointsToDomain(curve, domain);
    IwTA<IwVector3d> points;
    long status = JudgedPoints(curve, points);
    if (status != 1000)
        return status;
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
        return 1000;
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
