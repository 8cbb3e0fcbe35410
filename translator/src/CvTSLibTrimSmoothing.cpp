#include "CvTSLibLoopSmoothing.h"

#include "CvNlibObject.h"
#include "CvNlibStack.h"
#include "CvPointerVectorGuard.h"
#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/geometry.h"
#include "nlib/workspace.h"

#include <cmath>

namespace {

using Corners = CvStdVector<IwVector3d>;
using Curves = CvStdVector<IwBSplineCurve*>;

// A segment longer than this share of the whole chain is kept straight.
constexpr double kLongSegmentShare = 0.08;
// The chain may turn by at most pi/20 at a corner inside a fitted run: the angle between the
// directions to the two neighbours must lie within pi -/+ pi/20.
constexpr double kLeastStraightAngle = 2.9845130209103035;
constexpr double kMostStraightAngle = 3.2986722862692828;
// The angle given to a corner whose legs NLib cannot measure: it always breaks the run.
constexpr double kUnmeasurableAngle = 100.0;
// Fewer corners than this are left alone.
constexpr unsigned kLeastCorners = 10;

point ToNlib(const IwVector3d& v) {
    return {v.x, v.y, v.z};
}

// Whether curve is straight: every point of its control polygon projects onto its chord within
// tolerance of it. A curve whose ends lie within tolerance of each other closes on itself (or
// collapses) and is no straight piece.
long IsCurveStraight(const IwBSplineCurve* curve, double tolerance, bool& straight) {
    straight = false;
    IwVector3d start;
    IwVector3d end;
    double startParameter = 0.0;
    double endParameter = 0.0;
    long status = curve->GetEnds(start, startParameter, end, endParameter);
    if (status != 1000 || start.DistanceBetween(end) <= tolerance)
        return status;
    IwTA<IwVector3d> polygon;
    status = curve->GetPolygon(curve->GetNaturalInterval(), polygon);
    if (status != 1000)
        return status;
    const point a = ToNlib(start);
    const point b = ToNlib(end);
    for (unsigned long i = 0; i < polygon.GetSize(); ++i) {
        const point p = ToNlib(polygon[i]);
        double distance = 0.0;
        if (G_disqab(&p, &a, &b, &distance) != 0)
            return 1001;
        if (distance < 0.0 || distance > tolerance)
            return 1000;
    }
    straight = true;
    return 1000;
}

long IsLoopPiecewiseLinear(const Curves& curves, double tolerance, bool& linear) {
    linear = true;
    for (const IwBSplineCurve* curve : curves) {
        if (!curve)
            return 1001;
        if (curve->GetDegree() == 1)
            continue;
        const long status = IsCurveStraight(curve, tolerance, linear);
        if (status != 1000 || !linear)
            return status;
    }
    return 1000;
}

// Appends point unless it lies within tolerance of the corner appended last.
long AddCorner(const IwVector3d& point, double tolerance, Corners& corners) {
    if (corners.size() > 0 && corners.back().DistanceBetween(point) <= tolerance)
        return 1000;
    corners.push_back(point);
    return corners.IsOkay();
}

// The corners of the chain: every control point of a curve of degree 1, the two ends of any
// other.
long CollectLoopCorners(const Curves& curves, double tolerance, Corners& corners) {
    for (const IwBSplineCurve* curve : curves) {
        IwTA<IwVector3d> points;
        long status = 1000;
        if (curve->GetDegree() == 1) {
            status = curve->GetPolygon(curve->GetNaturalInterval(), points);
        } else {
            IwVector3d start;
            IwVector3d end;
            double t0 = 0.0;
            double t1 = 0.0;
            status = curve->GetEnds(start, t0, end, t1);
            if (status == 1000)
                status = points.Add(start);
            if (status == 1000)
                status = points.Add(end);
        }
        for (unsigned long i = 0; status == 1000 && i < points.GetSize(); ++i)
            status = AddCorner(points[i], tolerance, corners);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// The fitting of the corners' runs into new curves.
class LoopFitter {
public:
    LoopFitter(const IwContext& context, unsigned dimension, double tolerance,
               const Corners& corners, Curves& fitted)
        : m_context(context), m_dimension(dimension), m_tolerance(tolerance), m_corners(corners),
          m_fitted(fitted) {}

    // Fits runs broken at long segments and sharp corners, consecutive runs sharing their end
    // corner.
    long FitSmoothLoop() {
        const unsigned n = m_corners.size();
        double total = 0.0;
        for (unsigned k = 1; k < n; ++k)
            total += SegmentLength(k);
        unsigned s = 0;
        for (unsigned i = 1; i < n; ++i) {
            long status = 1000;
            if (SegmentLength(i) > kLongSegmentShare * total) {
                status = FitPointRun(s, i - 1);
                if (status == 1000)
                    status = FitPointRun(i - 1, i);
                s = i;
            } else if (i + 1 < n && IsSharpCorner(i)) {
                status = FitPointRun(s, i);
                s = i;
            }
            if (status != 1000)
                return status;
        }
        return FitPointRun(s, n - 1);
    }

private:
    double SegmentLength(unsigned k) const {
        return m_corners[k - 1].DistanceBetween(m_corners[k]);
    }

    bool IsSharpCorner(unsigned i) const {
        const point back = ToNlib(m_corners[i - 1] - m_corners[i]);
        const point ahead = ToNlib(m_corners[i + 1] - m_corners[i]);
        double cosine = 0.0;
        const double angle =
            G_veccos(&back, &ahead, &cosine) == 0 ? std::acos(cosine) : kUnmeasurableAngle;
        return angle < kLeastStraightAngle || angle > kMostStraightAngle;
    }

    long FitPointRun(unsigned s, unsigned e) {
        if (s == e)
            return 1000;
        if (e == s + 1)
            return FitSegment(m_corners[s], m_corners[e]);
        return FitCurve(s, e);
    }

    // A straight line, unless its ends lie closer than the tolerance.
    long FitSegment(const IwVector3d& start, const IwVector3d& end) {
        if (start.DistanceBetween(end) < m_tolerance)
            return 1000;
        IwBSplineCurve* segment = nullptr;
        const long status =
            IwBSplineCurve::CreateLineSegment(m_context, m_dimension, start, end, segment);
        return status == 1000 ? Keep(segment) : status;
    }

    // A smooth curve through the corners s to e, closed when they are all the corners.
    long FitCurve(unsigned s, unsigned e) {
        CvNlibStack workspace;
        point* points = S_getp1d(e - s, workspace());
        curve* fit = nullptr;
        if (!points || MakeRawCurve(workspace(), fit) != 1000)
            return ReportTSLibOutOfMemory(kTSLibTrimSourceFile, __LINE__);
        for (unsigned i = s; i <= e; ++i)
            points[i - s] = ToNlib(m_corners[i]);
        const short closed = s == 0 && e + 1 == m_corners.size() ? 1 : 0;
        if (N_fitcae(points, e - s, closed, 2, 2, m_tolerance, 1, fit, workspace()) != 0)
            return 1001;
        if (m_dimension == 2 && U_iscur3(fit))
            U_cur3t2(fit);
        else if (m_dimension == 3 && !U_iscur3(fit))
            U_cur2t3(fit);
        auto* made = new (m_context) IwBSplineCurve(m_dimension, fit);
        if (!made)
            return ReportTSLibOutOfMemory(kTSLibTrimSourceFile, __LINE__);
        return Keep(made);
    }

    long Keep(IwBSplineCurve* made) {
        m_fitted.push_back(made);
        if (m_fitted.IsOkay() == 1000)
            return 1000;
        delete made;
        return 1002;
    }

    const IwContext& m_context;
    unsigned m_dimension;
    double m_tolerance;
    const Corners& m_corners;
    Curves& m_fitted;
};

// Gives every fitted curve a copy of each attribute of model.
long CopyAttributes(const IwBSplineCurve* model, Curves& fitted) {
    const IwTA<IwAttribute*>& attributes = model->GetAttributes();
    for (IwBSplineCurve* curve : fitted) {
        for (unsigned long i = 0; i < attributes.GetSize(); ++i) {
            const long status = attributes[i]->Copy(curve);
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

} // namespace

long DetectAndSmoothPiecewiseLinearLoop(const IwContext& context, unsigned dimension,
                                        CvAbstractMessageLogger& logger, Curves& curves,
                                        double tolerance) {
    if (curves.IsOkay() != 1000)
        return 1002;
    bool linear = false;
    long status = IsLoopPiecewiseLinear(curves, tolerance, linear);
    if (status != 1000 || !linear)
        return status;
    Corners corners;
    status = CollectLoopCorners(curves, tolerance, corners);
    if (status != 1000 || corners.size() < kLeastCorners)
        return status;

    Curves fitted;
    CvPointerVectorGuard<IwBSplineCurve> discard(fitted);
    if (LoopFitter(context, dimension, tolerance, corners, fitted).FitSmoothLoop() != 1000 ||
        CopyAttributes(curves[0], fitted) != 1000)
        return 1000;
    // The old curves go with the guard once the new ones are in their place.
    curves.CvSwap(fitted);
    if (curves.IsOkay() != 1000 || fitted.IsOkay() != 1000)
        return 1002;
    return logger.Send(CvSeverityDetail, "Loop replaced with smooth approximation");
}
