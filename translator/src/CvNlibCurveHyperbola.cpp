/*
 * Represents a hyperbola arc as a cosh t along the local x axis and b sinh t along y, over a range
 * whose start must lie below its end. Evaluation applies this formula directly, while the NURBS
 * form is made from one conic arc of the unit hyperbola that is stretched and then placed. Copies
 * go through the setter again, so its range check applies to them as well.
 */
#include "CvNlibCurveConics.h"

#include "CvNlibCurveShared.h"
#include "CvNlibStack.h"

#include "nlib/access.h"
#include "nlib/conics.h"
#include "nlib/evaluation.h"

#include <cmath>

long CvNlibHyperbola::SetHyperbola(const CvCoordinateSystem& system, double a, double b,
                                   double start, double end) {
    m_system = system;
    m_a = a;
    m_b = b;
    m_start = start;
    m_end = end;
    // The members are already overwritten when the check fails, so a caller has to drop the object
    // on any status but 1000, as the copying methods do.
    return cv_assert2(start < end, kCurveSourceFile, __LINE__, 1005);
}

long CvNlibHyperbola::SetHyperbola(const point& origin, const point& xAxis, const point& yAxis,
                                   double a, double b, double start, double end) {
    CvCoordinateSystem system;
    const long status = system.SetSystemTolerantly(origin, xAxis, yAxis);
    if (status != 1000)
        return status;
    return SetHyperbola(system, a, b, start, end);
}

long CvNlibHyperbola::Transform(const rmatrix* m) {
    return TransformArcSystem(m_system, m, m_a, m_b);
}

long CvNlibHyperbola::GetTypeString(CvStdString& text) const {
    text = "hyperbola";
    return text.IsOkay();
}

long CvNlibHyperbola::MakeCopy(CvNlibCurve*& copy) const {
    CvNlibHyperbola* made = new CvNlibHyperbola;
    if (made) {
        const long status = made->SetHyperbola(m_system, m_a, m_b, m_start, m_end);
        if (status != 1000) {
            delete made;
            return status;
        }
    }
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibHyperbola::MakeReversedCopy(CvNlibCurve*& copy) const {
    CvCoordinateSystem mirrored;
    long status = MirroredArcSystem(m_system, mirrored);
    if (status != 1000)
        return status;
    CvNlibHyperbola* made = new CvNlibHyperbola;
    if (made) {
        // With y mirrored, the point formerly at t is found at -t, because cosh is even and sinh
        // is odd. The range 1 to 3 thus becomes -3 to -1, which starts at the old end and still
        // ascends.
        status = made->SetHyperbola(mirrored, m_a, m_b, -m_end, -m_start);
        if (status != 1000) {
            delete made;
            return status;
        }
    }
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibHyperbola::GetParameterRange(double& start, double& end) const {
    start = m_start;
    end = m_end;
    return 1000;
}

long CvNlibHyperbola::Evaluate(double t, point& p) const {
    m_system.LocalToGlobal(m_a * std::cosh(t), m_b * std::sinh(t), 0.0, p);
    return 1000;
}

long CvNlibHyperbola::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                      curve*& out) const {
    return MakeSingleNurbs(ws, mode, m_start, m_end, tolerance, out);
}

long CvNlibHyperbola::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double t0, double t1,
                                      double, curve*& out) const {
    if (mode > CvNlibCurveNurbsArcLength || mode < CvNlibCurveNurbsExact)
        cv_failure("Unknown case in CvNlibHyperbola::MakeSingleNurbs", kCurveSourceFile, __LINE__);
    if (mode == CvNlibCurveNurbsNonRational || mode == CvNlibCurveNurbsArcLength)
        return 1001;
    // The arc of the unit hyperbola in its own plane, stretched by a and b, then placed.
    const double tm = (t0 + t1) / 2.0;
    const point p0{std::cosh(t0), std::sinh(t0), 0.0};
    const point tangent0{std::sinh(t0), std::cosh(t0), 0.0};
    const point p2{std::cosh(t1), std::sinh(t1), 0.0};
    const point tangent2{std::sinh(t1), std::cosh(t1), 0.0};
    // At the middle parameter the tangent is parallel to the chord, which makes this point the
    // shoulder of the arc. For -1 to 1 the ends are (1.543, -1.175) and (1.543, 1.175) and the
    // shoulder is (1, 0).
    const point shoulder{std::cosh(tm), std::sinh(tm), 0.0};
    long status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    if (N_conarc(&p0, &tangent0, &p2, &tangent2, &shoulder, out, ws) != 0)
        return 1001;
    if (U_curkts(out, t0, t1) != 0)
        return 1001;
    long n = 0;
    long m = 0;
    short degree = 0;
    hpoint* points = nullptr;
    double* knots = nullptr;
    U_curbre(out, &n, &points, &degree, &m, &knots);
    for (long i = 0; i <= n; ++i) {
        // The coordinates are stored multiplied by their weights, so scaling x and y alone
        // stretches the curve and leaves the weights as they are. It has to happen before the
        // placement, since a and b belong to the local axes.
        points[i].x *= m_a;
        points[i].y *= m_b;
    }
    CvNlibStack scratch;
    rmatrix* placement = nullptr;
    status = m_system.LocalToGlobalTransform(scratch(), placement);
    if (status != 1000)
        return status;
    // The placement matrix lies in the scratch workspace and is applied while that still exists.
    N_curtra(out, placement);
    return 1000;
}
