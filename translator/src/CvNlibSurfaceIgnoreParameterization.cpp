#include "CvNlibSurfaceWrappers.h"

#include "CvNlibSurfaceShared.h"

#include "iwos_ErrorMessage.h"

CvNlibIgnoreParameterizationSurface::~CvNlibIgnoreParameterizationSurface() {
    delete m_base;
}

long CvNlibIgnoreParameterizationSurface::SetBaseSurface(const CvNlibSurface* base) {
    return SetBaseCopy(base, m_base);
}

long CvNlibIgnoreParameterizationSurface::MakeIgnoreParameterizationSurface(const CvNlibSurface* s,
                                                                            CvNlibSurface*& out) {
    CvNlibIgnoreParameterizationSurface* made = new CvNlibIgnoreParameterizationSurface;
    if (!made) {
        iwos_ErrorMessage(1002, kSurfaceSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = made->SetBaseSurface(s);
    if (status != 1000) {
        delete made;
        return status;
    }
    out = made;
    return 1000;
}

long CvNlibIgnoreParameterizationSurface::MakeIgnoreParameterizationSurface(
    const CvNlibSurface* s, CvStdAutoPtr<CvNlibSurface>& out) {
    CvNlibSurface* made = nullptr;
    const long status = MakeIgnoreParameterizationSurface(s, made);
    if (status == 1000)
        out.reset(made);
    return status;
}

long CvNlibIgnoreParameterizationSurface::Transform(const rmatrix* m) {
    return m_base->Transform(m);
}

long CvNlibIgnoreParameterizationSurface::GetTypeString(CvStdString& text) const {
    return PrefixTypeString("parameterization-blocked ", m_base, text);
}

long CvNlibIgnoreParameterizationSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibIgnoreParameterizationSurface* made = new CvNlibIgnoreParameterizationSurface;
    return FinishSurfaceCopy(made, made ? made->SetBaseSurface(m_base) : 1000, copy);
}

long CvNlibIgnoreParameterizationSurface::GetParameterRange(double& umin, double& umax,
                                                            double& vmin, double& vmax) const {
    return m_base->GetParameterRange(umin, umax, vmin, vmax);
}

bool CvNlibIgnoreParameterizationSurface::IsInfinite() const {
    return m_base->IsInfinite();
}

long CvNlibIgnoreParameterizationSurface::BoundInfinite(const minmaxbox* box) {
    return m_base->BoundInfinite(box);
}

long CvNlibIgnoreParameterizationSurface::MakeNurbs(stacks* ws, double tolerance,
                                                    surface*& out) const {
    return m_base->MakeNurbs(ws, tolerance, out);
}

unsigned CvNlibIgnoreParameterizationSurface::CanFindDistanceToSurface() const {
    return m_base->CanFindDistanceToSurface();
}

long CvNlibIgnoreParameterizationSurface::FindDistanceToSurface(point p, double& distance) const {
    return m_base->FindDistanceToSurface(p, distance);
}
