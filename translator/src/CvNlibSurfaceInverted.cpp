#include "CvNlibSurfaceWrappers.h"

#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceShared.h"

#include "iwos_ErrorMessage.h"

namespace {

long ReportOutOfMemory(unsigned line) {
    iwos_ErrorMessage(1002, kSurfaceSourceFile, line, nullptr);
    return 1002;
}

// The offset of the inverted base of offset by the negated distance (and indicator).
long InvertOffsetSurface(const CvNlibOffsetSurface& offset, CvNlibSurface*& out) {
    CvNlibSurface* invertedBase = nullptr;
    long status = CvNlibInvertedSurface::MakeInvertedSurface(offset.GetBaseSurface(), invertedBase);
    if (status != 1000)
        return status;
    CvNlibOffsetSurface* made = new CvNlibOffsetSurface;
    if (!made) {
        delete invertedBase;
        return ReportOutOfMemory(__LINE__);
    }
    const double distance = -offset.GetOffsetDistance();
    if (offset.IsNormalExplicit()) {
        double nx = 0.0;
        double ny = 0.0;
        double nz = 0.0;
        offset.GetNormal(nx, ny, nz);
        status = made->Create(invertedBase, -nx, -ny, -nz, distance);
    } else {
        status = made->Create(invertedBase, distance);
    }
    delete invertedBase;
    if (status != 1000) {
        delete made;
        return status;
    }
    out = made;
    return 1000;
}

} // namespace

CvNlibInvertedSurface::~CvNlibInvertedSurface() {
    delete m_base;
}

long CvNlibInvertedSurface::SetBaseSurface(const CvNlibSurface* base) {
    return SetBaseCopy(base, m_base);
}

long CvNlibInvertedSurface::MakeInvertedSurface(const CvNlibSurface* s, CvNlibSurface*& out) {
    if (!s)
        return 1001;
    if (s->GetMinorType() == CvNlibSurfaceMinorOffset)
        return InvertOffsetSurface(*static_cast<const CvNlibOffsetSurface*>(s), out);
    if (s->GetMinorType() == CvNlibSurfaceMinorInverted) {
        const CvNlibSurface* base = static_cast<const CvNlibInvertedSurface*>(s)->m_base;
        return base ? base->MakeCopy(out) : 1001;
    }
    CvNlibInvertedSurface* made = new CvNlibInvertedSurface;
    if (!made)
        return ReportOutOfMemory(__LINE__);
    const long status = made->SetBaseSurface(s);
    if (status != 1000) {
        delete made;
        return status;
    }
    out = made;
    return 1000;
}

long CvNlibInvertedSurface::MakeInvertedSurface(const CvNlibSurface* s,
                                                CvStdAutoPtr<CvNlibSurface>& out) {
    CvNlibSurface* made = nullptr;
    const long status = MakeInvertedSurface(s, made);
    if (status == 1000)
        out.reset(made);
    return status;
}

long CvNlibInvertedSurface::GetMinMaxBox(minmaxbox& box) const {
    return m_base->GetMinMaxBox(box);
}

long CvNlibInvertedSurface::Transform(const rmatrix* m) {
    return m_base->Transform(m);
}

long CvNlibInvertedSurface::GetTypeString(CvStdString& text) const {
    return PrefixTypeString("inverted ", m_base, text);
}

long CvNlibInvertedSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibInvertedSurface* made = new CvNlibInvertedSurface;
    return FinishSurfaceCopy(made, made ? made->SetBaseSurface(m_base) : 1000, copy);
}

long CvNlibInvertedSurface::GetParameterRange(double& umin, double& umax, double& vmin,
                                              double& vmax) const {
    return m_base->GetParameterRange(umin, umax, vmin, vmax);
}

bool CvNlibInvertedSurface::CanEvaluate() const {
    return m_base->CanEvaluate();
}

long CvNlibInvertedSurface::Evaluate(double u, double v, point& p) const {
    return m_base->Evaluate(u, v, p);
}

bool CvNlibInvertedSurface::CanEvaluateDeriv() const {
    return m_base->CanEvaluateDeriv();
}

long CvNlibInvertedSurface::EvaluateDeriv(double u, double v, point& du, point& dv,
                                          point& duv) const {
    return m_base->EvaluateDeriv(u, v, du, dv, duv);
}

bool CvNlibInvertedSurface::IsInfinite() const {
    return m_base->IsInfinite();
}

long CvNlibInvertedSurface::BoundInfinite(double umin, double umax, double vmin, double vmax) {
    return m_base->BoundInfinite(umin, umax, vmin, vmax);
}

long CvNlibInvertedSurface::BoundInfinite(const minmaxbox* box) {
    return m_base->BoundInfinite(box);
}

long CvNlibInvertedSurface::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    const long status = m_base->MakeNurbs(ws, tolerance, out);
    if (status != 1000)
        return status;
    return CvReverseSurfaceNormal(out);
}

unsigned CvNlibInvertedSurface::CanFindDistanceToSurface() const {
    return m_base->CanFindDistanceToSurface();
}

long CvNlibInvertedSurface::FindDistanceToSurface(point p, double& distance) const {
    return m_base->FindDistanceToSurface(p, distance);
}

CvNlibSurfaceMinorType GetBaseType(const CvNlibSurface* s) {
    while (s->GetMinorType() == CvNlibSurfaceMinorInverted)
        s = static_cast<const CvNlibInvertedSurface*>(s)->GetBaseSurface();
    return s->GetMinorType();
}

CvNlibSurfaceMinorType GetBaseType(const CvStdAutoPtr<CvNlibSurface>& s) {
    return GetBaseType(s.get());
}
