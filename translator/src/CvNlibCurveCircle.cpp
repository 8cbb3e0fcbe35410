/*
 * Models a circular arc as a coordinate system, a radius and two angles in radians, and turns it
 * into points, copies and NURBS curves. A successful SetCircle ends in NormalizeParameterization,
 * and evaluation, copying and conversion then work from the stored m_start and m_end. Status 1000
 * means success. Conversion chooses between a straight segment, an exact circle and an
 * approximated one, and CorrectForNurbsParameterization maps an angle to the matching parameter of
 * the NURBS form.
 */
#include "CvNlibCurveConics.h"

#include "CvNlibCurveShared.h"
#include "CvPointFunctions.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/conics.h"

#include <cmath>

namespace {

// Angles are kept in radians; N_concir and N_appcir are given degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;

} // namespace

long CvNlibCircle::NormalizeParameterization() {
    return NormalizeArcAngles(m_start, m_end);
}

long CvNlibCircle::SetCircle(const CvCoordinateSystem& system, double radius, double start,
                             double end) {
    m_system = system;
    m_radius = radius;
    m_start = start;
    m_end = end;
    return NormalizeParameterization();
}

long CvNlibCircle::SetCircle(const point& origin, const point& xAxis, const point& yAxis,
                             double radius, double start, double end) {
    CvCoordinateSystem system;
    const long status = system.SetSystemTolerantly(origin, xAxis, yAxis);
    if (status != 1000)
        return status;
    return SetCircle(system, radius, start, end);
}

long CvNlibCircle::SetCircle(double zt, double xc, double yc, double xs, double ys, double xe,
                             double ye) {
    const long status = m_system.SetStandardSystem(CvMakePoint(xc, yc, zt));
    if (status != 1000)
        return status;
    // Only the start point sets the radius; the end point gives just an angle. With centre (0,0),
    // start (3,4) and end (0,10), the radius is 5 and the arc ends at (0,5).
    m_radius = std::sqrt((xs - xc) * (xs - xc) + (ys - yc) * (ys - yc));
    m_start = std::atan2(ys - yc, xs - xc);
    m_end = std::atan2(ye - yc, xe - xc);
    // A start a rounding error below 0 would otherwise turn into nearly a whole turn.
    if (-1e-12 < m_start && m_start < 0.0) {
        // Shifting the end by the same amount leaves the sweep unchanged.
        m_end -= m_start;
        m_start = 0.0;
    }
    return NormalizeParameterization();
}

long CvNlibCircle::Transform(const rmatrix* m) {
    double scale = 1.0;
    const long status = m_system.Transform(m, scale);
    // The angles need no change because they are measured inside the coordinate system; the radius
    // is left alone if the transform fails.
    if (status == 1000)
        m_radius *= scale;
    return status;
}

long CvNlibCircle::GetTypeString(CvStdString& text) const {
    text = "circle";
    return text.IsOkay();
}

long CvNlibCircle::MakeCopy(CvNlibCurve*& copy) const {
    CvNlibCircle* made = new CvNlibCircle;
    if (made)
        made->SetCircle(m_system, m_radius, m_start, m_end);
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibCircle::MakeReversedCopy(CvNlibCurve*& copy) const {
    CvCoordinateSystem mirrored;
    double start = 0.0;
    double end = 0.0;
    const long status = ReverseArc(m_system, m_start, m_end, mirrored, start, end);
    if (status != 1000)
        return status;
    CvNlibCircle* made = new CvNlibCircle;
    if (made)
        made->SetCircle(mirrored, m_radius, start, end);
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibCircle::GetParameterRange(double& start, double& end) const {
    start = m_start;
    end = m_end;
    return 1000;
}

long CvNlibCircle::Evaluate(double t, point& p) const {
    // No range check is made: an angle outside m_start to m_end still gives a point on the full
    // circle.
    m_system.LocalToGlobal(m_radius * std::cos(t), m_radius * std::sin(t), 0.0, p);
    return 1000;
}

long CvNlibCircle::GetEndPoints(point& start, point& end) const {
    Evaluate(m_start, start);
    Evaluate(m_end, end);
    return 1000;
}

long CvNlibCircle::CorrectForNurbsParameterization(double t, double& nurbsT) const {
    if (!m_corrector.get()) {
        auto* corrector = new CvNurbsCircleParameterizationCorrector(m_start, m_end);
        if (!corrector) {
            iwos_ErrorMessage(1002, kCurveSourceFile, __LINE__, nullptr);
            return 1002;
        }
        m_corrector.reset(corrector);
    }
    // Written as a negation so that a NaN sector size is refused too.
    if (!(m_corrector->GetSectorSize() > 0.0))
        return 1001;
    unsigned sector = 0;
    double remainder = 0.0;
    long status = m_corrector->FindSectorAndParameter(t, sector, remainder);
    if (status != 1000)
        return status;
    double u = 0.0;
    status = m_corrector->CorrectForNurbsParameterization(remainder, u);
    if (status != 1000)
        return status;
    // u counts as a fraction of a sector. With start angle 0, sectors of pi/2, sector 1 and u =
    // 0.5, the result is 1.5 * pi/2, about 2.356.
    nurbsT = m_corrector->GetStartAngle() + m_corrector->GetSectorSize() * (sector + u);
    return 1000;
}

long CvNlibCircle::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                   curve*& out) const {
    return MakeSingleNurbs(ws, mode, m_start, m_end, tolerance, out);
}

long CvNlibCircle::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double t0, double t1,
                                   double tolerance, curve*& out) const {
    const double span = t1 - t0;
    // Only arcs shorter than ten tolerances are tried as a straight segment, and then only if the
    // chord and arc midpoints nearly coincide. For radius 1, span 0.01 and tolerance 0.002, the
    // length 0.01 is below 0.02 and the midpoints lie about 0.0000125 apart, so a segment is
    // built.
    if (10.0 * tolerance > span * m_radius) {
        // Chord and arc midpoints of the arc turned to start on the X axis.
        const double chordX = m_radius * (1.0 + std::cos(span)) / 2.0;
        const double chordY = m_radius * std::sin(span) / 2.0;
        const double arcX = m_radius * std::cos(span / 2.0);
        const double arcY = m_radius * std::sin(span / 2.0);
        if (std::hypot(chordX - arcX, chordY - arcY) < tolerance) {
            point a{};
            point b{};
            Evaluate(t0, a);
            Evaluate(t1, b);
            const long status = MakeRawCurve(ws, out);
            if (status != 1000)
                return status;
            return N_igs110(a.x, a.y, a.z, b.x, b.y, b.z, out, ws) == 0 ? 1000 : 1001;
        }
    }
    const double startDeg = t0 * kDegreesPerRadian;
    const double endDeg = t1 * kDegreesPerRadian;
    // This test relies on Exact being the lowest mode value and ArcLength the highest.
    if (mode > CvNlibCurveNurbsArcLength || mode < CvNlibCurveNurbsExact)
        cv_failure("Unknown case in CvNlibCircle::MakeSingleNurbs", kCurveSourceFile, __LINE__);
    const long status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    const point& o = m_system.GetOrigin();
    const point& x = m_system.GetXAxis();
    const point& y = m_system.GetYAxis();
    if (mode == CvNlibCurveNurbsExact || mode == CvNlibCurveNurbsExactSplit) {
        if (N_concir(&o, &x, &y, m_radius, startDeg, endDeg, 2, out, ws) != 0)
            return 1001;
        // Relabels the knots to t0..t1 so that the curve's range matches the arc's angles in
        // radians.
        return U_curkts(out, t0, t1) == 0 ? 1000 : 1001;
    }
    if (N_appcir(&o, &x, &y, m_radius, startDeg, endDeg, 0, 0, 4, tolerance, 1, out, ws) != 0)
        return 1001;
    // The non-rational mode keeps the angular range, while arc length runs from 0 to the length of
    // the arc: radius 2 and span pi/2 give 0..pi.
    const short relabel = mode == CvNlibCurveNurbsNonRational ? U_curkts(out, t0, t1)
                                                              : U_curkts(out, 0.0, span * m_radius);
    return relabel == 0 ? 1000 : 1001;
}
