#include "CvNlibSurfaceAnalytic.h"

#include "CvBoxFunctions.h"
#include "CvNlibSurfaceShared.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/points.h"

#include <algorithm>
#include <cmath>

long CvNlibPlane::SetPlane(const CvCoordinateSystem& system) {
    return SetPlane(system, 0.0, 0.0, 0.0, 0.0, 1.0);
}

long CvNlibPlane::SetPlane(const CvCoordinateSystem& system, double umin, double umax, double vmin,
                           double vmax, double scale) {
    m_system = system;
    m_umin = umin;
    m_umax = umax;
    m_vmin = vmin;
    m_vmax = vmax;
    m_scale = scale;
    return 1000;
}

long CvNlibPlane::SetPlane(const point& origin, const point& x, const point& y) {
    return SetPlane(origin, x, y, 0.0, 0.0, 0.0, 0.0);
}

long CvNlibPlane::SetPlane(const point& origin, const point& x, const point& y, double umin,
                           double umax, double vmin, double vmax) {
    CvCoordinateSystem system;
    const long status = system.SetSystem(origin, x, y);
    if (status != 1000)
        return status;
    return SetPlane(system, umin, umax, vmin, vmax, 1.0);
}

long CvNlibPlane::SetPlane(const point& origin, const point& normal) {
    point x{};
    point y{};
    long status = MakeAxesFromNormal(y, normal, x);
    if (status != 1000)
        return status;
    CvCoordinateSystem system;
    status = system.SetSystem(origin, x, y, normal);
    if (status != 1000)
        return status;
    return SetPlane(system);
}

long CvNlibPlane::SetPlane(double a, double b, double c, double d) {
    point onPlane{};
    if (std::fabs(a) > 1e-10)
        onPlane = CvMakePoint(d / a, 0, 0);
    else if (std::fabs(b) > 1e-10)
        onPlane = CvMakePoint(0, d / b, 0);
    else if (std::fabs(c) > 1e-10)
        onPlane = CvMakePoint(0, 0, d / c);
    else
        return 1001;
    const point normal =
        std::fabs(d) < 1e-10 ? CvMakeVector(a, b, c) : CvMakeVector(a / d, b / d, c / d);
    return SetPlane(onPlane, normal);
}

long CvNlibPlane::SetPlaneFromPoints(const point& p0, const point& p1, const point& p2) {
    point a{};
    point b{};
    A_compoi(&p1, 1.0, &p0, -1.0, &a);
    A_compoi(&p2, 1.0, &p0, -1.0, &b);
    point n{};
    point towards{};
    G_veccro(&a, &b, &n);
    G_veccro(&n, &a, &towards);
    return SetPlane(p0, a, towards);
}

void CvNlibPlane::ProjectToPlane(const point& p, point& q) const {
    m_system.ProjectToXYPlane(p, q);
}

long CvNlibPlane::ProjectToPlane(const point& p, double& u, double& v) const {
    const long status = m_system.ProjectToXYPlane(p, u, v);
    if (status != 1000)
        return status;
    u /= m_scale;
    v /= m_scale;
    return 1000;
}

double CvNlibPlane::DistanceToPlane(const point& p) const {
    point q{};
    ProjectToPlane(p, q);
    return Distance(p, q);
}

long CvNlibPlane::Transform(const rmatrix* m) {
    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
    const long status = m_system.Transform(m, sx, sy, sz);
    if (status == 1000)
        m_scale *= sx;
    return status;
}

long CvNlibPlane::GetTypeString(CvStdString& text) const {
    text = "plane";
    return text.IsOkay();
}

long CvNlibPlane::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibPlane* made = new CvNlibPlane;
    if (made)
        made->SetPlane(m_system, m_umin, m_umax, m_vmin, m_vmax, m_scale);
    return FinishCopy<CvNlibSurface>(made, copy);
}

long CvNlibPlane::GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const {
    umin = m_umin;
    umax = m_umax;
    vmin = m_vmin;
    vmax = m_vmax;
    return 1000;
}

long CvNlibPlane::Evaluate(double u, double v, point& p) const {
    m_system.LocalToGlobal(u * m_scale, v * m_scale, 0.0, p);
    return 1000;
}

long CvNlibPlane::EvaluateDeriv(double, double, point& du, point& dv, point& duv) const {
    m_system.LocalVectorToGlobal(m_scale, 0.0, 0.0, du);
    m_system.LocalVectorToGlobal(0.0, m_scale, 0.0, dv);
    duv = CvMakeVector(0, 0, 0);
    return 1000;
}

long CvNlibPlane::DropPoint(const point& p, double& u, double& v) const {
    return ProjectToPlane(p, u, v);
}

long CvNlibPlane::BoundInfinite(double umin, double umax, double vmin, double vmax) {
    m_umin = umin;
    m_umax = umax;
    m_vmin = vmin;
    m_vmax = vmax;
    return 1000;
}

long CvNlibPlane::BoundInfinite(const minmaxbox* box) {
    point corners[8];
    BoxCorners(box, corners);
    double umin = 1e50;
    double umax = -1e50;
    double vmin = 1e50;
    double vmax = -1e50;
    point uv[8];
    const long status = m_system.ProjectToXYPlane(corners, uv);
    if (status != 1000)
        return status;
    for (const point& local : uv) {
        umin = std::min(umin, local.x / m_scale);
        umax = std::max(umax, local.x / m_scale);
        vmin = std::min(vmin, local.y / m_scale);
        vmax = std::max(vmax, local.y / m_scale);
    }
    return BoundInfinite(umin, umax, vmin, vmax);
}

long CvNlibPlane::CheckBounded() const {
    if (IsInfinite())
        return 2326;
    const long status = cv_assert2(m_umin < m_umax, kSurfaceSourceFile, __LINE__, 1005);
    return status == 1000 ? cv_assert2(m_vmin < m_vmax, kSurfaceSourceFile, __LINE__, 1005)
                          : status;
}

void CvNlibPlane::EvaluateCorners(point (&corners)[4]) const {
    const double u[4] = {m_umin, m_umin, m_umax, m_umax};
    const double v[4] = {m_vmin, m_vmax, m_vmin, m_vmax};
    for (int k = 0; k < 4; ++k)
        Evaluate(u[k], v[k], corners[k]);
}

long CvNlibPlane::CheckCornersOnPlane(const point (&corners)[4], double tolerance) const {
    for (const point& corner : corners) {
        const long status =
            cv_assert2(DistanceToPlane(corner) < tolerance, kSurfaceSourceFile, __LINE__, 2329);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibPlane::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    long status = CheckBounded();
    if (status == 1000)
        status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    if (U_surchk(out, 1, 1, 1, 1, 3, 3, "CvNlibPlane::MakeNurbs", ws) != 0)
        return 1001;
    SurfaceData data;
    data.Read(out);
    const double knotsU[4] = {m_umin, m_umin, m_umax, m_umax};
    const double knotsV[4] = {m_vmin, m_vmin, m_vmax, m_vmax};
    std::copy(knotsU, knotsU + 4, data.U);
    std::copy(knotsV, knotsV + 4, data.V);
    // The patch is clamped and unweighted: its corners are its corner control points, so those
    // are what must lie on the plane.
    point corners[4]{};
    EvaluateCorners(corners);
    for (int k = 0; k < 4; ++k)
        A_poicpt(&corners[k], &data.net[k / 2][k % 2]);
    return CheckCornersOnPlane(corners, tolerance);
}

long CvNlibPlane::GetMinMaxBox(minmaxbox& box) const {
    // The box of the NURBS form's control points, which are the corners: the form itself is
    // not made.
    if (const long status = CheckBounded(); status != 1000)
        return status;
    point corners[4]{};
    EvaluateCorners(corners);
    if (const long status = CheckCornersOnPlane(corners, kFormTolerance); status != 1000)
        return status;
    SetBoxToPoint(corners[0], box);
    for (int k = 1; k < 4; ++k)
        AddPointToBox(corners[k], box);
    WidenBox(box, kFormTolerance);
    return 1000;
}

long CvNlibPlane::FindDistanceToSurface(point p, double& distance) const {
    distance = DistanceToPlane(p);
    return 1000;
}
