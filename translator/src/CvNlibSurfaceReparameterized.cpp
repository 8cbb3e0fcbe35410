/*
 * Gives a surface new u and v parameters that are linear functions of the old ones, leaving its
 * shape alone. A base parameter equals the scale times the outer parameter plus the offset; the
 * Translate functions go from outer to base and the Invert functions go back. Parameters passed in
 * are therefore translated before the base sees them, and parameters coming back from it are
 * inverted. Calls that involve only points, boxes or matrices pass through unchanged.
 */
#include "CvNlibSurfaceWrappers.h"

#include "CvNlibSurfaceShared.h"

#include "nlib/access.h"

#include <cmath>

namespace {

constexpr double kSmallest = 1e-8;

} // namespace

CvNlibReparameterizedSurface::~CvNlibReparameterizedSurface() {
    delete m_base;
}

long CvNlibReparameterizedSurface::Set(const CvNlibSurface* base, double uScale, double uOffset,
                                       double vScale, double vOffset) {
    // A scale near zero would collapse the whole direction onto one base parameter, and the
    // mapping could no longer be inverted. Negative scales pass and reverse the direction.
    if (std::fabs(uScale) < kSmallest || std::fabs(vScale) < kSmallest)
        return 1001;
    const long status = SetBaseCopy(base, m_base);
    if (status != 1000)
        return status;
    m_uScale = uScale;
    m_uOffset = uOffset;
    m_vScale = vScale;
    m_vOffset = vOffset;
    return 1000;
}

long CvNlibReparameterizedSurface::SetNewBounds(const CvNlibSurface* base, double uLow,
                                                double uHigh, double vLow, double vHigh) {
    // Both new widths become divisors below, so a near-zero width is refused first.
    if (std::fabs(uHigh - uLow) < kSmallest || std::fabs(vHigh - vLow) < kSmallest || !base)
        return 1001;
    double buLow = 0.0;
    double buHigh = 0.0;
    double bvLow = 0.0;
    double bvHigh = 0.0;
    const long status = base->GetParameterRange(buLow, buHigh, bvLow, bvHigh);
    if (status != 1000)
        return status;
    // Solves for the scale and offset that carry the new bounds onto the base range. With a base
    // range of 2 to 6 and new bounds of 0 to 1, the scale is (2 - 6) / (0 - 1) = 4 and the offset
    // is 2 - 0 * 4 = 2, so 0 maps to 2 and 1 maps to 6. A base range of zero width gives scale 0,
    // which Set rejects.
    const double uScale = (buLow - buHigh) / (uLow - uHigh);
    const double vScale = (bvLow - bvHigh) / (vLow - vHigh);
    return Set(base, uScale, buLow - uLow * uScale, vScale, bvLow - vLow * vScale);
}

long CvNlibReparameterizedSurface::Transform(const rmatrix* m) {
    return m_base->Transform(m);
}

long CvNlibReparameterizedSurface::GetTypeString(CvStdString& text) const {
    return PrefixTypeString("reparameterizaed ", m_base, text);
}

long CvNlibReparameterizedSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibReparameterizedSurface* made = new CvNlibReparameterizedSurface;
    const long status = made ? made->Set(m_base, m_uScale, m_uOffset, m_vScale, m_vOffset) : 1000;
    return FinishSurfaceCopy(made, status, copy);
}

long CvNlibReparameterizedSurface::GetParameterRange(double& umin, double& umax, double& vmin,
                                                     double& vmax) const {
    double x0 = 0.0;
    double x1 = 0.0;
    double y0 = 0.0;
    double y1 = 0.0;
    const long status = m_base->GetParameterRange(x0, x1, y0, y1);
    if (status != 1000)
        return status;
    // The base reports its range in its own parameters, so each end is mapped back to the outer
    // ones.
    umin = InvertU(x0);
    umax = InvertU(x1);
    vmin = InvertV(y0);
    vmax = InvertV(y1);
    return 1000;
}

bool CvNlibReparameterizedSurface::CanEvaluate() const {
    return m_base->CanEvaluate();
}

long CvNlibReparameterizedSurface::Evaluate(double u, double v, point& p) const {
    return m_base->Evaluate(TranslateU(u), TranslateV(v), p);
}

bool CvNlibReparameterizedSurface::CanEvaluateDeriv() const {
    return m_base->CanEvaluateDeriv();
}

long CvNlibReparameterizedSurface::EvaluateDeriv(double u, double v, point& du, point& dv,
                                                 point& duv) const {
    const long status = m_base->EvaluateDeriv(TranslateU(u), TranslateV(v), du, dv, duv);
    if (status != 1000)
        return status;
    const auto scale = [](point& p, double f) {
        p.x *= f;
        p.y *= f;
        p.z *= f;
    };
    // The chain rule: differentiating by the outer parameter brings out the scale once per
    // direction. The mixed derivative takes both factors, so scales of 4 and 3 multiply it by 12.
    scale(du, m_uScale);
    scale(dv, m_vScale);
    scale(duv, m_uScale * m_vScale);
    return 1000;
}

bool CvNlibReparameterizedSurface::NurbsParameterizationCorrect() const {
    // A negative scale runs against the direction of the base's NURBS form, and MakeNurbs can then
    // not match the two by respacing knots, so both scales must be positive.
    return m_base->NurbsParameterizationCorrect() && m_uScale > 0.0 && m_vScale > 0.0;
}

bool CvNlibReparameterizedSurface::CanCorrectForNurbsParameterization() const {
    return m_base->CanCorrectForNurbsParameterization();
}

long CvNlibReparameterizedSurface::CorrectForNurbsParameterization(double u, double v, double& nu,
                                                                   double& nv) const {
    // The base corrects in its own parameters, so the input is translated on the way in and the
    // answer inverted on the way out.
    const long status =
        m_base->CorrectForNurbsParameterization(TranslateU(u), TranslateV(v), nu, nv);
    if (status != 1000)
        return status;
    nu = InvertU(nu);
    nv = InvertV(nv);
    return 1000;
}

bool CvNlibReparameterizedSurface::IsInfinite() const {
    return m_base->IsInfinite();
}

long CvNlibReparameterizedSurface::BoundInfinite(double umin, double umax, double vmin,
                                                 double vmax) {
    return m_base->BoundInfinite(TranslateU(umin), TranslateU(umax), TranslateV(vmin),
                                 TranslateV(vmax));
}

// The box lies in space rather than in parameters, so it needs no translation, unlike the limits
// in the other overload.
long CvNlibReparameterizedSurface::BoundInfinite(const minmaxbox* box) {
    return m_base->BoundInfinite(box);
}

long CvNlibReparameterizedSurface::MakeNurbs(stacks* ws, double tolerance, double uLow,
                                             double uHigh, double vLow, double vHigh,
                                             surface*& out) const {
    // Only the limits are translated; the knots stay as the base produced them, whereas the
    // overload without limits respaces them.
    return m_base->MakeNurbs(ws, tolerance, TranslateU(uLow), TranslateU(uHigh), TranslateV(vLow),
                             TranslateV(vHigh), out);
}

long CvNlibReparameterizedSurface::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    long status = m_base->MakeNurbs(ws, tolerance, out);
    if (status != 1000)
        return status;
    double umin = 0.0;
    double umax = 0.0;
    double vmin = 0.0;
    double vmax = 0.0;
    status = GetParameterRange(umin, umax, vmin, vmax);
    if (status != 1000)
        return status;
    // The base's knots follow its own parameters. Stretching them over the outer range makes NURBS
    // and outer parameters agree, which holds only if the base already agreed and no direction is
    // reversed; otherwise the surface is returned with the base's knots.
    if (NurbsParameterizationCorrect())
        U_surkts(out, umin, umax, vmin, vmax, 3);
    return 1000;
}

unsigned CvNlibReparameterizedSurface::CanFindDistanceToSurface() const {
    return m_base->CanFindDistanceToSurface();
}

long CvNlibReparameterizedSurface::FindDistanceToSurface(point p, double& distance) const {
    return m_base->FindDistanceToSurface(p, distance);
}
