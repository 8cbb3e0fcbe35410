/*
 * Represents a space curve as a parameter curve carried through a surface: the curve yields (u, v)
 * in x and y, and the surface turns that pair into a point. The object owns both parts. Point and
 * derivative queries compose them directly, while NURBS forms are made by splitting the parameter
 * curve, fitting each lifted piece through a callback and joining the results. The callback takes
 * its input from file-level pointers, so two lifts must not overlap. Boxes come from sampled
 * points, or from the whole surface when sampling is not possible.
 */
#include "CvNlibCurveWrappers.h"

#include "CvBoxFunctions.h"
#include "CvNlibCurveShared.h"
#include "CvNlibStack.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/evaluation.h"

#include <algorithm>

namespace {

// What the lifting callback evaluates: the parameter-space piece and the surface it lies on.
const curve* g_liftedPiece = nullptr;
// Both pointers are borrowed, set by LiftCurve before each fit and without meaning outside it.
const CvNlibSurface* g_liftingSurface = nullptr;

short EvaluateLiftedPoint(double t, point* p) {
    point uv{};
    if (N_curevn(g_liftedPiece, t, 2, &uv) != 0)
        return 1;
    // Translates status codes: 1000 becomes the 0 that the fit expects from its callback, and
    // anything else becomes 1.
    return g_liftingSurface->Evaluate(uv.x, uv.y, *p) == 1000 ? 0 : 1;
}

// Moves (u, v) into the surface's parameter rectangle.
long ClampIntoSurface(const CvNlibSurface* s, point& uv) {
    double umin = 0.0;
    double umax = 0.0;
    double vmin = 0.0;
    double vmax = 0.0;
    const long status = s->GetParameterRange(umin, umax, vmin, vmax);
    if (status == 1000) {
        // With a u range of 0 to 1, 1.2 becomes 1, -0.2 becomes 0 and 0.4 stays. Each minimum must
        // not exceed its maximum, as std::clamp requires.
        uv.x = std::clamp(uv.x, umin, umax);
        uv.y = std::clamp(uv.y, vmin, vmax);
    }
    return status;
}

} // namespace

CvNlibCurveOnSurface::~CvNlibCurveOnSurface() {
    delete m_surface;
    delete m_curve;
}

// Takes ownership of both pointers, unlike SetCurveAndSurface, which copies. The held objects are
// deleted first, so neither argument may be one of them.
void CvNlibCurveOnSurface::AssumeCurveAndSurface(CvNlibCurve* c, CvNlibSurface* s) {
    delete m_curve;
    delete m_surface;
    m_curve = c;
    m_surface = s;
}

long CvNlibCurveOnSurface::SetCurveAndSurface(const CvNlibCurve* c, const CvNlibSurface* s) {
    if (!c || !s)
        return 1001;
    CvNlibCurve* curveCopy = nullptr;
    const long status = c->MakeCopy(curveCopy);
    if (status != 1000)
        return status;
    delete m_curve;
    m_curve = curveCopy;
    delete m_surface;
    // Cleared first, so that a copy that fails without writing leaves null instead of a pointer to
    // the deleted surface. For the same reason s must not be the surface held here.
    m_surface = nullptr;
    return s->MakeCopy(m_surface);
}

// Moving the surface moves the curve with it; the (u, v) curve lives in parameter space and must
// stay unchanged.
long CvNlibCurveOnSurface::Transform(const rmatrix* m) {
    return m_surface ? m_surface->Transform(m) : 1001;
}

long CvNlibCurveOnSurface::GetTypeString(CvStdString& text) const {
    if (!m_curve || !m_surface)
        return 1001;
    CvStdString curveText;
    long status = m_curve->GetTypeString(curveText);
    if (status != 1000)
        return status;
    CvStdString surfaceText;
    status = m_surface->GetTypeString(surfaceText);
    if (status != 1000)
        return status;
    text = "curve on surface: ";
    text += curveText;
    text += " lifted onto ";
    text += surfaceText;
    return text.IsOkay();
}

long CvNlibCurveOnSurface::GetParameterRange(double& start, double& end) const {
    return m_curve ? m_curve->GetParameterRange(start, end) : 1001;
}

bool CvNlibCurveOnSurface::CanEvaluate() const {
    return m_curve && m_surface && m_curve->CanEvaluate() && m_surface->CanEvaluate();
}

bool CvNlibCurveOnSurface::CanEvaluateDeriv() const {
    return m_curve && m_surface && m_curve->CanEvaluateDeriv() && m_surface->CanEvaluateDeriv();
}

// Needs both members to be set, which its callers establish through CanEvaluate or
// CanEvaluateDeriv.
long CvNlibCurveOnSurface::EvaluateParameters(double t, point& uv) const {
    const long status = m_curve->Evaluate(t, uv);
    // Only for NURBS surfaces is the pair pulled back into the parameter rectangle; other kinds
    // receive it as the curve gave it.
    if (status != 1000 || m_surface->GetMinorType() != CvNlibSurfaceMinorNurbs)
        return status;
    return ClampIntoSurface(m_surface, uv);
}

long CvNlibCurveOnSurface::Evaluate(double t, point& p) const {
    if (!CanEvaluate())
        return 1001;
    point uv{};
    const long status = EvaluateParameters(t, uv);
    return status == 1000 ? m_surface->Evaluate(uv.x, uv.y, p) : status;
}

long CvNlibCurveOnSurface::EvaluateDeriv(double t, point& d) const {
    if (!CanEvaluateDeriv())
        return 1001;
    point uv{};
    point uvDeriv{};
    long status = EvaluateParameters(t, uv);
    if (status == 1000)
        status = m_curve->EvaluateDeriv(t, uvDeriv);
    point su{};
    point sv{};
    point suv{};
    if (status == 1000)
        status = m_surface->EvaluateDeriv(uv.x, uv.y, su, sv, suv);
    // Chain rule: the u derivative times u' plus the v derivative times v'. With su = (1, 0, 0),
    // sv = (0, 1, 1) and uvDeriv = (2, 3), d is (2, 3, 3). The third surface result, suv, is not
    // needed.
    if (status == 1000)
        d = {su.x * uvDeriv.x + sv.x * uvDeriv.y, su.y * uvDeriv.x + sv.y * uvDeriv.y,
             su.z * uvDeriv.x + sv.z * uvDeriv.y};
    return status;
}

long CvNlibCurveOnSurface::MakeCurveOnSurface(const CvNlibCurve* c, const CvNlibSurface* s,
                                              CvNlibCurve*& copy) {
    CvNlibCurveOnSurface* made = new CvNlibCurveOnSurface;
    if (!made) {
        iwos_ErrorMessage(1002, kCurveSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = made->SetCurveAndSurface(c, s);
    if (status != 1000) {
        delete made;
        return status;
    }
    copy = made;
    return 1000;
}

long CvNlibCurveOnSurface::GetEndPoints(point& start, point& end) const {
    // The parameter curve need not be evaluable here, because only its end points are asked for.
    if (!m_curve || !m_surface || !m_surface->CanEvaluate())
        return 1001;
    point uvStart{};
    point uvEnd{};
    long status = m_curve->GetEndPoints(uvStart, uvEnd);
    if (status == 1000)
        status = m_surface->Evaluate(uvStart.x, uvStart.y, start);
    if (status == 1000)
        status = m_surface->Evaluate(uvEnd.x, uvEnd.y, end);
    return status;
}

long CvNlibCurveOnSurface::LiftCurve(stacks* ws, double tolerance, double, const curve* uv,
                                     curve*& out) const {
    double a = 0.0;
    double b = 0.0;
    if (U_curpar(uv, &a, &b) != 0)
        return 1001;
    // The callback has no context argument, so both pointers must be set before the fit starts.
    // MakeNurbs has already checked that the surface can be evaluated.
    g_liftedPiece = uv;
    g_liftingSurface = m_surface;
    const long status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    return N_apppca(EvaluateLiftedPoint, a, b, 0, 0, 3, 2, nullptr, tolerance, 1.0, 1e-6, out,
                    ws) == 0
               ? 1000
               : 1001;
}

long CvNlibCurveOnSurface::MakeNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                     CvStdVector<curve*>& out) const {
    if (!m_curve || !m_surface || !m_surface->CanEvaluate() ||
        mode == CvNlibCurveNurbsNonRational || mode == CvNlibCurveNurbsArcLength)
        return 1001;
    // The (u, v) pieces live on this local stack and go with it, whereas the lifted curves are
    // made in ws and remain for the caller.
    CvNlibStack scratch;
    CvStdVector<curve*> pieces;
    // The parameter curve is converted with a fixed tolerance in (u, v) units; the caller's
    // tolerance applies to the fit in space.
    long status = m_curve->MakeNurbs(scratch(), CvNlibCurveNurbsExactSplit, 0.00001, pieces);
    for (unsigned i = 0; status == 1000 && i < pieces.size(); ++i) {
        curve* lifted = nullptr;
        status = LiftCurve(ws, tolerance, 0.00001, pieces[i], lifted);
        if (status == 1000) {
            // Appended one by one, so when a later piece fails, the earlier ones are still in out
            // beside the failing status.
            out.push_back(lifted);
            status = out.IsOkay();
        }
    }
    return status;
}

long CvNlibCurveOnSurface::MakeSingleNurbs(stacks*, CvNlibCurveNurbsMode, double, double, double,
                                           curve*&) const {
    return 1001;
}

long CvNlibCurveOnSurface::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                           curve*& out) const {
    CvStdVector<curve*> pieces;
    const long status = MakeNurbs(ws, mode, tolerance, pieces);
    return status == 1000 ? JoinNurbsPieces(ws, tolerance, pieces, out) : status;
}

long CvNlibCurveOnSurface::GetApproximateMinMaxBox(const CvNlibCurve* c, const CvNlibSurface* s,
                                                   minmaxbox& box) {
    double t0 = 0.0;
    double t1 = 0.0;
    long status = c->GetParameterRange(t0, t1);
    for (int i = 0; status == 1000 && i < 24; ++i) {
        point uv{};
        // Takes 24 samples in 23 equal steps: a range of 0 to 46 is sampled at 0, 2, 4 and so on
        // up to 46. The last sample uses t1 itself, so rounding cannot push it past the end.
        status = c->Evaluate(i < 23 ? t0 + i * (t1 - t0) / 23.0 : t1, uv);
        // Clamps for every kind of surface, unlike EvaluateParameters.
        if (status == 1000)
            status = ClampIntoSurface(s, uv);
        point p{};
        if (status == 1000)
            status = s->Evaluate(uv.x, uv.y, p);
        // The first point sets the box, so the caller need not initialise it.
        if (status == 1000 && i == 0)
            SetBoxToPoint(p, box);
        else if (status == 1000)
            AddPointToBox(p, box);
    }
    return status;
}

long CvNlibCurveOnSurface::GetMinMaxBox(minmaxbox& box) const {
    if (!m_curve || !m_surface)
        return 1001;
    // Without evaluation the box of the whole surface serves instead, which may be much larger
    // than the curve.
    if (!CanEvaluate())
        return m_surface->GetMinMaxBox(box);
    const long status = GetApproximateMinMaxBox(m_curve, m_surface, box);
    // Samples can miss an extreme that lies between them, so the box is enlarged; it remains an
    // estimate.
    if (status == 1000)
        ExpandBox(box, 1.0);
    return status;
}

long CvNlibCurveOnSurface::MakeCopy(CvNlibCurve*& copy) const {
    return MakeCurveOnSurface(m_curve, m_surface, copy);
}

long CvNlibCurveOnSurface::MakeReversedCopy(CvNlibCurve*& copy) const {
    if (!m_curve || !m_surface)
        return 1001;
    CvNlibCurve* reversed = nullptr;
    long status = m_curve->MakeReversedCopy(reversed);
    if (status != 1000)
        return status;
    // Reversing the (u, v) curve is enough, as the surface has no part in the direction. The new
    // object makes its own copies, so the temporary is deleted whether or not this succeeds.
    status = MakeCurveOnSurface(reversed, m_surface, copy);
    delete reversed;
    return status;
}
