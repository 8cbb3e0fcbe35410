#include "CvNlibSurface.h"

#include "CvNlibStack.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/evaluation.h"
#include "nlib/workspace.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibSurface";
// How far outside its rectangle a parameter is still taken onto the edge.
constexpr double kSnap = 0.001;

void SnapIntoParameterRange(double umin, double umax, double vmin, double vmax, double& u,
                            double& v) {
    if (umin - kSnap < u && u < umin)
        u = umin;
    else if (umax < u && u < umax + kSnap)
        u = umax;
    if (vmin - kSnap < v && v < vmin)
        v = vmin;
    else if (vmax < v && v < vmax + kSnap)
        v = vmax;
}

// Evaluate from below in the lower half of a range, from above in the upper half.
short Side(double t, double low, double high) {
    return t < (low + high) / 2.0 ? 1 : 2;
}

} // namespace

void CvNlibSURFACE::PrepareParameters(double& u, double& v, short& uSide, short& vSide) const {
    double umin = 0.0;
    double umax = 0.0;
    double vmin = 0.0;
    double vmax = 0.0;
    GetParameterRange(umin, umax, vmin, vmax);
    SnapIntoParameterRange(umin, umax, vmin, vmax, u, v);
    uSide = Side(u, umin, umax);
    vSide = Side(v, vmin, vmax);
}

long CvNlibSURFACE::Transform(const rmatrix* m) {
    N_surtra(m_surface, m);
    return 1000;
}

long CvNlibSURFACE::GetTypeString(CvStdString& text) const {
    text = "NURBS surface";
    return text.IsOkay();
}

long CvNlibSURFACE::MakeCopy(CvNlibSurface*& copy) const {
    copy = nullptr;
    surface* s = nullptr;
    const long status = MakeRawSurface(m_workspace, s);
    if (status != 1000)
        return status;
    if (U_surcop(m_surface, s, m_workspace) != 0)
        return 1001;
    return FinishCopy<CvNlibSurface>(new CvNlibSURFACE(s, m_workspace), copy);
}

long CvNlibSURFACE::GetParameterRange(double& umin, double& umax, double& vmin,
                                      double& vmax) const {
    U_surpar(m_surface, &umin, &umax, &vmin, &vmax);
    return 1000;
}

long CvNlibSURFACE::Evaluate(double u, double v, point& p) const {
    short uSide = 1;
    short vSide = 1;
    PrepareParameters(u, v, uSide, vSide);
    return N_surevn(m_surface, u, v, uSide, vSide, &p) == 0 ? 1000 : 1001;
}

long CvNlibSURFACE::EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const {
    short uSide = 1;
    short vSide = 1;
    PrepareParameters(u, v, uSide, vSide);
    CvNlibStack scratch;
    point** ders = S_getp2d(1, 1, scratch());
    if (!ders) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    if (N_surder(m_surface, u, v, uSide, vSide, 0, 1, 1, ders) != 0)
        return 1001;
    du = ders[1][0];
    dv = ders[0][1];
    duv = ders[1][1];
    return 1000;
}

long CvNlibSURFACE::DropPoint(const point& p, double& u, double& v) const {
    double umin = 0.0;
    double umax = 0.0;
    double vmin = 0.0;
    double vmax = 0.0;
    GetParameterRange(umin, umax, vmin, vmax);
    point foot{};
    if (N_gprsin(m_surface, &p, (umin + umax) / 2.0, (vmin + vmax) / 2.0, 0.001, 0.001, &u, &v,
                 &foot) != 0)
        return 1001;
    return 1000;
}

long CvNlibSURFACE::MakeNurbs(stacks* ws, double, surface*& out) const {
    const long status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    return U_surcop(m_surface, out, ws) == 0 ? 1000 : 1001;
}

long CvNlibSURFACE::GetMinMaxBox(minmaxbox& box) const {
    return WidenedBox(m_surface, box);
}
