#pragma once

// Spheres and tori held as analytic surfaces over a local coordinate system, with angular
// parameters in radians and NURBS forms made by turning a circle about the local Z axis. A
// torus whose tube crosses its axis keeps one of its two sheets.

#include "CvCoordinateSystem.h"
#include "CvNlibSurface.h"

// S(u, v) = LocalToGlobal(r cos v cos u, r cos v sin u, r sin v): u the longitude from X
// towards Y, v the latitude, poles on +-Z.
class CvNlibSphere : public CvNlibSurface {
public:
    CvNlibSphere() = default;

    using CvNlibSurface::BoundInfinite;
    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    long SetSphere(const CvCoordinateSystem& system, double r);
    long SetSphere(const point& origin, const point& x, const point& y, const point& z, double r);
    // Centred at centre with the global axes.
    long SetSphere(const point& centre, double r);

    const CvCoordinateSystem& GetSystem() const { return m_system; }
    double GetRadius() const { return m_radius; }

    // The longitude (0 to 2 pi) and latitude of p seen from the centre; 1001 for the centre.
    long ProjectToSphere(const point& p, double& u, double& v) const;
    // Turns the axes so that the middle of the parameter rectangle lies on the new X axis.
    long Realign(double uLow, double uHigh, double vLow, double vHigh);

    // Requires a uniform scale.
    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorSphere; }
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
    // The meridian turned about Z, its normal pointing away from the centre.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;
    unsigned CanFindDistanceToSurface() const override { return 1; }
    long FindDistanceToSurface(point p, double& distance) const override;

private:
    CvCoordinateSystem m_system;
    double m_radius = 0.0;
};

// With rho = major + minor cos v: S(u, v) = LocalToGlobal(rho cos u, rho sin u, minor sin v).
// When major < minor the tube crosses the Z axis and the object is the outer sheet (rho >= 0)
// or the inner one (rho <= 0).
class CvNlibTorus : public CvNlibSurface {
public:
    CvNlibTorus() = default;

    using CvNlibSurface::BoundInfinite;
    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    // Accepts a torus whose tube crosses the axis, keeping its inner sheet.
    long SetTorus(const CvCoordinateSystem& system, double major, double minor);
    // 1001 for a torus whose tube crosses the axis.
    long SetTorus(const point& origin, const point& x, const point& y, const point& z, double major,
                  double minor);
    long SetTorus(const point& origin, const point& axis, double major, double minor);
    // 1001 unless the tube crosses the axis.
    long SetDegenerateTorus(const point& origin, const point& x, const point& y, const point& z,
                            double major, double minor, bool selectOuter);
    long SetDegenerateTorus(const point& origin, const point& axis, double major, double minor,
                            bool selectOuter);

    const CvCoordinateSystem& GetSystem() const { return m_system; }
    double GetMajorRadius() const { return m_majorRadius; }
    double GetMinorRadius() const { return m_minorRadius; }
    bool GetSelectOuter() const { return m_selectOuter; }
    bool IsDegenerate() const { return m_majorRadius < m_minorRadius; }
    // Only a torus whose tube crosses the axis has an inner sheet to keep.
    bool KeepsOuterSheet() const { return !IsDegenerate() || m_selectOuter; }

    // The parameters of p on the kept sheet (u not wrapped into 0 to 2 pi).
    long ProjectToTorus(const point& p, double& u, double& v) const;
    // Turns the X axis about Z towards the middle of the u range.
    long Realign(double u0, double u1);

    // Requires a uniform scale.
    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorTorus; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override { return true; }
    long Evaluate(double u, double v, point& p) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    // The tube circle (the kept sheet's arc of it) turned about Z.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;
    // The same form with the tube circle starting at angle v0 (radians, from the side away from
    // the axis), so that the second parameter's seam runs there; 1001 for a torus whose tube
    // meets the axis.
    long MakeNurbsFrom(double v0, stacks* ws, surface*& out) const;

private:
    // The tube circle's arc from a0 to a1 degrees turned about Z.
    long MakeNurbsOfArc(double a0, double a1, stacks* ws, surface*& out) const;
    // 1001 unless both radii are above 0.
    long SetTorus(const CvCoordinateSystem& system, double major, double minor, bool selectOuter);
    long SetTorus(const point& origin, const point& x, const point& y, const point& z, double major,
                  double minor, bool selectOuter);

    CvCoordinateSystem m_system;
    double m_majorRadius = 0.0;
    double m_minorRadius = 0.0;
    bool m_selectOuter = false;
};
