#pragma once

// The analytic curve kinds: the line segment, the circular, elliptic and hyperbolic arcs placed
// in a coordinate system, and the conic arc that keeps the implicit coefficients of an IGES conic
// as they were read.

#include "CvCoordinateSystem.h"
#include "CvNlibCurve.h"
#include "CvNurbsCircleParameterizationCorrector.h"
#include "CvStdAutoPtr.h"

#include "nlib/records.h"

// A line segment from start (parameter 0) to end (parameter 1).
class CvNlibStraight : public CvNlibCurve {
public:
    CvNlibStraight(const point& start, const point& end) : m_start(start), m_end(end) {}
    CvNlibStraight(double x0, double y0, double z0, double x1, double y1, double z1)
        : m_start{x0, y0, z0}, m_end{x1, y1, z1} {}

    using CvNlibCurve::MakeCopy;

    long Transform(const rmatrix* m) override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorStraight; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibCurve*& copy) const override;
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    long GetParameterRange(double& start, double& end) const override;
    // The box of the two end points, widened as every curve's box is, without making the
    // segment's NURBS form.
    long GetMinMaxBox(minmaxbox& box) const override;
    bool CanEvaluate() const override { return true; }
    long Evaluate(double t, point& p) const override;
    bool CanEvaluateDeriv() const override { return true; }
    // end - start, whatever t.
    long EvaluateDeriv(double t, point& d) const override;
    bool NurbsParameterizationCorrect() const override { return true; }
    bool CanCorrectForNurbsParameterization() const override { return true; }
    long CorrectForNurbsParameterization(double t, double& nurbsT) const override;
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;
    long GetEndPoints(point& start, point& end) const override;
    // True for a segment of the parameter plane (z = 0) parallel to the u or the v axis.
    bool IsIsoParameterCurveLoop() const override;

    // Replaces the start (atStart) or the end by p.
    long ChangeEndPoint(bool atStart, const point& p);

private:
    point m_start;
    point m_end;
};

// A circular arc: the point at angle t (radians, from X towards Y) is
// centre + r cos t X + r sin t Y. After every set the start angle is not negative and the end
// angle is greater than it; angles that cannot be so ordered (not numbers, or too large for a turn
// to change them) make the set give 1001. The ellipse's angles follow the same rule.
class CvNlibCircle : public CvNlibCurve {
public:
    CvNlibCircle() = default;

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    long SetCircle(const CvCoordinateSystem& system, double radius, double start, double end);
    // 1001 (radius and angles unchanged) when the points do not make a system.
    long SetCircle(const point& origin, const point& xAxis, const point& yAxis, double radius,
                   double start, double end);
    // The arc of an IGES circular arc entity: centre (xc, yc) and counter-clockwise from the
    // start to the end point in the plane z = zt; equal points give the whole circle.
    long SetCircle(double zt, double xc, double yc, double xs, double ys, double xe, double ye);

    const point& GetCenter() const { return m_system.GetOrigin(); }
    const point& GetXAxis() const { return m_system.GetXAxis(); }
    const point& GetYAxis() const { return m_system.GetYAxis(); }
    double GetRadius() const { return m_radius; }

    // 1001 unless m scales all directions alike.
    long Transform(const rmatrix* m) override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorCircle; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibCurve*& copy) const override;
    // The point at -t of the copy is the point at t of this arc.
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    long GetParameterRange(double& start, double& end) const override;
    bool CanEvaluate() const override { return true; }
    long Evaluate(double t, point& p) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    bool CanCorrectForNurbsParameterization() const override { return true; }
    // The parameter on the exact NURBS form (modes 0 and 1) of the point at angle t.
    long CorrectForNurbsParameterization(double t, double& nurbsT) const override;
    // An arc shorter than ten tolerances that its chord follows within tolerance becomes a line;
    // else the exact rational arc (modes 0 and 1) or a non-rational approximation (2 and 3).
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;
    long GetEndPoints(point& start, point& end) const override;

private:
    long NormalizeParameterization();

    CvCoordinateSystem m_system;
    double m_radius = 0.0;
    double m_start = 0.0;
    double m_end = 0.0;
    // Built on the first parameter correction.
    mutable CvStdAutoPtr<CvNurbsCircleParameterizationCorrector> m_corrector;
};

// An elliptic arc: the point at t is centre + major cos t X + minor sin t Y. Its NURBS form is
// not parameterized by t.
class CvNlibEllipse : public CvNlibCurve {
public:
    CvNlibEllipse() = default;

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    long SetEllipse(const CvCoordinateSystem& system, double major, double minor, double start,
                    double end);
    long SetEllipse(const point& origin, const point& xAxis, const point& yAxis, double major,
                    double minor, double start, double end);

    const point& GetCenter() const { return m_system.GetOrigin(); }
    const point& GetXAxis() const { return m_system.GetXAxis(); }
    const point& GetYAxis() const { return m_system.GetYAxis(); }

    long Transform(const rmatrix* m) override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorEllipse; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibCurve*& copy) const override;
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    long GetParameterRange(double& start, double& end) const override;
    bool CanEvaluate() const override { return true; }
    long Evaluate(double t, point& p) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    // Exact forms only (modes 0 and 1); arcs wider than 361 degrees give 1005.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;

private:
    long NormalizeParameterization();

    CvCoordinateSystem m_system;
    double m_major = 0.0;
    double m_minor = 0.0;
    double m_start = 0.0;
    double m_end = 0.0;
};

// A hyperbolic arc: the point at t is centre + a cosh t X + b sinh t Y, start < end.
class CvNlibHyperbola : public CvNlibCurve {
public:
    CvNlibHyperbola() = default;

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    // 1005 (values kept) when start is not below end.
    long SetHyperbola(const CvCoordinateSystem& system, double a, double b, double start,
                      double end);
    long SetHyperbola(const point& origin, const point& xAxis, const point& yAxis, double a,
                      double b, double start, double end);

    const point& GetCenter() const { return m_system.GetOrigin(); }
    const point& GetXAxis() const { return m_system.GetXAxis(); }
    const point& GetYAxis() const { return m_system.GetYAxis(); }
    CvCoordinateSystem GetSystem() const { return m_system; }
    void GetRadius(double& a, double& b) const {
        a = m_a;
        b = m_b;
    }

    long Transform(const rmatrix* m) override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorHyperbola; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibCurve*& copy) const override;
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    long GetParameterRange(double& start, double& end) const override;
    bool CanEvaluate() const override { return true; }
    long Evaluate(double t, point& p) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    // Exact forms only (modes 0 and 1): a rational open conic arc labelled over [start, end].
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;

private:
    CvCoordinateSystem m_system;
    double m_a = 0.0;
    double m_b = 0.0;
    double m_start = 0.0;
    double m_end = 0.0;
};

// The kind of an implicit conic.
enum CvNlibConicType {
    CvNlibConicEllipse = 0,
    CvNlibConicHyperbola = 1,
    CvNlibConicParabola = 2,
    CvNlibConicDegenerate = 3
};

// The arc of A x^2 + B xy + C y^2 + D x + E y + F = 0 in the plane z = ZT from (X1, Y1) to
// (X2, Y2), kept as read; transformations collect in a matrix that only the NURBS form applies.
class CvNlibConic : public CvNlibCurve {
public:
    CvNlibConic(double A, double B, double C, double D, double E, double F, double ZT, double X1,
                double Y1, double X2, double Y2);
    ~CvNlibConic() override;

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    CvNlibConicType GetConicType() const { return m_type; }
    void ToggleReverseFlag() { m_reversed = !m_reversed; }

    long Transform(const rmatrix* m) override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorConic; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibCurve*& copy) const override;
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    // The parameters of the end points on the conic in standard position: angles for an
    // ellipse, atan of the scaled ordinate for a hyperbola, the abscissa for a parabola. 2314
    // for a degenerate conic or one that fits no rule.
    long GetParameterRange(double& start, double& end) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    // 1001: the conic has no NURBS form of a part.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    // Exact forms only (modes 0 and 1; 2317 for the others).
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;

private:
    long GetParameterRangeEllipse(double& start, double& end) const;
    long GetParameterRangeHyperpbola(double& start, double& end) const;
    long GetParameterRangeParabola(double& start, double& end) const;

    double m_A, m_B, m_C, m_D, m_E, m_F;
    double m_ZT;
    double m_X1, m_Y1, m_X2, m_Y2;
    stacks m_workspace{};
    bool m_reversed = false;
    rmatrix m_transformation{};
    CvNlibConicType m_type;
};

// Writes into out (prepared in ws) the arc of the ellipse about origin with semi-axes major
// along xAxis and minor along yAxis, from startDeg to endDeg degrees: the circular arc of radius
// major squashed onto the ellipse. 1001 when an axis is null or NLib fails.
long MakeEllipse(point origin, point xAxis, point yAxis, double major, double minor,
                 double startDeg, double endDeg, short degree, curve* out, stacks* ws);
