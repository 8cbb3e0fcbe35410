#include "CvNlibSurfaceDerived.h"

#include "CvBoxFunctions.h"
#include "CvNlibSurfaceShared.h"

#include "iwos_ErrorMessage.h"

CvNlibPatchSide::~CvNlibPatchSide() {
    delete m_surface;
    delete m_uvCurve;
    delete m_curve;
}

long CvNlibPatchSide::Set(const CvNlibCurve* curve, const CvNlibCurve* uvCurve,
                          const CvNlibSurface* surface) {
    long status = ReplaceByCopy(curve, m_curve);
    if (status == 1000)
        status = ReplaceByCopy(uvCurve, m_uvCurve);
    if (status == 1000)
        status = ReplaceByCopy(surface, m_surface);
    return status;
}

CvNlibNSidedSurface::~CvNlibNSidedSurface() {
    if (m_sides.IsOkay() != 1000)
        return;
    for (CvNlibPatchSide* side : m_sides)
        delete side;
}

long CvNlibNSidedSurface::AddSide(const CvNlibCurve* curve, const CvNlibCurve* uvCurve,
                                  const CvNlibSurface* surface) {
    CvNlibPatchSide* side = new CvNlibPatchSide;
    if (!side) {
        iwos_ErrorMessage(1002, kSurfaceSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = side->Set(curve, uvCurve, surface);
    if (status != 1000) {
        delete side;
        return status;
    }
    m_sides.push_back(side);
    const long stored = m_sides.IsOkay();
    if (stored != 1000)
        delete side;
    return stored;
}

long CvNlibNSidedSurface::Create(const CvStdVector<CvNlibPatchSide*>& sides) {
    for (const CvNlibPatchSide* side : sides) {
        const long status = AddSide(side->GetCurve(), side->GetUVCurve(), side->GetSurface());
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibNSidedSurface::GetMinMaxBox(minmaxbox& box) const {
    long status = cv_assert2(m_sides.size() > 0, kSurfaceSourceFile, __LINE__, 1005);
    for (unsigned i = 0; status == 1000 && i < m_sides.size(); ++i) {
        const CvNlibCurve* curve = m_sides[i]->GetCurve();
        if (!curve)
            return 1001;
        minmaxbox sideBox{};
        status = curve->GetMinMaxBox(i == 0 ? box : sideBox);
        if (status == 1000 && i > 0)
            AccumlateBoxes(box, sideBox);
    }
    return status;
}

long CvNlibNSidedSurface::Transform(const rmatrix* m) {
    for (CvNlibPatchSide* side : m_sides) {
        long status = side->GetCurve() ? side->GetCurve()->Transform(m) : 1000;
        if (status == 1000 && side->GetSurface())
            status = side->GetSurface()->Transform(m);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibNSidedSurface::GetTypeString(CvStdString& text) const {
    text = "N-sided surface";
    return text.IsOkay();
}

long CvNlibNSidedSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibNSidedSurface* made = new CvNlibNSidedSurface;
    return FinishSurfaceCopy(made, made ? made->Create(m_sides) : 1000, copy);
}

long CvNlibNSidedSurface::GetParameterRange(double&, double&, double&, double&) const {
    return 1001;
}

long CvNlibNSidedSurface::MakeNurbs(stacks*, double, double, double, double, double,
                                    surface*&) const {
    return 1001;
}

long CvNlibNSidedSurface::MakeNurbs(stacks*, double, surface*&) const {
    return 1001;
}
