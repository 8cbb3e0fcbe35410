/*
 * Represents an elliptic arc by a local system, two radii and a range in radians, and converts it
 * to a NURBS curve. The conversion goes from radians to degrees, builds a circular arc of the
 * major radius, squeezes its control points onto the ellipse and finally labels the knots in
 * radians again. Both setters end in the same normalisation of the angles, so copies and reversed
 * copies pass through it too.
 */
#include "CvNlibCurveConics.h"

#include "CvNlibCurveShared.h"

#include "nlib/access.h"
#include "nlib/conics.h"
#include "nlib/geometry.h"
#include "nlib/points.h"

#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

} // namespace

long MakeEllipse(point origin, point xAxis, point yAxis, double major, double minor,
                 double startDeg, double endDeg, short degree, curve* out, stacks* ws) {
    if (G_vecnip(&xAxis) != 0 || G_vecnip(&yAxis) != 0)
        return 1001;
    line majorAxis{};
    if (G_makln2(&origin, &xAxis, &majorAxis) != 0)
        return 1001;
    // Infinite angles have to be refused before the loops below, which would not end for them.
    if (!std::isfinite(startDeg) || !std::isfinite(endDeg))
        return 1001;
    while (endDeg <= startDeg)
        endDeg += 360.0;
    // A span from 360 up to 360.1 is taken as a full turn with rounding and cut to 360 afterwards.
    // Larger spans lose whole turns, so 0 to 400 becomes 0 to 40.
    while (endDeg - startDeg >= 360.1)
        endDeg -= 360.0;
    if (endDeg - startDeg > 360.0)
        endDeg = startDeg + 360.0;
    if (N_concir(&origin, &xAxis, &yAxis, major, startDeg, endDeg, degree, out, ws) != 0)
        return 1001;
    // Pulling every control point towards the major axis by minor / major maps the circle of
    // radius major onto the ellipse; an affine map of the control points keeps the weights.
    long n = 0;
    long m = 0;
    short p = 0;
    hpoint* points = nullptr;
    double* knots = nullptr;
    if (U_curbre(out, &n, &points, &p, &m, &knots) != 0)
        return 1001;
    const double g = minor / major;
    for (long i = 0; i <= n; ++i) {
        point euclidean{};
        double w = 1.0;
        A_euclid(&points[i], &euclidean);
        A_extwei(&points[i], &w);
        point foot{};
        if (G_prjpln(&euclidean, &majorAxis, &foot) != 0)
            return 1001;
        point squashed{};
        // With major 2 and minor 1, g is 0.5 and the control point (2, 2) has its foot at (2, 0),
        // so it moves to (2, 1). The weight is taken off before the move and put back after it.
        A_compoi(&euclidean, g, &foot, 1.0 - g, &squashed);
        A_weight(&squashed, w, &points[i]);
    }
    return 1000;
}

long CvNlibEllipse::NormalizeParameterization() {
    return NormalizeArcAngles(m_start, m_end);
}

// The members are stored before the angles are normalised, so the stored range may differ from the
// one passed in.
long CvNlibEllipse::SetEllipse(const CvCoordinateSystem& system, double major, double minor,
                               double start, double end) {
    m_system = system;
    m_major = major;
    m_minor = minor;
    m_start = start;
    m_end = end;
    return NormalizeParameterization();
}

long CvNlibEllipse::SetEllipse(const point& origin, const point& xAxis, const point& yAxis,
                               double major, double minor, double start, double end) {
    CvCoordinateSystem system;
    const long status = system.SetSystemTolerantly(origin, xAxis, yAxis);
    if (status != 1000)
        return status;
    return SetEllipse(system, major, minor, start, end);
}

long CvNlibEllipse::Transform(const rmatrix* m) {
    return TransformArcSystem(m_system, m, m_major, m_minor);
}

long CvNlibEllipse::GetTypeString(CvStdString& text) const {
    text = "ellipse";
    return text.IsOkay();
}

long CvNlibEllipse::MakeCopy(CvNlibCurve*& copy) const {
    CvNlibEllipse* made = new CvNlibEllipse;
    if (made)
        made->SetEllipse(m_system, m_major, m_minor, m_start, m_end);
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibEllipse::MakeReversedCopy(CvNlibCurve*& copy) const {
    CvCoordinateSystem mirrored;
    double start = 0.0;
    double end = 0.0;
    const long status = ReverseArc(m_system, m_start, m_end, mirrored, start, end);
    if (status != 1000)
        return status;
    CvNlibEllipse* made = new CvNlibEllipse;
    if (made)
        made->SetEllipse(mirrored, m_major, m_minor, start, end);
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibEllipse::GetParameterRange(double& start, double& end) const {
    start = m_start;
    end = m_end;
    return 1000;
}

// t is the parameter of the ellipse, not the polar angle: radii 2 and 1 with t = pi / 4 give the
// local point (1.414, 0.707).
long CvNlibEllipse::Evaluate(double t, point& p) const {
    m_system.LocalToGlobal(m_major * std::cos(t), m_minor * std::sin(t), 0.0, p);
    return 1000;
}

long CvNlibEllipse::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                    curve*& out) const {
    return MakeSingleNurbs(ws, mode, m_start, m_end, tolerance, out);
}

long CvNlibEllipse::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double t0, double t1,
                                    double, curve*& out) const {
    double startDeg = t0 * kDegreesPerRadian;
    double endDeg = t1 * kDegreesPerRadian;
    const long narrow = cv_assert2(endDeg - startDeg < 361.0, kCurveSourceFile, __LINE__, 1005);
    if (narrow != 1000)
        return narrow;
    // Spans of 361 degrees or more were refused above; what exceeds 360 here is cut to one turn,
    // with a start within 1e-8 of zero set to zero.
    if (endDeg - startDeg > 360.0) {
        if (std::fabs(startDeg) < 1e-8)
            startDeg = 0.0;
        endDeg = startDeg + 360.0;
    }
    if (mode > CvNlibCurveNurbsArcLength || mode < CvNlibCurveNurbsExact)
        cv_failure("Unknown case in CvNlibEllipse::MakeSingleNurbs", kCurveSourceFile, __LINE__);
    // The arc is built with weights and labelled by angle, so neither of these forms can be
    // supplied.
    if (mode == CvNlibCurveNurbsNonRational || mode == CvNlibCurveNurbsArcLength)
        return 1001;
    long status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    status = MakeEllipse(m_system.GetOrigin(), m_system.GetXAxis(), m_system.GetYAxis(), m_major,
                         m_minor, startDeg, endDeg, 2, out, ws);
    if (status != 1000)
        return status;
    // This makes the ends of the NURBS curve answer to t0 and t1 in radians. In between, a
    // rational quadratic does not follow the angle exactly, so equal parameters may give slightly
    // different points.
    return U_curkts(out, t0, t1) == 0 ? 1000 : 1001;
}
