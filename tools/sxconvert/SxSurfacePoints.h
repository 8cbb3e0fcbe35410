#pragma once

// The points and first derivatives of a surface of the object model in its own parameters, for
// every kind the converter reads: what the face measure integrates over. Kinds that cannot
// evaluate themselves are evaluated through what they are made of (an offset surface through its
// base, a surface of revolution without derivatives of its own through its generatrix) or
// through their NURBS form.

#include "CvNlibStack.h"

#include "nlib/records.h"

#include <memory>
#include <vector>

class CvNlibCurve;
class CvNlibSurface;

class SxSurfacePoints {
public:
    SxSurfacePoints() = default;
    SxSurfacePoints(const SxSurfacePoints&) = delete;
    SxSurfacePoints& operator=(const SxSurfacePoints&) = delete;
    ~SxSurfacePoints();

    // Prepares the points of s, which must outlive this object; 1000, or 1001 when they cannot
    // be had.
    long Set(const CvNlibSurface& s);
    // The point at (u, v) and its derivatives along u and v. A point that a loop puts just
    // outside the parameter rectangle is taken on its side.
    long Point(double u, double v, point& p, point& du, point& dv) const;
    long Point(double u, double v, point& p) const;
    // The points and derivatives at count points of a line of constant parameter: the parameter
    // held (u when uFixed, else v) is t, the other others[n]; ders[3 * n] to ders[3 * n + 2]
    // receive p, du and dv, each as Point gives them up to rounding. What the points share along
    // the line is computed once.
    long Tangents(bool uFixed, double t, const double* others, int count, point* ders) const;
    // Whether each side of the parameter rectangle (umin, umax, vmin, vmax) collapses to a point
    // within tolerance.
    long FindPoles(double tolerance, bool (&poles)[4]) const;
    // The distinct inner knots of u and of v where the points come from a NURBS record in the
    // surface's own parameters (lines along which the area element may turn sharply); else none.
    void Knots(std::vector<double>& us, std::vector<double>& vs) const;
    // Whether the points are an affine map of the parameters (a plane, or a flat patch of degree
    // 1 whose corners make a parallelogram): the area element is the same everywhere.
    bool IsAffine() const { return m_affine; }
    // Whether the surface closes on itself in u and in v (an offset surface as its base).
    long IsClosed(bool& closedU, bool& closedV) const;

private:
    long Differences(double u, double v, point& p, point& du, point& dv) const;
    long OffsetPoint(double u, double v, point& p) const;
    // The generatrix's point at u turned by the angle v about the axis, and with derivs its
    // derivatives (along u from the generatrix's central differences); derivs holds du and dv.
    long TurnedPoint(double u, double v, point& p, point* derivs) const;

    const CvNlibSurface* m_surface = nullptr;
    // A NURBS record checked once (the surface's own, or the form made here), its rectangle.
    const ::surface* m_nurbs = nullptr;
    double m_range[4] = {0.0, 0.0, 0.0, 0.0};
    // The form is in other parameters than the surface's: each point is mapped first.
    bool m_mapped = false;
    bool m_affine = false;
    // The steps of central differences in u and v.
    double m_steps[2] = {0.0, 0.0};
    // An offset surface's base.
    std::unique_ptr<SxSurfacePoints> m_base;
    // A surface of revolution's generatrix, a point of its axis and its unit direction.
    const CvNlibCurve* m_generatrix = nullptr;
    point m_axisPoint{};
    point m_axis{};
    CvNlibStack m_workspace;
};
