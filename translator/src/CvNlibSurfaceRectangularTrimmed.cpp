/*
 * Restricts a surface to a window in u and v without changing its shape or its parameterization.
 * Set stores its own copy of the base and the window, cut down to the base's range when that is
 * finite. Evaluation and parameter correction go straight to the base, while the range query and
 * the NURBS conversion use the window. As elsewhere here, 1000 means success.
 */
#include "CvNlibSurfaceWrappers.h"

#include "CvNlibSurfaceShared.h"

#include <algorithm>

CvNlibRectangularTrimmedSurface::~CvNlibRectangularTrimmedSurface() {
    delete m_base;
}

long CvNlibRectangularTrimmedSurface::Set(const CvNlibSurface* base, double uLow, double uHigh,
                                          double vLow, double vHigh) {
    if (!base)
        return 1001;
    // An infinite base has no limits to clip against, so the window is kept as given. Otherwise, a
    // request of -1 to 0.5 on a base running from 0 to 1 becomes 0 to 0.5.
    if (!base->IsInfinite()) {
        double buLow = 0.0;
        double buHigh = 0.0;
        double bvLow = 0.0;
        double bvHigh = 0.0;
        const long status = base->GetParameterRange(buLow, buHigh, bvLow, bvHigh);
        if (status != 1000)
            return status;
        uLow = std::max(uLow, buLow);
        uHigh = std::min(uHigh, buHigh);
        vLow = std::max(vLow, bvLow);
        vHigh = std::min(vHigh, bvHigh);
    }
    // Copied only after the range query has succeeded, so a failure there leaves the old base and
    // window in place.
    const long status = SetBaseCopy(base, m_base);
    if (status != 1000)
        return status;
    m_uLow = uLow;
    m_uHigh = uHigh;
    m_vLow = vLow;
    m_vHigh = vHigh;
    return 1000;
}

long CvNlibRectangularTrimmedSurface::Transform(const rmatrix* m) {
    return m_base->Transform(m);
}

long CvNlibRectangularTrimmedSurface::GetTypeString(CvStdString& text) const {
    return PrefixTypeString("rectangular trimmed ", m_base, text);
}

long CvNlibRectangularTrimmedSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibRectangularTrimmedSurface* made = new CvNlibRectangularTrimmedSurface;
    const long status = made ? made->Set(m_base, m_uLow, m_uHigh, m_vLow, m_vHigh) : 1000;
    return FinishSurfaceCopy(made, status, copy);
}

long CvNlibRectangularTrimmedSurface::GetParameterRange(double& umin, double& umax, double& vmin,
                                                        double& vmax) const {
    umin = m_uLow;
    umax = m_uHigh;
    vmin = m_vLow;
    vmax = m_vHigh;
    return 1000;
}

bool CvNlibRectangularTrimmedSurface::CanEvaluate() const {
    return m_base->CanEvaluate();
}

// The same u and v serve the base and the window, and nothing here tests them against the window.
long CvNlibRectangularTrimmedSurface::Evaluate(double u, double v, point& p) const {
    return m_base->Evaluate(u, v, p);
}

bool CvNlibRectangularTrimmedSurface::NurbsParameterizationCorrect() const {
    return m_base->NurbsParameterizationCorrect();
}

bool CvNlibRectangularTrimmedSurface::CanCorrectForNurbsParameterization() const {
    return m_base->CanCorrectForNurbsParameterization();
}

long CvNlibRectangularTrimmedSurface::CorrectForNurbsParameterization(double u, double v,
                                                                      double& nu,
                                                                      double& nv) const {
    return m_base->CorrectForNurbsParameterization(u, v, nu, nv);
}

long CvNlibRectangularTrimmedSurface::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    return m_base->MakeNurbs(ws, tolerance, m_uLow, m_uHigh, m_vLow, m_vHigh, out);
}
