#include "CvNlibSurfaceFromCurves.h"

#include "CvMatrixFunctions.h"
#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

CvNlibPipeSurface::~CvNlibPipeSurface() {
    delete m_spine;
}

long CvNlibPipeSurface::Create(const CvNlibCurve* spine, double radius) {
    if (!spine)
        return 1001;
    const long status = ReplaceByCopy(spine, m_spine);
    if (status == 1000)
        m_radius = radius;
    return status;
}

long CvNlibPipeSurface::Transform(const rmatrix* m) {
    long status = m_spine->Transform(m);
    if (status != 1000)
        return status;
    point unit = CvMakeVector(1, 0, 0);
    double scale = 1.0;
    status = TransformVector(m, unit, scale);
    if (status == 1000)
        m_radius *= scale;
    return status;
}

long CvNlibPipeSurface::GetTypeString(CvStdString& text) const {
    text = "pipe surface";
    return text.IsOkay();
}

long CvNlibPipeSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibPipeSurface* made = new CvNlibPipeSurface;
    return FinishSurfaceCopy(made, made ? made->Create(m_spine, m_radius) : 1000, copy);
}

long CvNlibPipeSurface::GetParameterRange(double& umin, double& umax, double& vmin,
                                          double& vmax) const {
    vmin = 0.0;
    vmax = 2.0 * kPi;
    return m_spine->GetParameterRange(umin, umax);
}

long CvNlibPipeSurface::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    CvNlibStack scratch;
    curve* spine = nullptr;
    long status = m_spine->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, tolerance, spine);
    if (status != 1000)
        return status;
    double t0 = 0.0;
    double t1 = 0.0;
    point start{};
    point ders[2];
    if (U_curpar(spine, &t0, &t1) != 0 || N_curevn(spine, t0, 1, &start) != 0 ||
        N_curder(spine, t0, 1, 1, ders) != 0)
        return 1001;
    CvCoordinateSystem system;
    status = system.SetSystemNormal(start, ders[1]);
    CvNlibCircle circle;
    if (status == 1000)
        status = circle.SetCircle(system, m_radius, 0.0, 2.0 * kPi);
    CvNlibSweptSurface swept;
    if (status == 1000)
        status = swept.Create(&circle, m_spine, system);
    CvStdAutoPtr<CvNlibSurface> inverted;
    if (status == 1000)
        status = CvNlibInvertedSurface::MakeInvertedSurface(&swept, inverted);
    if (status != 1000)
        return status;
    return inverted->MakeNurbs(ws, tolerance, out);
}
