#pragma once

// Surfaces made from curves that they keep as owned copies: the ruled surface between two
// curves, the surface of revolution of a generatrix about an axis, the tabulated cylinder of a
// directrix moved along a vector, the pipe about a spine and the profile swept along a path. Their
// NURBS forms come from the curves' NURBS forms.

#include "CvCoordinateSystem.h"
#include "CvNlibCurve.h"
#include "CvNlibSurface.h"
#include "CvNurbsCircleParameterizationCorrector.h"
#include "CvStdAutoPtr.h"

// Straight lines joining the first curve (v = 0) to the second (v = 1); u along the curves,
// both parameters from 0 to 1. Form 1 joins points at equal relative parameters, form 0 at
// equal relative arc length.
class CvNlibRuledSurface : public CvNlibSurface {
public:
    CvNlibRuledSurface() = default;
    ~CvNlibRuledSurface() override;

    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    // Copies both curves, the second reversed when reverseSecond is 1.
    long Create(const CvNlibCurve* first, const CvNlibCurve* second, unsigned form,
                unsigned reverseSecond);

    const CvNlibCurve* GetFirstCurve() const { return m_first; }
    const CvNlibCurve* GetSecondCurve() const { return m_second; }
    unsigned GetForm() const { return m_form; }

    // The NURBS form from the curves' forms in the given mode, both knot ranges 0 to 1.
    long MakeNurbsMode(stacks* ws, double tolerance, CvNlibCurveNurbsMode mode,
                       surface*& out) const;
    // Both curves circles of one range and axes, about one axis.
    bool IsSimpleCone() const;

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorRuled; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override;
    // Form 1 only (1005 otherwise).
    long Evaluate(double u, double v, point& p) const override;
    // Whether both curves have non-rational NURBS forms in the form's mode.
    bool NurbsParameterizationCorrect() const override;
    bool CanCorrectForNurbsParameterization() const override { return IsSimpleCone(); }
    long CorrectForNurbsParameterization(double u, double v, double& nu, double& nv) const override;
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;

private:
    bool IsAlmostSimpleCone() const;
    CvNlibCurveNurbsMode FormMode() const;

    CvNlibCurve* m_first = nullptr;
    CvNlibCurve* m_second = nullptr;
    unsigned m_form = 0;
};

// A generatrix turned about an axis: u the generatrix's parameter, v the angle (radians) from
// the start to the end angle.
class CvNlibSurfaceOfRevolution : public CvNlibSurface {
public:
    CvNlibSurfaceOfRevolution() = default;
    ~CvNlibSurfaceOfRevolution() override;

    using CvNlibSurface::MakeCopy;

    // Angles within 1e-8 of 0 and 2 pi become exactly those.
    long Create(const point& axisPoint, const point& axisDirection, const CvNlibCurve* generatrix,
                double start, double end);
    // The axis from the start to the end of axis.
    long Create(const CvNlibCurve* axis, const CvNlibCurve* generatrix, double start, double end);

    const point& GetAxisPoint() const { return m_axisPoint; }
    const point& GetAxisDirection() const { return m_axisDirection; }
    const CvNlibCurve* GetGeneratrix() const { return m_generatrix; }
    double GetStartAngle() const { return m_start; }
    double GetEndAngle() const { return m_end; }

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorRevolution; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override;
    long Evaluate(double u, double v, point& p) const override;
    bool CanEvaluateDeriv() const override;
    long EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    bool CanCorrectForNurbsParameterization() const override;
    // Not re-entrant: builds the angle corrector on first use.
    long CorrectForNurbsParameterization(double u, double v, double& nu, double& nv) const override;
    // The generatrix's form over (uLow, uHigh) turned from vLow to vHigh.
    long MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh, double vLow,
                   double vHigh, surface*& out) const override;
    // The whole surface; a turn whose missing arc is within tolerance is closed.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;

private:
    // The unit axis direction; false for a null axis.
    bool UnitAxis(point& k) const;

    point m_axisPoint{};
    point m_axisDirection{};
    CvNlibCurve* m_generatrix = nullptr;
    double m_start = 0.0;
    double m_end = 0.0;
    mutable CvStdAutoPtr<CvNurbsCircleParameterizationCorrector> m_corrector;
};

// The directrix moved along a vector: S(u, v) = directrix(u) + v direction, u from 0 to 1 over
// the directrix. Unbounded while vmin = vmax.
class CvNlibTabulatedCylinder : public CvNlibSurface {
public:
    CvNlibTabulatedCylinder() = default;
    ~CvNlibTabulatedCylinder() override;

    using CvNlibSurface::BoundInfinite;
    using CvNlibSurface::MakeCopy;

    long CreateVector(const CvNlibCurve* directrix, const point& direction, double vmin,
                      double vmax);
    // The direction from the directrix's start to end, v from 0 to 1.
    long CreatePoint(const CvNlibCurve* directrix, const point& end);
    long CreateInfinite(const CvNlibCurve* directrix, const point& direction);

    const CvNlibCurve* GetDirectrix() const { return m_directrix; }
    const point& GetDirection() const { return m_direction; }

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override {
        return CvNlibSurfaceMinorTabulatedCylinder;
    }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool NurbsParameterizationCorrect() const override;
    bool CanCorrectForNurbsParameterization() const override;
    long CorrectForNurbsParameterization(double u, double v, double& nu, double& nv) const override;
    bool IsInfinite() const override { return m_vmin == m_vmax; }
    // Widens the v range to cover the box's corners, with the directrix's size as margin.
    long BoundInfinite(const minmaxbox* box) override;
    long MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh, double vLow,
                   double vHigh, surface*& out) const override;
    // 2326 while unbounded.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;

private:
    long MakeNurbsInternal(stacks* ws, stacks* scratch, curve* n, double va, double vb,
                           surface*& out) const;
    double ProjectionAlongDirection(const point& p0, const point& c) const;

    CvNlibCurve* m_directrix = nullptr;
    point m_direction{};
    double m_vmin = 0.0;
    double m_vmax = 0.0;
};

// A profile swept along a path: u the profile's parameter, v the path's. The profile is placed
// by its system, whose Z axis is turned onto the path's first tangent and whose origin goes to
// the path's start; a rotation-minimizing frame carries it on. Its NURBS form is approximated.
class CvNlibSweptSurface : public CvNlibSurface {
public:
    CvNlibSweptSurface() = default;
    ~CvNlibSweptSurface() override;

    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    long Create(const CvNlibCurve* profile, const CvNlibCurve* path,
                const CvCoordinateSystem& profileSystem);

    const CvNlibCurve* GetProfile() const { return m_profile; }
    const CvNlibCurve* GetPath() const { return m_path; }
    const CvCoordinateSystem& GetProfileSystem() const { return m_system; }

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorSwept; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    // Within a hundred times the tolerance.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;

private:
    CvNlibCurve* m_profile = nullptr;
    CvNlibCurve* m_path = nullptr;
    CvCoordinateSystem m_system;
};

// The tube of a radius about a spine: u the spine's parameter, v the angle 0 to 2 pi.
class CvNlibPipeSurface : public CvNlibSurface {
public:
    CvNlibPipeSurface() = default;
    ~CvNlibPipeSurface() override;

    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    long Create(const CvNlibCurve* spine, double radius);

    const CvNlibCurve* GetSpine() const { return m_spine; }
    double GetRadius() const { return m_radius; }

    // The radius follows the scale of the transformation.
    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorPipe; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    // The circle about the spine's start swept along the spine, its normal turned outwards.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;

private:
    CvNlibCurve* m_spine = nullptr;
    double m_radius = 0.0;
};
