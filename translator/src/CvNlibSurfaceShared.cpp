/*
 * Holds helpers shared by the surface classes: copying and naming a wrapped base, building and
 * testing axis frames, handling angles and heights in a local system, making elliptic arcs, and
 * checking finished NURBS surfaces. The checks work in two ways. One moves a copy of the surface
 * into its local frame and tests sample points against the equation of a cylinder, cone or torus;
 * the other compares the four corners with the object's own evaluation. MakeCheckedRuledSurface
 * builds a surface and then runs both. Angles for arcs are in degrees.
 */
#include "CvNlibSurfaceShared.h"

#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/conics.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/points.h"
#include "nlib/surfaces.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kAxisSize = 1e-8;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Takes the line from its caller, so a report points at the check that failed and not at this
// helper.
long Check(bool condition, unsigned line) {
    return cv_assert2(condition, kSurfaceSourceFile, line, 2329);
}

// The point of a NURBS form at (u, v), looking inwards from the upper ends of its range.
long LocalPoint(const surface* nurbs, double u, double v, point& p) {
    double u0 = 0.0;
    double u1 = 0.0;
    double v0 = 0.0;
    double v1 = 0.0;
    U_surpar(nurbs, &u0, &u1, &v0, &v1);
    return N_surevn(nurbs, u, v, u < u1 ? 1 : 2, v < v1 ? 1 : 2, &p) == 0 ? 1000 : 1001;
}

// |x^2 + y^2 - g^2| against 1e-7 of their sum, at least 1e-8.
long CheckOnQuadric(double x, double y, double g, unsigned line) {
    const double residual = x * x + y * y - g * g;
    // The allowance grows with the size of the figures: x = 3, y = 4 and g = 5 leave a residual of
    // 0 against 5e-6. The fixed floor keeps the test passable near a cone's apex, where all three
    // terms approach zero.
    const double allowed = std::max(1e-7 * (x * x + y * y + g * g), 1e-8);
    return Check(std::fabs(residual) < allowed, line);
}

} // namespace

long PrefixTypeString(const char* prefix, const CvNlibSurface* base, CvStdString& text) {
    if (!base)
        return 1001;
    CvStdString baseText;
    // A base that is itself a wrapper adds its own prefix, so nested wrappers read from the
    // outermost inwards.
    const long status = base->GetTypeString(baseText);
    if (status != 1000)
        return status;
    text = prefix;
    text += baseText;
    return text.IsOkay();
}

long SetBaseCopy(const CvNlibSurface* base, CvNlibSurface*& held) {
    return base ? ReplaceByCopy(base, held) : 1001;
}

// Meant for vectors already known to be parallel: the first axis on which both have a component
// above 1e-8 decides by its sign. (0, 0, 1) and (0, 0, -2) give a product of -2 and so false.
// Without such an axis the result is also false.
bool SameDirection(const point& a, const point& b) {
    const double as[3] = {a.x, a.y, a.z};
    const double bs[3] = {b.x, b.y, b.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(as[i]) > kAxisSize && std::fabs(bs[i]) > kAxisSize)
            return as[i] * bs[i] > 0.0;
    }
    return false;
}

bool IsRightHandedFrame(const point& normal, const point& y, const point& x) {
    double xy = 0.0;
    double xn = 0.0;
    double yn = 0.0;
    G_vecdot(&x, &y, &xy);
    G_vecdot(&x, &normal, &xn);
    G_vecdot(&y, &normal, &yn);
    // The vectors must be perpendicular in pairs before the cross product can tell the handedness.
    // A zero vector gets through this test but fails the next one, as its cross product has no
    // usable component.
    if (std::fabs(xy) > kAxisSize || std::fabs(xn) > kAxisSize || std::fabs(yn) > kAxisSize)
        return false;
    point z{};
    G_veccro(&x, &y, &z);
    return SameDirection(normal, z);
}

long MakeAxesFromNormal(point& y, const point& normal, point& x) {
    CvCoordinateSystem frame;
    // Only the directions are wanted, so the origin is arbitrary. Note the argument order: y comes
    // out first and x last.
    const long status = frame.SetSystemNormal(CvMakePoint(0, 0, 0), normal);
    if (status != 1000)
        return status;
    x = frame.GetXAxis();
    y = frame.GetYAxis();
    return Check(IsRightHandedFrame(normal, y, x), __LINE__);
}

long ProjectToAngleAndHeight(const CvCoordinateSystem& system, double radius, double minorRadius,
                             double heightScale, const point& p, double& u, double& v) {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    const long status = system.GlobalToLocal(p, x, y, z);
    if (status != 1000)
        return status;
    // Dividing by the radii first gives the ellipse's parameter angle instead of the plain polar
    // one. With radii 2 and 1, the local point (2, 1) gives atan2(1, 1), which is 45 degrees,
    // where the undivided values would give about 26.6. The result lies between -180 and 180.
    u = std::atan2(y / minorRadius, x / radius) * kDegreesPerRadian;
    v = z / heightScale;
    return 1000;
}

long TransformAxialSystem(CvCoordinateSystem& system, const rmatrix* m, double& radius,
                          double& minorRadius, double& heightScale) {
    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
    const long status = system.Transform(m, sx, sy, sz);
    // The frame reports how much each axis was stretched, and the sizes absorb those factors. They
    // stay unchanged if the transform fails.
    if (status == 1000) {
        radius *= sx;
        minorRadius *= sy;
        heightScale *= sz;
    }
    return status;
}

void StoreHeightBounds(double vmin, double vmax, double& storedMin, double& storedMax) {
    // Turns rounding noise within 1e-12 of zero into an exact 0.
    storedMin = std::fabs(vmin) < 1e-12 ? 0.0 : vmin;
    storedMax = std::fabs(vmax) < 1e-12 ? 0.0 : vmax;
}

long MakeEllipseArc(double u0, double u1, double z, double rx, double ry,
                    const CvCoordinateSystem& system, stacks* ws, curve*& out) {
    point centre{};
    system.LocalToGlobal(0.0, 0.0, z, centre);
    const long status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    const point& X = system.GetXAxis();
    const point& Y = system.GetYAxis();
    const bool differ = std::fabs(rx - ry) >= 1e-10;
    short result = 0;
    // A negative radius is made positive by moving half a turn on, which gives the same points: rx
    // = -2 at angle 0 is x = -2, as is radius 2 at 180 degrees. On an ellipse ry must change sign
    // too, because the sine also flips; a circle does not use ry.
    if (rx < -1e-10) {
        u0 += 180.0;
        u1 += 180.0;
        rx = -rx;
        ry = differ ? -ry : ry;
    }
    // A radius of zero, as at a cone's apex, cannot be built as a circle. A unit circle over the
    // same angles is made instead and its control points are pulled onto the centre with their
    // weights kept, so the degenerate arc has the same knots and number of points as a real one.
    if (std::fabs(rx) <= 1e-10) {
        result = N_concir(&centre, &X, &Y, 1.0, u0, u1, 2, out, ws);
        long n = 0;
        long m = 0;
        short p = 0;
        hpoint* points = nullptr;
        double* knots = nullptr;
        if (result == 0 && U_curbre(out, &n, &points, &p, &m, &knots) == 0) {
            for (long i = 0; i <= n; ++i)
                A_weight(&centre, points[i].w, &points[i]);
        }
    } else if (!differ) {
        result = N_concir(&centre, &X, &Y, rx, u0, u1, 2, out, ws);
    } else {
        result = N_conell(&centre, &X, &Y, rx, ry, u0, u1, 2, out, ws);
    }
    if (result != 0)
        return 1001;
    // Copies the first control point over the last, so that a full ellipse closes exactly and not
    // just to within rounding.
    if (differ && std::fabs(u1 - u0 - 360.0) < 1e-8)
        out->points[out->maxPoint] = out->points[0];
    return 1000;
}

long TransformIntoLocalFrame(const point& x, const point& z, const point& y, const point& origin,
                             surface* s) {
    CvNlibStack scratch;
    rmatrix* m = nullptr;
    const long status = MakeRawTransform(scratch(), m);
    if (status != 1000)
        return status;
    const point o{0, 0, 0};
    const point ex{1, 0, 0};
    const point ey{0, 1, 0};
    const point ez{0, 0, 1};
    // Builds the matrix that takes the given frame onto the global origin and axes. The surface is
    // then moved in place, so callers that need the original must pass a copy.
    if (G_traort(&origin, &x, &y, &z, &o, &ex, &ey, &ez, m, scratch()) != 0)
        return 1001;
    N_surtra(s, m);
    return 1000;
}

long CheckNurbsCorners(double uLow, double uHigh, double vLow, double vHigh, double tolerance,
                       const CvNlibSurface* object, const surface* nurbs) {
    double a0 = 0.0;
    double a1 = 0.0;
    double b0 = 0.0;
    double b1 = 0.0;
    // The NURBS range may differ from the object's limits, so corners are matched by position:
    // lowest with lowest and highest with highest. The side values make each evaluation look
    // inwards from its edge.
    U_surpar(nurbs, &a0, &a1, &b0, &b1);
    const struct {
        double a, b;
        short sa, sb;
        double u, v;
    } corners[] = {{a0, b0, 1, 1, uLow, vLow},
                   {a0, b1, 1, 2, uLow, vHigh},
                   {a1, b0, 2, 1, uHigh, vLow},
                   {a1, b1, 2, 2, uHigh, vHigh}};
    for (const auto& corner : corners) {
        point fromNurbs{};
        if (N_surevn(nurbs, corner.a, corner.b, corner.sa, corner.sb, &fromNurbs) != 0)
            return 1001;
        point own{};
        long status = object->Evaluate(corner.u, corner.v, own);
        if (status != 1000)
            return status;
        // The comparison is strict, so a tolerance of 0 fails even for identical points.
        status = Check(Distance(fromNurbs, own) < tolerance, __LINE__);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CheckPointOnEllipticCylinder(double radius, double minorRadius, double u, double v,
                                  const surface* nurbs) {
    point p{};
    const long status = LocalPoint(nurbs, u, v, p);
    if (status != 1000)
        return status;
    // Scaling y by radius / minorRadius turns the ellipse into a circle. With radii 2 and 1, the
    // point (0, 1) becomes (0, 2), which lies on the circle of radius 2.
    return CheckOnQuadric(p.x, p.y / minorRadius * radius, radius, __LINE__);
}

long CheckPointOnCone(double radius, double minorRadius, double semiAngle, double u, double v,
                      const surface* nurbs) {
    point p{};
    const long status = LocalPoint(nurbs, u, v, p);
    if (status != 1000)
        return status;
    // At a minor radius of about zero the ratio would be a division by zero, so y is left
    // unscaled. The expected radius changes linearly with height: radius 1 and a semi-angle of 45
    // degrees give 3 at z = 2.
    const double y = std::fabs(minorRadius) > 1e-12 ? p.y * radius / minorRadius : p.y;
    return CheckOnQuadric(p.x, y, radius + std::tan(semiAngle) * p.z, __LINE__);
}

long CheckLocalSamples(const surface* nurbs, const CvCoordinateSystem& system, stacks* scratch,
                       const LocalPointCheck& pointCheck) {
    surface* local = nullptr;
    long status = MakeRawSurface(scratch, local);
    if (status != 1000)
        return status;
    // The frame change works in place, so it is applied to a scratch copy and the caller's surface
    // stays where it is.
    if (U_surcop(nurbs, local, scratch) != 0)
        return 1001;
    status = TransformIntoLocalFrame(system.GetXAxis(), system.GetZAxis(), system.GetYAxis(),
                                     system.GetOrigin(), local);
    if (status != 1000)
        return status;
    double a0 = 0.0;
    double a1 = 0.0;
    double b0 = 0.0;
    double b1 = 0.0;
    U_surpar(local, &a0, &a1, &b0, &b1);
    // The four corners plus a quarter point and the middle point, so that errors inside the patch
    // are noticed as well as those at its edges.
    const double samples[6][2] = {{a0, b0},
                                  {a0, b1},
                                  {a1, b0},
                                  {a1, b1},
                                  {(3 * a0 + a1) / 4, (3 * b0 + b1) / 4},
                                  {(a0 + a1) / 2, (b0 + b1) / 2}};
    for (const auto& sample : samples) {
        status = pointCheck(sample[0], sample[1], local);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CheckPointOnTorus(double major, double minor, bool outer, double u, double v,
                       const surface* nurbs) {
    point p{};
    long status = LocalPoint(nurbs, u, v, p);
    if (status != 1000)
        return status;
    // The angle around the axis points towards the point when outer is set, and away from it
    // otherwise, in which case e, the signed distance from the axis, is negative.
    const double a = outer ? std::atan2(p.y, p.x) : std::atan2(-p.y, -p.x);
    // Divides by the cosine or the sine, whichever is safely away from zero: if the cosine is at
    // most 0.5 in size, the sine is at least about 0.87.
    const double e = std::fabs(std::cos(a)) > 0.5 ? p.x / std::cos(a) : p.y / std::sin(a);
    const double b = std::atan2(p.z, e - major);
    const double t = (std::fabs(major) + std::fabs(minor)) * 1e-8;
    // Rebuilds the point from its two angles and compares all three coordinates. With major 5,
    // minor 2 and the point (7, 0, 0), a = 0, e = 7 and b = 0, so rho is 7 and the point matches.
    const double rho = major + minor * std::cos(b);
    status = Check(std::fabs(std::cos(a) * rho - p.x) < t, __LINE__);
    if (status == 1000)
        status = Check(std::fabs(std::sin(a) * rho - p.y) < t, __LINE__);
    if (status == 1000)
        status = Check(std::fabs(minor * std::sin(b) - p.z) < t, __LINE__);
    return status;
}

long MakeCheckedRuledSurface(stacks* ws, stacks* scratch, const curve* c0, const curve* c1,
                             const CvCoordinateSystem& system, const LocalPointCheck& pointCheck,
                             const CvNlibSurface* object, double uLow, double uHigh, double vLow,
                             double vHigh, double tolerance, surface*& out) {
    long status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    if (N_cmsrls(c0, c1, 2, out, scratch, ws) != 0)
        return 1001;
    // The local check tests the shape and the corner check tests that the surface covers the
    // intended limits, so passing one does not replace the other.
    status = CheckLocalSamples(out, system, scratch, pointCheck);
    if (status != 1000)
        return status;
    return CheckNurbsCorners(uLow, uHigh, vLow, vHigh, tolerance, object, out);
}

void BoxCorners(const minmaxbox* box, point corners[8]) {
    double x[2];
    double y[2];
    double z[2];
    G_boxbre(box, &x[0], &x[1], &y[0], &y[1], &z[0], &z[1]);
    // The bits of i choose the low or high side for x, y and z in turn; i = 5 picks high x, low y
    // and high z.
    for (int i = 0; i < 8; ++i)
        corners[i] = CvMakePoint(x[i & 1], y[(i >> 1) & 1], z[(i >> 2) & 1]);
}

long HeightsOfBox(const CvCoordinateSystem& system, const minmaxbox* box, double heightScale,
                  double& vmin, double& vmax) {
    point corners[8];
    BoxCorners(box, corners);
    // Start beyond any expected height, so the first corner replaces both. These values remain if
    // the conversion below fails.
    vmin = 1e50;
    vmax = -1e50;
    point local[8];
    const long status = system.GlobalToLocal(corners, local);
    if (status != 1000)
        return status;
    // Height changes linearly through the box, so its extremes lie at corners. Dividing before
    // comparing keeps vmin below vmax even for a negative scale: heights 1 and 4 with scale -2
    // become -0.5 and -2, giving -2 to -0.5.
    for (const point& corner : local) {
        vmin = std::min(vmin, corner.z / heightScale);
        vmax = std::max(vmax, corner.z / heightScale);
    }
    return 1000;
}
