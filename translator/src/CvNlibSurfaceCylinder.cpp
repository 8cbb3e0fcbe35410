#include "CvNlibSurfaceAnalytic.h"

#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"
#include "CvPointFunctions.h"

#include <cmath>

long CvNlibCylinder::SetCylinder(const CvCoordinateSystem& system, double r) {
    return SetCylinder(system, r, r, 0.0, 0.0, 1.0);
}

long CvNlibCylinder::SetCylinder(const CvCoordinateSystem& system, double r, double h,
                                 double heightScale) {
    return SetCylinder(system, r, r, -h, h, heightScale);
}

long CvNlibCylinder::SetCylinder(const CvCoordinateSystem& system, double rx, double ry, double h,
                                 double heightScale) {
    return SetCylinder(system, rx, ry, -h, h, heightScale);
}

long CvNlibCylinder::SetCylinder(const CvCoordinateSystem& system, double rx, double ry,
                                 double vmin, double vmax, double heightScale) {
    m_system = system;
    m_radius = rx;
    m_minorRadius = ry;
    m_vmin = vmin;
    m_vmax = vmax;
    m_heightScale = heightScale;
    return 1000;
}

long CvNlibCylinder::SetCylinder(const point& origin, const point& x, const point& y,
                                 const point& z, double r, double h, double heightScale) {
    CvCoordinateSystem system;
    const long status = system.SetSystem(origin, x, y, z);
    if (status != 1000)
        return status;
    return SetCylinder(system, r, h, heightScale);
}

long CvNlibCylinder::SetCylinder(const point& origin, const point& x, const point& y,
                                 const point& z, double r) {
    return SetCylinder(origin, x, y, z, r, 0.0, 1.0);
}

long CvNlibCylinder::SetCylinder(const point& origin, const point& axis, double r) {
    point x{};
    point y{};
    const long status = MakeAxesFromNormal(y, axis, x);
    if (status != 1000)
        return status;
    return SetCylinder(origin, x, y, axis, r, 0.0, 1.0);
}

long CvNlibCylinder::ProjectToCylinder(const point& p, double& u, double& v) const {
    return ProjectToAngleAndHeight(m_system, m_radius, m_minorRadius, m_heightScale, p, u, v);
}

long CvNlibCylinder::Transform(const rmatrix* m) {
    return TransformAxialSystem(m_system, m, m_radius, m_minorRadius, m_heightScale);
}

long CvNlibCylinder::GetTypeString(CvStdString& text) const {
    text = "cylinder";
    return text.IsOkay();
}

long CvNlibCylinder::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibCylinder* made = new CvNlibCylinder;
    if (made)
        made->SetCylinder(m_system, m_radius, m_minorRadius, m_vmin, m_vmax, m_heightScale);
    return FinishCopy<CvNlibSurface>(made, copy);
}

long CvNlibCylinder::GetParameterRange(double& umin, double& umax, double& vmin,
                                       double& vmax) const {
    umin = 0.0;
    umax = 360.0;
    vmin = m_vmin;
    vmax = m_vmax;
    return 1000;
}

long CvNlibCylinder::Evaluate(double u, double v, point& p) const {
    const double a = u * kRadiansPerDegree;
    m_system.LocalToGlobal(m_radius * std::cos(a), m_minorRadius * std::sin(a), v * m_heightScale,
                           p);
    return 1000;
}

long CvNlibCylinder::EvaluateDeriv(double u, double, point& du, point& dv, point& duv) const {
    const double a = u * kRadiansPerDegree;
    m_system.LocalVectorToGlobal(-m_radius * std::sin(a) * kRadiansPerDegree,
                                 m_minorRadius * std::cos(a) * kRadiansPerDegree, 0.0, du);
    m_system.LocalVectorToGlobal(0.0, 0.0, m_heightScale, dv);
    duv = CvMakeVector(0, 0, 0);
    return 1000;
}

long CvNlibCylinder::DropPoint(const point& p, double& u, double& v) const {
    return ProjectToCylinder(p, u, v);
}

long CvNlibCylinder::BoundInfinite(double, double, double vmin, double vmax) {
    StoreHeightBounds(vmin, vmax, m_vmin, m_vmax);
    return 1000;
}

long CvNlibCylinder::BoundInfinite(const minmaxbox* box) {
    double vmin = 0.0;
    double vmax = 0.0;
    const long status = HeightsOfBox(m_system, box, m_heightScale, vmin, vmax);
    if (status != 1000)
        return status;
    return BoundInfinite(0.0, 360.0, vmin, vmax);
}

long CvNlibCylinder::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    if (IsInfinite())
        return 2326;
    const double margin = (m_vmax - m_vmin) * 0.1;
    return MakeNurbs(ws, tolerance, 0.0, 360.0, m_vmin - margin, m_vmax + margin, out);
}

long CvNlibCylinder::MakeNurbs(stacks* ws, double, double uLow, double uHigh, double vLow,
                               double vHigh, surface*& out) const {
    CvNlibStack scratch;
    curve* c0 = nullptr;
    curve* c1 = nullptr;
    long status = MakeEllipseArc(uLow, uHigh, vLow * m_heightScale, m_radius, m_minorRadius,
                                 m_system, scratch(), c0);
    if (status == 1000)
        status = MakeEllipseArc(uLow, uHigh, vHigh * m_heightScale, m_radius, m_minorRadius,
                                m_system, scratch(), c1);
    if (status != 1000)
        return status;
    const double radius = m_radius;
    const double minorRadius = m_minorRadius;
    const auto onCylinder = [radius, minorRadius](double u, double v, const surface* local) {
        return CheckPointOnEllipticCylinder(radius, minorRadius, u, v, local);
    };
    const double tolerance =
        (Distance(m_system.GetOrigin(), CvMakePoint(0, 0, 0)) + m_radius) * 1e-8;
    return MakeCheckedRuledSurface(ws, scratch(), c0, c1, m_system, onCylinder, this, uLow, uHigh,
                                   vLow, vHigh, tolerance, out);
}

long CvNlibCylinder::FindDistanceToSurface(point p, double& distance) const {
    double u = 0.0;
    double v = 0.0;
    const long status = ProjectToCylinder(p, u, v);
    if (status != 1000)
        return status;
    point onSurface{};
    Evaluate(u, v, onSurface);
    distance = Distance(p, onSurface);
    return 1000;
}
