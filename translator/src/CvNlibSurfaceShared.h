#pragma once

// What the analytic surfaces share: frames made from a normal, circular and elliptic arcs in a
// local system, moving a NURBS form into local coordinates, and the self-checks of their NURBS
// conversions (each a continuing assertion that answers 2329).

#include "CvCoordinateSystem.h"
#include "CvNlibSurface.h"

#include "nlib/access.h"
#include "nlib/records.h"

#include <functional>

// The name under which the surface sources report to the error hook.
inline constexpr const char* kSurfaceSourceFile = ".\\src\\CvNlibSurface";
// The u parameter of cylinders and cones is in degrees.
inline constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The whole data of an NLib surface, read in one call.
struct SurfaceData {
    long n = 0;
    long m = 0;
    long r = 0;
    long s = 0;
    short p = 0;
    short q = 0;
    hpoint** net = nullptr;
    double* U = nullptr;
    double* V = nullptr;

    bool Read(surface* from) { return U_surbre(from, &n, &m, &net, &p, &q, &r, &s, &U, &V) == 0; }
};

// Replaces held by a copy of from (its own MakeCopy) when from is not null; a failed copy keeps
// held and returns its status.
template <class T> long ReplaceByCopy(const T* from, T*& held) {
    if (!from)
        return 1000;
    T* copy = nullptr;
    const long status = from->MakeCopy(copy);
    if (status != 1000)
        return status;
    delete held;
    held = copy;
    return 1000;
}

// The type string of base with prefix in front; 1002 when the text runs out of memory.
long PrefixTypeString(const char* prefix, const CvNlibSurface* base, CvStdString& text);

// Keeps a copy of base in held (1001 for no base); a failed copy keeps held.
long SetBaseCopy(const CvNlibSurface* base, CvNlibSurface*& held);

// At the first coordinate where both vectors exceed 1e-8 in size, whether they agree in sign.
bool SameDirection(const point& a, const point& b);
// Whether x, y and normal are mutually perpendicular (within 1e-8) and x cross y runs along
// the normal.
bool IsRightHandedFrame(const point& normal, const point& y, const point& x);
// Unit x and y perpendicular to normal, making a right-handed frame with it; 1001 for a null
// normal.
long MakeAxesFromNormal(point& y, const point& normal, point& x);

// The angle (degrees, -180 to 180) of p about the Z axis of a system, on an ellipse of these
// radii, and its local height in parameter units.
long ProjectToAngleAndHeight(const CvCoordinateSystem& system, double radius, double minorRadius,
                             double heightScale, const point& p, double& u, double& v);
// Moves the system of a cylinder or cone; the radii and the height scale follow its axes.
long TransformAxialSystem(CvCoordinateSystem& system, const rmatrix* m, double& radius,
                          double& minorRadius, double& heightScale);
// Stores height bounds, taking values within 1e-12 of 0 as 0.
void StoreHeightBounds(double vmin, double vmax, double& storedMin, double& storedMax);

// The arc from u0 to u1 degrees in the plane at local height z of system, with radius rx along
// X and ry along Y: a negative radius turns the arc half round, a radius of about 0 collapses it
// to the centre, and a whole ellipse closes exactly.
long MakeEllipseArc(double u0, double u1, double z, double rx, double ry,
                    const CvCoordinateSystem& system, stacks* ws, curve*& out);

// Moves s into the local coordinates of the frame (origin, x, y, z).
long TransformIntoLocalFrame(const point& x, const point& z, const point& y, const point& origin,
                             surface* s);

// Whether the corners of the NURBS form lie within tolerance of the object's own corners.
long CheckNurbsCorners(double uLow, double uHigh, double vLow, double vHigh, double tolerance,
                       const CvNlibSurface* object, const surface* nurbs);

// Whether the point of a NURBS form in local coordinates at (u, v) lies on the elliptic cylinder
// (the cone) of these radii about Z.
long CheckPointOnEllipticCylinder(double radius, double minorRadius, double u, double v,
                                  const surface* nurbs);
long CheckPointOnCone(double radius, double minorRadius, double semiAngle, double u, double v,
                      const surface* nurbs);

// Whether the point of a NURBS form in local coordinates at (u, v) lies on the torus of these
// radii about Z, on its outer sheet (the points where the tube's distance from the axis is not
// negative) or its inner one.
long CheckPointOnTorus(double major, double minor, bool outer, double u, double v,
                       const surface* nurbs);

// A check of the point at (u, v) of a NURBS form in local coordinates.
using LocalPointCheck = std::function<long(double u, double v, const surface* local)>;

// Checks a copy of nurbs in scratch, moved into the local coordinates of system, with
// pointCheck at the corners of its rectangle and at two inner points.
long CheckLocalSamples(const surface* nurbs, const CvCoordinateSystem& system, stacks* scratch,
                       const LocalPointCheck& pointCheck);

// The NURBS form of a cylinder or cone: the ruled surface in ws between the arcs c0 and c1,
// checked in local coordinates of system at its corners and two inner points with pointCheck,
// then against the object's corners over (uLow, uHigh, vLow, vHigh) within tolerance.
long MakeCheckedRuledSurface(stacks* ws, stacks* scratch, const curve* c0, const curve* c1,
                             const CvCoordinateSystem& system, const LocalPointCheck& pointCheck,
                             const CvNlibSurface* object, double uLow, double uHigh, double vLow,
                             double vHigh, double tolerance, surface*& out);

// The smallest and largest local heights of the box's corners, divided by heightScale.
long HeightsOfBox(const CvCoordinateSystem& system, const minmaxbox* box, double heightScale,
                  double& vmin, double& vmax);

// The eight corners of a box.
void BoxCorners(const minmaxbox* box, point corners[8]);
