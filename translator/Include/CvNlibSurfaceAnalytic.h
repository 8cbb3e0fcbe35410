#pragma once

// Planes, elliptic cylinders and elliptic cones held as analytic surfaces over a local
// coordinate system, as the files give them, with their NURBS forms. The u direction of the
// cylinder and the cone is an angle in degrees.

#include "CvCoordinateSystem.h"
#include "CvNlibSurface.h"

// The local XY plane: S(u, v) = origin + u scale X + v scale Y. Unbounded while umin = umax.
class CvNlibPlane : public CvNlibSurface {
public:
    CvNlibPlane() = default;

    using CvNlibSurface::BoundInfinite;
    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    // Unbounded.
    long SetPlane(const CvCoordinateSystem& system);
    long SetPlane(const CvCoordinateSystem& system, double umin, double umax, double vmin,
                  double vmax, double scale);
    long SetPlane(const point& origin, const point& x, const point& y);
    long SetPlane(const point& origin, const point& x, const point& y, double umin, double umax,
                  double vmin, double vmax);
    // Unbounded, with axes chosen from the normal.
    long SetPlane(const point& origin, const point& normal);
    // The plane a x + b y + c z = d; a negative d turns the normal round. 1001 when a, b and c
    // are all 0.
    long SetPlane(double a, double b, double c, double d);
    // X along p1 - p0, Y towards p2.
    long SetPlaneFromPoints(const point& p0, const point& p1, const point& p2);

    const CvCoordinateSystem& GetSystem() const { return m_system; }

    void ProjectToPlane(const point& p, point& q) const;
    long ProjectToPlane(const point& p, double& u, double& v) const;
    double DistanceToPlane(const point& p) const;

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorPlane; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override { return true; }
    long Evaluate(double u, double v, point& p) const override;
    bool CanEvaluateDeriv() const override { return true; }
    long EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const override;
    bool CanDropPoint() const override { return true; }
    long DropPoint(const point& p, double& u, double& v) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    bool IsInfinite() const override { return m_umin == m_umax; }
    long BoundInfinite(double umin, double umax, double vmin, double vmax) override;
    // The parameter rectangle of the projections of the box's corners.
    long BoundInfinite(const minmaxbox* box) override;
    // A bilinear patch; 2326 while unbounded.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;
    // The box of the patch's corners, checked as MakeNurbs checks them.
    long GetMinMaxBox(minmaxbox& box) const override;
    unsigned CanFindDistanceToSurface() const override { return 2; }
    long FindDistanceToSurface(point p, double& distance) const override;

private:
    // 1000 when the plane is bounded by a proper rectangle; 2326 while unbounded.
    long CheckBounded() const;
    // The corners at (umin, vmin), (umin, vmax), (umax, vmin), (umax, vmax): the order of the
    // patch's control points, u first.
    void EvaluateCorners(point (&corners)[4]) const;
    // 1000 when every corner lies within tolerance of the plane.
    long CheckCornersOnPlane(const point (&corners)[4], double tolerance) const;

    CvCoordinateSystem m_system;
    double m_umin = 0.0;
    double m_umax = 0.0;
    double m_vmin = 0.0;
    double m_vmax = 0.0;
    double m_scale = 1.0;
};

// An elliptic cylinder about Z: S(u, v) = LocalToGlobal(radius cos u, minor radius sin u,
// v height scale), u in degrees. Unbounded while vmin = vmax = 0.
class CvNlibCylinder : public CvNlibSurface {
public:
    CvNlibCylinder() = default;

    using CvNlibSurface::BoundInfinite;
    using CvNlibSurface::MakeCopy;

    // Unbounded.
    long SetCylinder(const CvCoordinateSystem& system, double r);
    // Heights -h to h.
    long SetCylinder(const CvCoordinateSystem& system, double r, double h, double heightScale);
    long SetCylinder(const CvCoordinateSystem& system, double rx, double ry, double h,
                     double heightScale);
    long SetCylinder(const CvCoordinateSystem& system, double rx, double ry, double vmin,
                     double vmax, double heightScale);
    long SetCylinder(const point& origin, const point& x, const point& y, const point& z, double r,
                     double h, double heightScale);
    long SetCylinder(const point& origin, const point& x, const point& y, const point& z, double r);
    long SetCylinder(const point& origin, const point& axis, double r);

    const CvCoordinateSystem& GetSystem() const { return m_system; }
    double GetRadius() const { return m_radius; }
    double GetMinorRadius() const { return m_minorRadius; }

    // The angle (degrees, -180 to 180) and the height of p in parameter units.
    long ProjectToCylinder(const point& p, double& u, double& v) const;

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorCylinder; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override { return true; }
    long Evaluate(double u, double v, point& p) const override;
    bool CanEvaluateDeriv() const override { return true; }
    long EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const override;
    bool CanDropPoint() const override { return true; }
    long DropPoint(const point& p, double& u, double& v) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    bool IsInfinite() const override { return m_vmin == 0.0 && m_vmax == 0.0; }
    // Takes only the v bounds.
    long BoundInfinite(double umin, double umax, double vmin, double vmax) override;
    // Heights that cover the box's corners.
    long BoundInfinite(const minmaxbox* box) override;
    // The ruled surface between the arcs at the two heights, u in degrees.
    long MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh, double vLow,
                   double vHigh, surface*& out) const override;
    // The whole turn, a tenth of the height longer at each end; 2326 while unbounded.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;
    unsigned CanFindDistanceToSurface() const override { return 2; }
    long FindDistanceToSurface(point p, double& distance) const override;

private:
    CvCoordinateSystem m_system;
    double m_radius = 0.0;
    double m_minorRadius = 0.0;
    double m_vmin = 0.0;
    double m_vmax = 0.0;
    double m_heightScale = 1.0;
};

// An elliptic cone about Z whose radii grow by tan(semi-angle) per unit of height:
// S(u, v) = LocalToGlobal(cos u (t + radius), sin u (t + minor radius), v height scale) with
// t = v tan(semi-angle) height scale, u in degrees. Unbounded while vmin = vmax = 0.
class CvNlibCone : public CvNlibSurface {
public:
    CvNlibCone() = default;

    using CvNlibSurface::BoundInfinite;
    using CvNlibSurface::MakeCopy;

    // Unbounded.
    long SetCone(const CvCoordinateSystem& system, double r, double semiAngle);
    long SetCone(const CvCoordinateSystem& system, double r, double semiAngle, double vmin,
                 double vmax, double heightScale);
    long SetCone(const CvCoordinateSystem& system, double rx, double ry, double semiAngle,
                 double vmin, double vmax, double heightScale);
    long SetCone(const point& origin, const point& x, const point& y, const point& z, double r,
                 double semiAngle, double vmin, double vmax, double heightScale);
    long SetCone(const point& origin, const point& x, const point& y, const point& z, double r,
                 double semiAngle);
    long SetCone(const point& origin, const point& axis, double r, double semiAngle);
    // The frustum from radius r1 at the origin to r2 at the height.
    long SetCone(const point& origin, const point& x, const point& y, const point& z, double r1,
                 double r2, double height);

    const CvCoordinateSystem& GetSystem() const { return m_system; }
    double GetRadius() const { return m_radius; }
    double GetMinorRadius() const { return m_minorRadius; }
    double GetSemiAngle() const { return m_semiAngle; }

    // The angle (degrees) and the local height of p; p is not moved onto the surface.
    long ProjectToCone(const point& p, double& u, double& v) const;

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorCone; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override { return true; }
    long Evaluate(double u, double v, point& p) const override;
    bool CanEvaluateDeriv() const override { return true; }
    long EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    bool IsInfinite() const override { return m_vmin == 0.0 && m_vmax == 0.0; }
    long BoundInfinite(double umin, double umax, double vmin, double vmax) override;
    long BoundInfinite(const minmaxbox* box) override;
    // One nappe: a range across the apex keeps its longer side.
    long MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh, double vLow,
                   double vHigh, surface*& out) const override;
    // The whole turn over the v range; 2326 while unbounded.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;

private:
    long MakeConeCircle(stacks* ws, double u0, double u1, double v, curve*& out) const;
    double Spread(double v) const;

    CvCoordinateSystem m_system;
    double m_radius = 0.0;
    double m_minorRadius = 0.0;
    double m_semiAngle = 0.0;
    double m_vmin = 0.0;
    double m_vmax = 0.0;
    double m_heightScale = 1.0;
};
