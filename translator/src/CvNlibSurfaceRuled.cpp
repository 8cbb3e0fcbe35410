/*
 * Joins two curves by straight lines, with u running from 0 to 1 along both curves and v from 0 on
 * the first to 1 on the second. Create stores copies of the curves and a form that decides how
 * their points are paired: form 0 converts them by arc length, other values by a non-rational
 * conversion in their own parameters. Evaluation blends the curves directly, while MakeNurbs
 * converts both and hands them to the ruled surface builder. If the NURBS parameters differ from
 * these, u can be corrected only for a simple cone.
 */
#include "CvNlibSurfaceFromCurves.h"

#include "CvCoordinateSystem.h"
#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/builders.h"

#include <cmath>

CvNlibRuledSurface::~CvNlibRuledSurface() {
    delete m_second;
    delete m_first;
}

long CvNlibRuledSurface::Create(const CvNlibCurve* first, const CvNlibCurve* second, unsigned form,
                                unsigned reverseSecond) {
    if (!first || !second)
        return 1001;
    long status = ReplaceByCopy(first, m_first);
    if (status != 1000)
        return status;
    CvNlibCurve* copy = nullptr;
    // The copy is finished before the old second curve is deleted, so a failed copy leaves that
    // curve in place. Reversal happens only for the value 1.
    status = reverseSecond == 1 ? second->MakeReversedCopy(copy) : second->MakeCopy(copy);
    if (status != 1000)
        return status;
    delete m_second;
    m_second = copy;
    m_form = form;
    return 1000;
}

CvNlibCurveNurbsMode CvNlibRuledSurface::FormMode() const {
    return m_form == 0 ? CvNlibCurveNurbsArcLength : CvNlibCurveNurbsNonRational;
}

long CvNlibRuledSurface::MakeNurbsMode(stacks* ws, double tolerance, CvNlibCurveNurbsMode mode,
                                       surface*& out) const {
    CvNlibStack scratch;
    curve* first = nullptr;
    curve* second = nullptr;
    // Both curves are converted in the same mode so that their points pair up consistently. They
    // live on the scratch stack, and only the surface goes to the caller's stack.
    long status = m_first->MakeSingleNurbs(scratch(), mode, tolerance, first);
    if (status == 1000)
        status = m_second->MakeSingleNurbs(scratch(), mode, tolerance, second);
    if (status == 1000)
        status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    if (N_igs118(first, second, out, scratch(), ws) != 0)
        return 1001;
    // Respaces the knots to 0 to 1 in both directions, the range GetParameterRange reports.
    U_surkts(out, 0.0, 1.0, 0.0, 1.0, 3);
    return 1000;
}

long CvNlibRuledSurface::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    return MakeNurbsMode(ws, tolerance, FormMode(), out);
}

bool CvNlibRuledSurface::IsAlmostSimpleCone() const {
    // The casts below are valid only for circles, so the type test has to come first.
    if (m_first->GetMinorType() != CvNlibCurveMinorCircle ||
        m_second->GetMinorType() != CvNlibCurveMinorCircle)
        return false;
    const auto* a = static_cast<const CvNlibCircle*>(m_first);
    const auto* b = static_cast<const CvNlibCircle*>(m_second);
    double a0 = 0.0;
    double a1 = 0.0;
    double b0 = 0.0;
    double b1 = 0.0;
    if (a->GetParameterRange(a0, a1) != 1000 || b->GetParameterRange(b0, b1) != 1000)
        return false;
    // Equal ranges and equal axes mean that a given u lands on the same angle of both circles.
    // Radii and centres may still differ.
    return std::fabs(a0 - b0) < 1e-10 && std::fabs(a1 - b1) < 1e-10 &&
           Distance(a->GetXAxis(), b->GetXAxis()) < 1e-10 &&
           Distance(a->GetYAxis(), b->GetYAxis()) < 1e-10;
}

bool CvNlibRuledSurface::IsSimpleCone() const {
    if (!IsAlmostSimpleCone())
        return false;
    const auto* a = static_cast<const CvNlibCircle*>(m_first);
    const auto* b = static_cast<const CvNlibCircle*>(m_second);
    CvCoordinateSystem plane;
    if (plane.SetSystem(a->GetCenter(), a->GetXAxis(), a->GetYAxis()) != 1000)
        return false;
    point projected{};
    // Drops the second centre onto the first circle's plane; it must land on the first centre, so
    // both lie on one axis. With the first circle at the origin in the xy plane, a centre at (0,
    // 0, 5) passes, while (1, 0, 5) lands at distance 1 and fails.
    plane.ProjectToXYPlane(b->GetCenter(), projected);
    return Distance(projected, a->GetCenter()) < 1e-9;
}

long CvNlibRuledSurface::CorrectForNurbsParameterization(double u, double v, double& nu,
                                                         double& nv) const {
    nv = v;
    if (NurbsParameterizationCorrect()) {
        nu = u;
        return 1000;
    }
    double a1 = 0.0;
    double b1 = 0.0;
    long status = m_first->GetParameterRange(a1, b1);
    if (status != 1000)
        return status;
    // On a simple cone both circles share range and axes, so correcting u on the first circle
    // serves the second as well. For other shapes no single correction is known here.
    if (!IsSimpleCone())
        return 1001;
    status = cv_assert2(m_first->CanCorrectForNurbsParameterization(), kSurfaceSourceFile, __LINE__,
                        1005);
    double corrected = 0.0;
    if (status == 1000)
        status = m_first->CorrectForNurbsParameterization(a1 + (b1 - a1) * u, corrected);
    if (status != 1000)
        return status;
    nu = (corrected - a1) / (b1 - a1);
    return 1000;
}

bool CvNlibRuledSurface::NurbsParameterizationCorrect() const {
    CvNlibStack scratch;
    curve* first = nullptr;
    curve* second = nullptr;
    // Converts both curves just to see whether either turns out rational. A failed conversion also
    // counts as not correct.
    return m_first->MakeSingleNurbs(scratch(), FormMode(), 0.001, first) == 1000 &&
           m_second->MakeSingleNurbs(scratch(), FormMode(), 0.001, second) == 1000 &&
           U_iscurr(first) == 0 && U_iscurr(second) == 0;
}

long CvNlibRuledSurface::Transform(const rmatrix* m) {
    const long status = m_first->Transform(m);
    return status == 1000 ? m_second->Transform(m) : status;
}

long CvNlibRuledSurface::GetTypeString(CvStdString& text) const {
    text = "ruled surface";
    return text.IsOkay();
}

long CvNlibRuledSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibRuledSurface* made = new CvNlibRuledSurface;
    // The stored second curve is already reversed if that was asked for, so the copy passes 0 to
    // avoid turning it back.
    return FinishSurfaceCopy(made, made ? made->Create(m_first, m_second, m_form, 0) : 1000, copy);
}

long CvNlibRuledSurface::GetParameterRange(double& umin, double& umax, double& vmin,
                                           double& vmax) const {
    umin = 0.0;
    umax = 1.0;
    vmin = 0.0;
    vmax = 1.0;
    return 1000;
}

bool CvNlibRuledSurface::CanEvaluate() const {
    return m_form != 0 && m_first->CanEvaluate() && m_second->CanEvaluate();
}

long CvNlibRuledSurface::Evaluate(double u, double v, point& p) const {
    long status = cv_assert2(m_form == 1, kSurfaceSourceFile, __LINE__, 1005);
    double a1 = 0.0;
    double b1 = 0.0;
    double a2 = 0.0;
    double b2 = 0.0;
    if (status == 1000)
        status = m_first->GetParameterRange(a1, b1);
    if (status == 1000)
        status = m_second->GetParameterRange(a2, b2);
    point p1{};
    point p2{};
    // Both curves are evaluated at the same fraction of their own ranges. With ranges 0 to 2 and
    // 10 to 14, u = 0.5 evaluates them at 1 and 12, and v then moves along the line between those
    // points.
    if (status == 1000)
        status = m_first->Evaluate(a1 + u * (b1 - a1), p1);
    if (status == 1000)
        status = m_second->Evaluate(a2 + u * (b2 - a2), p2);
    if (status != 1000)
        return status;
    p = CvMakePoint((1 - v) * p1.x + v * p2.x, (1 - v) * p1.y + v * p2.y,
                    (1 - v) * p1.z + v * p2.z);
    return 1000;
}
