#pragma once

// A right-handed orthonormal coordinate system (origin and three unit axes, in global
// coordinates) in which analytic curves and surfaces are placed: construction, transformation and
// conversion of points and vectors between local and global coordinates.

#include "nlib/records.h"

#include <span>

class CvCoordinateSystem {
public:
    // Leaves the system unset: origin and axes all zero, which is not a system.
    CvCoordinateSystem() = default;

    const point& GetOrigin() const { return m_origin; }
    const point& GetXAxis() const { return m_xAxis; }
    const point& GetYAxis() const { return m_yAxis; }
    const point& GetZAxis() const { return m_zAxis; }

    // The global axes at origin; always 1000.
    long SetStandardSystem(const point& origin);
    long SetStandardGlobalSystem();

    // The given axes, normalised: 1001 when one is null or they do not make a right-handed
    // orthonormal system.
    long SetSystem(const point& origin, const point& x, const point& y, const point& z);
    // Z is x cross y.
    long SetSystem(const point& origin, const point& x, const point& y);
    // Z along normal and X along reference, which must be perpendicular to it.
    long SetSystemNormal(const point& origin, const point& normal, const point& reference);
    // Z along normal, X and Y chosen from the normal alone.
    long SetSystemNormal(const point& origin, const point& normal);
    // X along x; Y in the plane of x and y, made perpendicular to X when it is not quite.
    long SetSystemTolerantly(const point& origin, const point& x, const point& y);

    // A half turn about X (Y and Z negated); 1000.
    long FlipSystem();

    // Moves the system by m; sx, sy and sz receive the lengths the axes had after the move, and
    // the axes are then made orthonormal again keeping the direction of X.
    long Transform(const rmatrix* m, double& sx, double& sy, double& sz);
    // As above; 1001 unless m scales the three axes alike, by s.
    long Transform(const rmatrix* m, double& s);
    // As above; 1001 unless m is a rigid motion.
    long Transform(const rmatrix* m);

    // origin + u X + v Y + w Z.
    void LocalToGlobal(double u, double v, double w, point& out) const;
    // u X + v Y + w Z.
    void LocalVectorToGlobal(double u, double v, double w, point& out) const;

    // A 4 x 4 matrix in ws carrying this system onto other (To) or other onto this system (From).
    long MakeTransformTo(stacks* ws, const CvCoordinateSystem& other, rmatrix*& out) const;
    long MakeTransformFrom(stacks* ws, const CvCoordinateSystem& other, rmatrix*& out) const;
    // The matrices that map global coordinates to local ones and back.
    long GlobalToLocalTransform(stacks* ws, rmatrix*& out) const;
    long LocalToGlobalTransform(stacks* ws, rmatrix*& out) const;

    // Local coordinates of a global point, and local components of a global vector.
    long GlobalToLocal(const point& p, double& u, double& v, double& w) const;
    long GlobalVectorToLocal(const point& vec, double& u, double& v, double& w) const;
    // Local coordinates (x = u, y = v, z = w) of each of points, from one transform; local has
    // the size of points. Stops at the first point that fails, returning its status.
    long GlobalToLocal(std::span<const point> points, std::span<point> local) const;

    // The projection of p along Z onto the local XY plane, in global coordinates or as local u
    // and v.
    void ProjectToXYPlane(const point& p, point& out) const;
    long ProjectToXYPlane(const point& p, double& u, double& v) const;
    // Local u and v (x and y of uv, z the height) of each of points, as GlobalToLocal above.
    long ProjectToXYPlane(std::span<const point> points, std::span<point> uv) const;

    // Local cylindrical coordinates of a global point, the angle in degrees (-180 to 180).
    long GlobalToLocalCylindrical(const point& p, double& angle, double& radius,
                                  double& height) const;
    // The angle of GlobalToLocalCylindrical, in degrees.
    long GetXYCircleAngle(const point& p, double& angle) const;

    // The signed distance of p from the local XY plane, along Z.
    double DistanceAlongZAxis(const point& p) const;

private:
    // Takes copies first, so that arguments may be this system's own fields.
    void Assign(point origin, point x, point y, point z);
    bool AxesMakeSystem() const;
    void Combine(const point& start, double u, double v, double w, point& out) const;
    // (p - origin) . Z
    double HeightAbove(const point& p) const;
    point ProjectionToXYPlane(const point& p) const;
    bool IsProjection(const point& p, double u, double v, const point& projection) const;
    // Local coordinates of each of points, each checked by mapping it back and, when
    // projecting, as a projection onto the XY plane; stops at the first point that fails. A point
    // whose error bound (see ConversionSlack) is well inside both tolerances skips the checks,
    // which it would pass.
    long ConvertEach(std::span<const point> points, std::span<point> local, bool projecting) const;
    // From the kept matrix: how far mapping a point to local coordinates and back, and projecting
    // it through them, can stray, per unit of the point's distance from the origin (the linear
    // terms) and per unit of its and the origin's size (rounding).
    void ConversionSlack() const;
    // Whether the error bound for p is below the round-trip tolerance and, when projecting, the
    // projection tolerance.
    bool SurelyConverts(const point& p, bool projecting) const;
    static long MakeTransform(stacks* ws, const CvCoordinateSystem& from,
                              const CvCoordinateSystem& to, rmatrix*& out);
    // Builds the global-to-local matrix on first use and keeps it (and a 1001 verdict) until the
    // system changes, so that converting many points does not rebuild it per point; an
    // allocation failure (1002) is not kept.
    long PrepareToLocal() const;
    // Forgets the kept matrix; every change of origin or axes calls it.
    void AxesChanged() { m_toLocalStatus = 0; }

    point m_origin{};
    point m_xAxis{};
    point m_yAxis{};
    point m_zAxis{};
    // The kept global-to-local matrix and the status of building it (0: not built yet).
    mutable double m_toLocal[4][4]{};
    mutable long m_toLocalStatus = 0;
    // The bounds ConversionSlack finds with the kept matrix.
    mutable double m_roundTripSlack = 0.0;
    mutable double m_projectionSlack = 0.0;
    mutable double m_roundingSlack = 0.0;
};
