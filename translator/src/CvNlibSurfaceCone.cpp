/*
 * Describes a cone, round or elliptical, by a coordinate system, two radii at height zero, a
 * half-angle in radians and a range of heights. The parameter u is an angle in degrees, and v
 * times the height scale is the distance along the axis. Points and derivatives are computed
 * directly from these, while the NURBS form is a ruled surface between the circles at the two
 * ends. An unbounded cone needs BoundInfinite before it can be converted over its own range.
 */
#include "CvNlibSurfaceAnalytic.h"

#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"
#include "CvPointFunctions.h"

#include <algorithm>
#include <cmath>

long CvNlibCone::SetCone(const CvCoordinateSystem& system, double r, double semiAngle) {
    return SetCone(system, r, semiAngle, 0.0, 0.0, 1.0);
}

long CvNlibCone::SetCone(const CvCoordinateSystem& system, double r, double semiAngle, double vmin,
                         double vmax, double heightScale) {
    return SetCone(system, r, r, semiAngle, vmin, vmax, heightScale);
}

// The other overloads all end here, so a new field needs setting only in this one.
long CvNlibCone::SetCone(const CvCoordinateSystem& system, double rx, double ry, double semiAngle,
                         double vmin, double vmax, double heightScale) {
    m_system = system;
    m_radius = rx;
    m_minorRadius = ry;
    m_semiAngle = semiAngle;
    m_vmin = vmin;
    m_vmax = vmax;
    m_heightScale = heightScale;
    return 1000;
}

long CvNlibCone::SetCone(const point& origin, const point& x, const point& y, const point& z,
                         double r, double semiAngle, double vmin, double vmax, double heightScale) {
    CvCoordinateSystem system;
    const long status = system.SetSystem(origin, x, y, z);
    if (status != 1000)
        return status;
    return SetCone(system, r, semiAngle, vmin, vmax, heightScale);
}

long CvNlibCone::SetCone(const point& origin, const point& x, const point& y, const point& z,
                         double r, double semiAngle) {
    return SetCone(origin, x, y, z, r, semiAngle, 0.0, 0.0, 1.0);
}

// The caller gives no x direction, so where u = 0 lies around the axis is up to
// MakeAxesFromNormal.
long CvNlibCone::SetCone(const point& origin, const point& axis, double r, double semiAngle) {
    point x{};
    point y{};
    const long status = MakeAxesFromNormal(y, axis, x);
    if (status != 1000)
        return status;
    return SetCone(origin, x, y, axis, r, semiAngle, 0.0, 0.0, 1.0);
}

// Radii 2 and 5 at a height of 3 give atan2(3, 3), or 45 degrees, and Spread(3) then adds 3 to
// reach 5 again. A smaller second radius gives a negative angle, and the cone narrows upwards.
long CvNlibCone::SetCone(const point& origin, const point& x, const point& y, const point& z,
                         double r1, double r2, double height) {
    return SetCone(origin, x, y, z, r1, std::atan2(r2 - r1, height), 0.0, height, 1.0);
}

// How much the radii grow between height zero and v. At 45 degrees with a height scale of 2, v = 3
// lies at height 6 and adds 6. The same amount goes to both radii.
double CvNlibCone::Spread(double v) const {
    return v * std::tan(m_semiAngle) * m_heightScale;
}

// The half-angle plays no part, so the result is not the foot of a perpendicular on the slanted
// side.
long CvNlibCone::ProjectToCone(const point& p, double& u, double& v) const {
    return ProjectToAngleAndHeight(m_system, m_radius, m_minorRadius, m_heightScale, p, u, v);
}

// The height scale is handed over with the radii, while the range of v and the half-angle stay as
// they are.
long CvNlibCone::Transform(const rmatrix* m) {
    return TransformAxialSystem(m_system, m, m_radius, m_minorRadius, m_heightScale);
}

long CvNlibCone::GetTypeString(CvStdString& text) const {
    text = "cone";
    return text.IsOkay();
}

long CvNlibCone::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibCone* made = new CvNlibCone;
    // The status needs no check, as this overload returns nothing but 1000.
    if (made)
        made->SetCone(m_system, m_radius, m_minorRadius, m_semiAngle, m_vmin, m_vmax,
                      m_heightScale);
    return FinishCopy<CvNlibSurface>(made, copy);
}

long CvNlibCone::GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const {
    umin = 0.0;
    umax = 360.0;
    vmin = m_vmin;
    vmax = m_vmax;
    return 1000;
}

// Beyond the apex the radius turns negative, which puts the point on the opposite side of the
// axis: with radius 1, 45 degrees and v = -3, u = 0 gives a local x of -2.
long CvNlibCone::Evaluate(double u, double v, point& p) const {
    const double a = u * kRadiansPerDegree;
    const double t = Spread(v);
    m_system.LocalToGlobal(std::cos(a) * (t + m_radius), std::sin(a) * (t + m_minorRadius),
                           v * m_heightScale, p);
    return 1000;
}

// Derivatives of Evaluate with respect to its own parameters: each one taken in u carries the
// factor for degrees, and each one taken in v the height scale, so the mixed one has both.
long CvNlibCone::EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const {
    const double a = u * kRadiansPerDegree;
    const double t = Spread(v);
    const double slope = std::tan(m_semiAngle);
    const double hs = m_heightScale;
    const double k = kRadiansPerDegree;
    m_system.LocalVectorToGlobal(-(t + m_radius) * std::sin(a) * k,
                                 (t + m_minorRadius) * std::cos(a) * k, 0.0, du);
    m_system.LocalVectorToGlobal(slope * std::cos(a) * hs, slope * std::sin(a) * hs, hs, dv);
    m_system.LocalVectorToGlobal(-slope * std::sin(a) * hs * k, slope * std::cos(a) * hs * k, 0.0,
                                 duv);
    return 1000;
}

// The u bounds are ignored because the range in u is fixed at 0 to 360.
long CvNlibCone::BoundInfinite(double, double, double vmin, double vmax) {
    StoreHeightBounds(vmin, vmax, m_vmin, m_vmax);
    return 1000;
}

long CvNlibCone::BoundInfinite(const minmaxbox* box) {
    double vmin = 0.0;
    double vmax = 0.0;
    const long status = HeightsOfBox(m_system, box, m_heightScale, vmin, vmax);
    if (status != 1000)
        return status;
    return BoundInfinite(0.0, 360.0, vmin, vmax);
}

long CvNlibCone::MakeConeCircle(stacks* ws, double u0, double u1, double v, curve*& out) const {
    const double t = Spread(v);
    return MakeEllipseArc(u0, u1, v * m_heightScale, t + m_radius, t + m_minorRadius, m_system, ws,
                          out);
}

long CvNlibCone::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    if (IsInfinite())
        return 2326;
    return MakeNurbs(ws, tolerance, 0.0, 360.0, m_vmin, m_vmax, out);
}

long CvNlibCone::MakeNurbs(stacks* ws, double, double uLow, double uHigh, double vLow, double vHigh,
                           surface*& out) const {
    // Across the apex the form keeps the longer nappe; on a tie, judged within rounding (the
    // apex itself carries the rounding of the tangent), the lower one.
    const double apex = -(m_radius / std::tan(m_semiAngle)) / m_heightScale;
    // The radius changes sign at the apex, so only one side of it is kept. With radius 2, 45
    // degrees and scale 1 the apex is at -2: heights -5 to 4 become -2 to 4, while -6 to 2 is a
    // tie and becomes -6 to -2. The result may thus cover less than was asked for. A range that
    // merely touches the apex is unchanged.
    if (vLow < apex && apex < vHigh) {
        const double above = std::fabs(vHigh - apex);
        const double below = std::fabs(vLow - apex);
        if (above - below > 1e-12 * std::max(above, below))
            vLow = apex;
        else
            vHigh = apex;
    }
    // The circles serve only to build the ruled surface and go with this stack on return, whereas
    // the result must outlive the call and so needs ws.
    CvNlibStack scratch;
    curve* c0 = nullptr;
    curve* c1 = nullptr;
    long status = MakeConeCircle(scratch(), uLow, uHigh, vLow, c0);
    if (status == 1000)
        status = MakeConeCircle(scratch(), uLow, uHigh, vHigh, c1);
    if (status != 1000)
        return status;
    const double radius = m_radius;
    const double minorRadius = m_minorRadius;
    const double semiAngle = m_semiAngle;
    const auto onCone = [radius, minorRadius, semiAngle](double u, double v, const surface* local) {
        return CheckPointOnCone(radius, minorRadius, semiAngle, u, v, local);
    };
    // The caller's tolerance is not used. This one grows with the distance from the world origin,
    // as rounding in the coordinates does: an origin 1000 away and a radius of 9 give 1.01e-5. The
    // added 1 keeps it above zero for a tiny cone at the origin.
    const double tolerance =
        (Distance(m_system.GetOrigin(), CvMakePoint(0, 0, 0)) + m_radius + 1.0) * 1e-8;
    return MakeCheckedRuledSurface(ws, scratch(), c0, c1, m_system, onCone, this, uLow, uHigh, vLow,
                                   vHigh, tolerance, out);
}
