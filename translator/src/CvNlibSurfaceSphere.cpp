/*
 * Represents a sphere by a coordinate system and a radius, with u as longitude and v as latitude,
 * both in radians. Evaluate maps (u, v) to a point through the system; DropPoint goes the other
 * way through ProjectToSphere, which checks its answer against Evaluate. The NURBS form is a half
 * circle revolved about the local Z axis, with its normal then checked to point outwards. A status
 * of 1000 means success, and a method stops at the first other status it tests.
 */
#include "CvNlibSurfaceSphereTorus.h"

#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"
#include "CvPointFunctions.h"

#include "nlib/conics.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/surfaces.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Callers pass their own __LINE__, so a failed check is reported where it was made and not at this
// helper.
long Check(bool condition, unsigned line) {
    return cv_assert2(condition, kSurfaceSourceFile, line, 2329);
}

point Difference(const point& a, const point& b) {
    return CvMakeVector(a.x - b.x, a.y - b.y, a.z - b.z);
}

} // namespace

long CvNlibSphere::SetSphere(const CvCoordinateSystem& system, double r) {
    m_system = system;
    m_radius = r;
    return 1000;
}

// The radius changes only once the new system has been accepted, so a refused frame leaves the old
// radius in place.
long CvNlibSphere::SetSphere(const point& origin, const point& x, const point& y, const point& z,
                             double r) {
    const long status = m_system.SetSystem(origin, x, y, z);
    if (status == 1000)
        m_radius = r;
    return status;
}

long CvNlibSphere::SetSphere(const point& centre, double r) {
    return SetSphere(centre, CvMakeVector(1, 0, 0), CvMakeVector(0, 1, 0), CvMakeVector(0, 0, 1),
                     r);
}

// Reads both angles from the local coordinates of p. They are written before the closing check, so
// u and v may have changed even when the status is not 1000.
long CvNlibSphere::ProjectToSphere(const point& p, double& u, double& v) const {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    long status = m_system.GlobalToLocal(p, x, y, z);
    if (status != 1000)
        return status;
    u = std::atan2(y, x);
    // Both branches recover the distance from the Z axis, dividing by whichever of sine and cosine
    // is not near zero. At u = 90 degrees x / cos(u) is useless, while sin(u) is at least about
    // 0.995 wherever the first branch is taken.
    v = std::fabs(std::cos(u)) < 0.1 ? std::atan2(z, y / std::sin(u))
                                     : std::atan2(z, x / std::cos(u));
    if (u < 0.0)
        u += 2.0 * kPi;
    const point& centre = m_system.GetOrigin();
    point towards = Difference(p, centre);
    // A point at the centre has no direction to the surface, so it is refused here.
    if (G_vecnip(&towards) != 0)
        return 1001;
    point onSurface{};
    status = Evaluate(u, v, onSurface);
    if (status != 1000)
        return status;
    const point expected =
        CvMakePoint(centre.x + m_radius * towards.x, centre.y + m_radius * towards.y,
                    centre.z + m_radius * towards.z);
    // Rounding errors grow with the size of the coordinates, so the tolerance does too: a centre
    // 900 from the global origin and a radius of 100 allow 1e-5.
    const double tolerance = (Distance(centre, CvMakePoint(0, 0, 0)) + m_radius) * 1e-8;
    return Check(Distance(expected, onSurface) < tolerance, __LINE__);
}

// Turns the frame about the centre so that the middle of the given rectangle lies on the new X
// axis, at u = 0 and v = 0. The sphere keeps its shape, but (u, v) values found earlier no longer
// name the same points.
long CvNlibSphere::Realign(double uLow, double uHigh, double vLow, double vHigh) {
    const double um = (uLow + uHigh) / 2.0;
    const double vm = (vLow + vHigh) / 2.0;
    point middle{};
    point quarter{};
    long status = Evaluate(um, vm, middle);
    if (status == 1000)
        status = Evaluate(um + kPi / 2.0, vm, quarter);
    if (status != 1000)
        return status;
    // Held as a copy, because SetSystem rewrites the system this origin comes from.
    const point centre = m_system.GetOrigin();
    const point a = Difference(middle, centre);
    const point b = Difference(quarter, centre);
    point c{};
    point d{};
    // c is perpendicular to a and b, and d to c and a, so a, d, c form a right-handed set of axes
    // even though a and b need not be perpendicular.
    G_veccro(&a, &b, &c);
    G_veccro(&c, &a, &d);
    return m_system.SetSystem(centre, a, d, c);
}

long CvNlibSphere::Transform(const rmatrix* m) {
    double s = 1.0;
    const long status = m_system.Transform(m, s);
    if (status == 1000)
        m_radius *= s;
    return status;
}

long CvNlibSphere::GetTypeString(CvStdString& text) const {
    text = "sphere";
    return text.IsOkay();
}

long CvNlibSphere::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibSphere* made = new CvNlibSphere;
    if (made)
        made->SetSphere(m_system, m_radius);
    return FinishCopy<CvNlibSurface>(made, copy);
}

long CvNlibSphere::GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const {
    umin = 0.0;
    umax = 2.0 * kPi;
    vmin = -kPi / 2.0;
    vmax = kPi / 2.0;
    return 1000;
}

long CvNlibSphere::Evaluate(double u, double v, point& p) const {
    const double r = m_radius;
    m_system.LocalToGlobal(r * std::cos(v) * std::cos(u), r * std::cos(v) * std::sin(u),
                           r * std::sin(v), p);
    return 1000;
}

long CvNlibSphere::EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const {
    const double r = m_radius;
    const double cu = std::cos(u);
    const double su = std::sin(u);
    const double cv = std::cos(v);
    const double sv = std::sin(v);
    // These are directions, so they go through the vector form, which leaves out the origin. Local
    // height depends on v alone, hence the zero in du and duv.
    m_system.LocalVectorToGlobal(-r * cv * su, r * cv * cu, 0.0, du);
    m_system.LocalVectorToGlobal(-r * sv * cu, -r * sv * su, r * cv, dv);
    m_system.LocalVectorToGlobal(r * sv * su, -r * sv * cu, 0.0, duv);
    return 1000;
}

long CvNlibSphere::DropPoint(const point& p, double& u, double& v) const {
    return ProjectToSphere(p, u, v);
}

// The tolerance goes unused because rational quadratic arcs represent circles exactly.
long CvNlibSphere::MakeNurbs(stacks* ws, double, surface*& out) const {
    CvNlibStack scratch;
    curve* meridian = nullptr;
    long status = MakeRawCurve(scratch(), meridian);
    if (status != 1000)
        return status;
    const point& centre = m_system.GetOrigin();
    const point& X = m_system.GetXAxis();
    const point& Z = m_system.GetZAxis();
    // With Z as the first axis and X as the second, the arc runs from the +Z pole through +X to
    // the -Z pole.
    if (N_concir(&centre, &Z, &X, m_radius, 0.0, 180.0, 2, meridian, scratch()) != 0)
        return 1001;
    status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    if (N_cmsrev(meridian, &centre, &Z, 360.0, 2, out, ws) != 0)
        return 1001;
    status = CvReverseSurfaceNormal(out);
    if (status != 1000)
        return status;
    point p{};
    point normal{};
    if (N_surnor(out, 0.5, 0.5, 1, 1, &p, &normal) != 0)
        return 1001;
    const double along[3][2] = {
        {p.x - centre.x, normal.x}, {p.y - centre.y, normal.y}, {p.z - centre.z, normal.z}};
    // On a sphere the outward normal runs along the radius, so their components must agree in
    // sign. Components of the normal up to 1e-4 are passed over, since rounding could decide their
    // sign.
    for (const auto& component : along) {
        if (std::fabs(component[1]) > 1e-4) {
            status = Check(component[0] * component[1] > 0.0, __LINE__);
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

long CvNlibSphere::FindDistanceToSurface(point p, double& distance) const {
    // Points inside count as positive too: for radius 5, a point 3 from the centre is at distance
    // 2.
    distance = std::fabs(Distance(p, m_system.GetOrigin()) - std::fabs(m_radius));
    return 1000;
}
