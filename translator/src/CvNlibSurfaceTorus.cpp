/*
 * Represents a torus by a coordinate system, two positive radii and a sheet flag, and converts
 * between points, the angles u and v, and NURBS surfaces. The setters all end in the first
 * SetTorus, which fills the members the other methods read. u turns about the z axis; v runs round
 * the tube from its outermost circle. Where the tube radius exceeds the major one, the tube
 * crosses the axis and the flag picks one of two sheets, on which the signed distance from the
 * axis has opposite signs.
 */
#include "CvNlibSurfaceSphereTorus.h"

#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"
#include "CvPointFunctions.h"

#include "nlib/conics.h"
#include "nlib/geometry.h"
#include "nlib/surfaces.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

// Both radii are checked before a member is written, so a refusal leaves the previous torus
// intact. Which radius is larger is left to the overloads that care.
long CvNlibTorus::SetTorus(const CvCoordinateSystem& system, double major, double minor,
                           bool selectOuter) {
    if (major <= 0.0 || minor <= 0.0)
        return 1001;
    m_system = system;
    m_majorRadius = major;
    m_minorRadius = minor;
    m_selectOuter = selectOuter;
    return 1000;
}

long CvNlibTorus::SetTorus(const point& origin, const point& x, const point& y, const point& z,
                           double major, double minor, bool selectOuter) {
    CvCoordinateSystem system;
    const long status = system.SetSystem(origin, x, y, z);
    if (status != 1000)
        return status;
    return SetTorus(system, major, minor, selectOuter);
}

long CvNlibTorus::SetTorus(const CvCoordinateSystem& system, double major, double minor) {
    return SetTorus(system, major, minor, false);
}

long CvNlibTorus::SetTorus(const point& origin, const point& x, const point& y, const point& z,
                           double major, double minor) {
    const long status = SetTorus(origin, x, y, z, major, minor, false);
    if (status != 1000)
        return status;
    // Equal radii pass here, whereas SetDegenerateTorus needs major below minor. The members
    // already hold the new values when this test refuses.
    return major < minor ? 1001 : 1000;
}

long CvNlibTorus::SetTorus(const point& origin, const point& axis, double major, double minor) {
    point x{};
    point y{};
    const long status = MakeAxesFromNormal(y, axis, x);
    if (status != 1000)
        return status;
    return SetTorus(origin, x, y, axis, major, minor);
}

long CvNlibTorus::SetDegenerateTorus(const point& origin, const point& x, const point& y,
                                     const point& z, double major, double minor, bool selectOuter) {
    const long status = SetTorus(origin, x, y, z, major, minor, selectOuter);
    if (status != 1000)
        return status;
    return major < minor ? 1000 : 1001;
}

long CvNlibTorus::SetDegenerateTorus(const point& origin, const point& axis, double major,
                                     double minor, bool selectOuter) {
    point x{};
    point y{};
    const long status = MakeAxesFromNormal(y, axis, x);
    if (status != 1000)
        return status;
    return SetDegenerateTorus(origin, x, y, axis, major, minor, selectOuter);
}

long CvNlibTorus::ProjectToTorus(const point& p, double& u, double& v) const {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    const long status = m_system.GlobalToLocal(p, x, y, z);
    if (status != 1000)
        return status;
    const bool outer = KeepsOuterSheet();
    // On the inner sheet the signed distance from the axis is negative, which puts a point half a
    // turn away from its u; negating both arguments allows for that. With radii 1 and 2, local (1,
    // 0, 0) gets u half a turn round and v = pi, as 1 + 2 cos(pi) = -1.
    u = outer ? std::atan2(y, x) : std::atan2(-y, -x);
    // Dividing by cos u or sin u recovers the signed distance. When the cosine is at most 0.5 in
    // size, the sine is at least 0.86, so the divisor stays well away from zero.
    v = std::fabs(std::cos(u)) > 0.5 ? std::atan2(z, x / std::cos(u) - m_majorRadius)
                                     : std::atan2(z, y / std::sin(u) - m_majorRadius);
    return 1000;
}

// Turns the local axes about z so that the middle of [u0, u1] becomes u = 0: a range of 0 to pi
// becomes -pi/2 to pi/2.
long CvNlibTorus::Realign(double u0, double u1) {
    point middle{};
    const long status = Evaluate((u0 + u1) / 2.0, 0.0, middle);
    if (status != 1000)
        return status;
    // Copies rather than references, because SetSystem below rewrites the system they are read
    // from.
    const point origin = m_system.GetOrigin();
    const point Z = m_system.GetZAxis();
    const point a = CvMakeVector(middle.x - origin.x, middle.y - origin.y, middle.z - origin.z);
    point b{};
    G_veccro(&Z, &a, &b);
    return m_system.SetSystem(origin, a, b, Z);
}

long CvNlibTorus::Transform(const rmatrix* m) {
    double s = 1.0;
    const long status = m_system.Transform(m, s);
    if (status == 1000) {
        m_majorRadius *= s;
        m_minorRadius *= s;
    }
    return status;
}

long CvNlibTorus::GetTypeString(CvStdString& text) const {
    text = "torus";
    return text.IsOkay();
}

long CvNlibTorus::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibTorus* made = new CvNlibTorus;
    // The overload with the flag is needed here; the shorter one would reset the copy to the inner
    // sheet.
    const long status =
        made ? made->SetTorus(m_system, m_majorRadius, m_minorRadius, m_selectOuter) : 1000;
    return FinishSurfaceCopy(made, status, copy);
}

long CvNlibTorus::GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const {
    umin = 0.0;
    umax = 2.0 * kPi;
    if (!IsDegenerate()) {
        vmin = 0.0;
        vmax = 2.0 * kPi;
        return 1000;
    }
    // The tube meets the axis where major + minor * cos(v) = 0. Radii 1 and 2 give c = 120
    // degrees: the outer sheet spans -120 to 120, the inner one 120 to 240.
    const double c = std::acos(-m_majorRadius / m_minorRadius);
    vmin = m_selectOuter ? -c : c;
    vmax = m_selectOuter ? c : 2.0 * kPi - c;
    return 1000;
}

long CvNlibTorus::Evaluate(double u, double v, point& p) const {
    const double rho = m_majorRadius + m_minorRadius * std::cos(v);
    m_system.LocalToGlobal(rho * std::cos(u), rho * std::sin(u), m_minorRadius * std::sin(v), p);
    return 1000;
}

long CvNlibTorus::MakeNurbs(stacks* ws, double, surface*& out) const {
    double a0 = 0.0;
    double a1 = 360.0;
    if (IsDegenerate()) {
        const double m = std::acos(-m_majorRadius / m_minorRadius) * 180.0 / kPi;
        // The same limits as GetParameterRange in degrees, with the outer sheet moved up a full
        // turn: 240 to 480 for radii 1 and 2.
        a0 = m_selectOuter ? 360.0 - m : m;
        a1 = m_selectOuter ? 360.0 + m : 360.0 - m;
    } else if (std::fabs(m_minorRadius - m_majorRadius) < 1e-10) {
        // With equal radii the tube touches the axis at 180 degrees, so the arc starts and ends
        // there instead of passing through that point midway.
        a0 = 180.0;
        a1 = 540.0;
    }
    return MakeNurbsOfArc(a0, a1, ws, out);
}

long CvNlibTorus::MakeNurbsFrom(double v0, stacks* ws, surface*& out) const {
    // A free choice of seam needs a tube clear of the axis; otherwise MakeNurbs dictates where the
    // arc starts.
    if (!(m_majorRadius > m_minorRadius + 1e-10))
        return 1001;
    const double a0 = v0 * 180.0 / kPi;
    return MakeNurbsOfArc(a0, a0 + 360.0, ws, out);
}

long CvNlibTorus::MakeNurbsOfArc(double a0, double a1, stacks* ws, surface*& out) const {
    point tubeCentre{};
    m_system.LocalToGlobal(m_majorRadius, 0.0, 0.0, tubeCentre);
    // The profile circle is only needed until the revolution is done, so it lives on this local
    // stack, while the resulting surface is allocated from the caller's ws.
    CvNlibStack scratch;
    curve* circle = nullptr;
    long status = MakeRawCurve(scratch(), circle);
    if (status != 1000)
        return status;
    const point& origin = m_system.GetOrigin();
    const point& X = m_system.GetXAxis();
    const point& Z = m_system.GetZAxis();
    if (N_concir(&tubeCentre, &X, &Z, m_minorRadius, a0, a1, 2, circle, scratch()) != 0)
        return 1001;
    status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    if (N_cmsrev(circle, &origin, &Z, 360.0, 2, out, ws) != 0)
        return 1001;
    const double major = m_majorRadius;
    const double minor = m_minorRadius;
    const bool outer = KeepsOuterSheet();
    return CheckLocalSamples(out, m_system, scratch(),
                             [major, minor, outer](double u, double v, const surface* local) {
                                 return CheckPointOnTorus(major, minor, outer, u, v, local);
                             });
}
