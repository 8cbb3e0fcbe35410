/*
 * Presents another surface with its u and v exchanged. The object owns a copy of that base surface
 * and forwards calls to it, exchanging parameters on the way in and parameter-related results on
 * the way out. Calls that deal only with positions in space pass through unchanged. SetBaseSurface
 * has to succeed before the other calls, which use the base without testing it.
 */
#include "CvNlibSurfaceWrappers.h"

#include "CvNlibSurfaceShared.h"

#include "nlib/access.h"

CvNlibSwappedSurface::~CvNlibSwappedSurface() {
    delete m_base;
}

long CvNlibSwappedSurface::SetBaseSurface(const CvNlibSurface* base) {
    return SetBaseCopy(base, m_base);
}

long CvNlibSwappedSurface::Transform(const rmatrix* m) {
    return m_base->Transform(m);
}

long CvNlibSwappedSurface::GetTypeString(CvStdString& text) const {
    return PrefixTypeString("swapped ", m_base, text);
}

// The new object makes its own copy of the base, so the two never share or doubly delete one.
long CvNlibSwappedSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibSwappedSurface* made = new CvNlibSwappedSurface;
    return FinishSurfaceCopy(made, made ? made->SetBaseSurface(m_base) : 1000, copy);
}

long CvNlibSwappedSurface::GetParameterRange(double& umin, double& umax, double& vmin,
                                             double& vmax) const {
    // The base writes its u range into v and its v range into u: a base over u 0 to 360 and v 0 to
    // 10 is reported as u 0 to 10 and v 0 to 360.
    return m_base->GetParameterRange(vmin, vmax, umin, umax);
}

bool CvNlibSwappedSurface::CanEvaluate() const {
    return m_base->CanEvaluate();
}

long CvNlibSwappedSurface::Evaluate(double u, double v, point& p) const {
    return m_base->Evaluate(v, u, p);
}

bool CvNlibSwappedSurface::CanEvaluateDeriv() const {
    return m_base->CanEvaluateDeriv();
}

long CvNlibSwappedSurface::EvaluateDeriv(double u, double v, point& du, point& dv,
                                         point& duv) const {
    // The base's derivative by its own u is this surface's derivative by v, so du and dv trade
    // places. The mixed derivative is the same in either order.
    return m_base->EvaluateDeriv(v, u, dv, du, duv);
}

bool CvNlibSwappedSurface::NurbsParameterizationCorrect() const {
    return m_base->NurbsParameterizationCorrect();
}

bool CvNlibSwappedSurface::CanCorrectForNurbsParameterization() const {
    return m_base->CanCorrectForNurbsParameterization();
}

long CvNlibSwappedSurface::CorrectForNurbsParameterization(double u, double v, double& nu,
                                                           double& nv) const {
    // Inputs and outputs must both be exchanged; doing only one would return the corrected values
    // under the wrong names.
    return m_base->CorrectForNurbsParameterization(v, u, nv, nu);
}

bool CvNlibSwappedSurface::IsInfinite() const {
    return m_base->IsInfinite();
}

long CvNlibSwappedSurface::BoundInfinite(double umin, double umax, double vmin, double vmax) {
    return m_base->BoundInfinite(vmin, vmax, umin, umax);
}

long CvNlibSwappedSurface::BoundInfinite(const minmaxbox* box) {
    // A box lies in space and has no u or v, so nothing is exchanged.
    return m_base->BoundInfinite(box);
}

long CvNlibSwappedSurface::MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh,
                                     double vLow, double vHigh, surface*& out) const {
    // The bounds are exchanged to suit the base, which builds the form in its own parameter order.
    // U_swapuv then exchanges the directions of the result to match this surface.
    const long status = m_base->MakeNurbs(ws, tolerance, vLow, vHigh, uLow, uHigh, out);
    if (status != 1000)
        return status;
    return U_swapuv(out, ws) == 0 ? 1000 : 1001;
}

long CvNlibSwappedSurface::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    const long status = m_base->MakeNurbs(ws, tolerance, out);
    if (status != 1000)
        return status;
    return U_swapuv(out, ws) == 0 ? 1000 : 1001;
}

unsigned CvNlibSwappedSurface::CanFindDistanceToSurface() const {
    return m_base->CanFindDistanceToSurface();
}

long CvNlibSwappedSurface::FindDistanceToSurface(point p, double& distance) const {
    return m_base->FindDistanceToSurface(p, distance);
}
