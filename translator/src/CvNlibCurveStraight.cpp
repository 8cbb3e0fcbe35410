/*
 * Implements a segment held as two points, with a parameter that runs linearly from 0 at the start
 * to 1 at the end. Points, derivative and box are computed straight from the two ends, and
 * transforming or moving an end edits them in place. NURBS forms, whole or partial, are lines
 * between two points and share one helper.
 */
#include "CvNlibCurveConics.h"

#include "CvBoxFunctions.h"

#include "nlib/builders.h"
#include "nlib/points.h"

#include <cmath>

namespace {

// Does not limit t: from (0, 0, 0) to (10, 0, 0), 0.3 gives (3, 0, 0) and 1.2 gives (12, 0, 0).
point Along(const point& a, const point& b, double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

long MakeLine(stacks* ws, const point& a, const point& b, curve*& out) {
    const long status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    return N_igs110(a.x, a.y, a.z, b.x, b.y, b.z, out, ws) == 0 ? 1000 : 1001;
}

} // namespace

long CvNlibStraight::Transform(const rmatrix* m) {
    // Copies are taken so that each point is read from one place and written to another.
    const point start = m_start;
    const point end = m_end;
    A_trapoi(&start, m, &m_start);
    A_trapoi(&end, m, &m_end);
    return 1000;
}

long CvNlibStraight::GetTypeString(CvStdString& text) const {
    text = "straight";
    return text.IsOkay();
}

long CvNlibStraight::MakeCopy(CvNlibCurve*& copy) const {
    return FinishCopy<CvNlibCurve>(new CvNlibStraight(m_start, m_end), copy);
}

long CvNlibStraight::MakeReversedCopy(CvNlibCurve*& copy) const {
    return FinishCopy<CvNlibCurve>(new CvNlibStraight(m_end, m_start), copy);
}

long CvNlibStraight::GetParameterRange(double& start, double& end) const {
    start = 0.0;
    end = 1.0;
    return 1000;
}

long CvNlibStraight::GetMinMaxBox(minmaxbox& box) const {
    // A segment with a coordinate that is not finite has no NURBS form: the general way
    // reports that.
    for (const double v : {m_start.x, m_start.y, m_start.z, m_end.x, m_end.y, m_end.z}) {
        // Must come before the minimum and maximum below, since fmin and fmax ignore a NaN when
        // the other value is a number.
        if (!std::isfinite(v))
            return CvNlibCurve::GetMinMaxBox(box);
    }
    box = minmaxbox{std::fmin(m_start.x, m_end.x), std::fmax(m_start.x, m_end.x),
                    std::fmin(m_start.y, m_end.y), std::fmax(m_start.y, m_end.y),
                    std::fmin(m_start.z, m_end.z), std::fmax(m_start.z, m_end.z)};
    // Without this, a segment parallel to an axis would have a box with no thickness.
    WidenBox(box, 0.001);
    return 1000;
}

long CvNlibStraight::Evaluate(double t, point& p) const {
    p = Along(m_start, m_end, t);
    return 1000;
}

long CvNlibStraight::EvaluateDeriv(double, point& d) const {
    // The same for every t and not of unit length; it is zero when both ends coincide.
    d = {m_end.x - m_start.x, m_end.y - m_start.y, m_end.z - m_start.z};
    return 1000;
}

long CvNlibStraight::CorrectForNurbsParameterization(double t, double& nurbsT) const {
    nurbsT = t;
    return 1000;
}

long CvNlibStraight::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode, double start, double end,
                                     double, curve*& out) const {
    return MakeLine(ws, Along(m_start, m_end, start), Along(m_start, m_end, end), out);
}

long CvNlibStraight::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode, double, curve*& out) const {
    // Uses the stored ends directly, so no rounding from the interpolation enters.
    return MakeLine(ws, m_start, m_end, out);
}

long CvNlibStraight::GetEndPoints(point& start, point& end) const {
    start = m_start;
    end = m_end;
    return 1000;
}

bool CvNlibStraight::IsIsoParameterCurveLoop() const {
    constexpr double kFlat = 1e-6;
    if (std::fabs(m_start.z) > kFlat || std::fabs(m_end.z) > kFlat)
        return false;
    // True when x or y is constant within the limit: (0, 2, 0) to (5, 2, 0) passes, (0, 0, 0) to
    // (5, 2, 0) does not. A segment of zero length passes as well.
    return !(std::fabs(m_start.x - m_end.x) > kFlat && std::fabs(m_start.y - m_end.y) > kFlat);
}

long CvNlibStraight::ChangeEndPoint(bool atStart, const point& p) {
    (atStart ? m_start : m_end) = p;
    return 1000;
}
