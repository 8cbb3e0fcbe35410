#pragma once

// The curve interface of the object model, through which readers, writers, trimming and repair
// ask any curve for its kind, range, points, box, copies and above all its NURBS form; and the
// general NURBS curve, a wrapper of an NLib curve that lives in an NLib workspace.

#include "CvNlibObject.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

// The kind of a curve.
enum CvNlibCurveMinorType : std::int32_t {
    CvNlibCurveMinorNurbs = 0,
    CvNlibCurveMinorStraight = 1,
    CvNlibCurveMinorCircle = 2,
    CvNlibCurveMinorEllipse = 3,
    CvNlibCurveMinorHyperbola = 4,
    // A conic arc from implicit coefficients.
    CvNlibCurveMinorConic = 5,
    CvNlibCurveMinorComposite = 6,
    CvNlibCurveMinorOffset = 7,
    CvNlibCurveMinorReparameterized = 8,
    CvNlibCurveMinorOnSurface = 9,
    CvNlibCurveMinor3DTrimmed = 10,
};

// The form a NURBS conversion gives. Any other value is a programming error.
enum CvNlibCurveNurbsMode : std::int32_t {
    // Exact where NLib can be (rational where needed), over the curve's own range.
    CvNlibCurveNurbsExact = 0,
    // As exact, and MakeNurbs splits the result between tangent breaks.
    CvNlibCurveNurbsExactSplit = 1,
    // Non-rational over the curve's own range; kinds that cannot give one fail.
    CvNlibCurveNurbsNonRational = 2,
    // Non-rational, parameterized by arc length from 0 to the curve's length.
    CvNlibCurveNurbsArcLength = 3,
};

// Every curve kind. Conversions allocate their NLib curves in the workspace the caller passes;
// the curves go when that workspace is released.
class CvNlibCurve : public CvNlibObject {
public:
    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorCurve; }
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // The box of the NURBS form, widened by 0.001 on every side.
    long GetMinMaxBox(minmaxbox& box) const override;

    virtual CvNlibCurveMinorType GetMinorType() const = 0;
    // Replaces text by the kind's name; 1000, or 1002 when text is in its error state.
    virtual long GetTypeString(CvStdString& text) const = 0;
    virtual long MakeCopy(CvNlibCurve*& copy) const = 0;
    // A copy that runs the other way.
    virtual long MakeReversedCopy(CvNlibCurve*& copy) const = 0;
    virtual long GetParameterRange(double& start, double& end) const = 0;
    // The point at a parameter of the curve's own; valid only where CanEvaluate says so.
    virtual bool CanEvaluate() const { return false; }
    virtual long Evaluate(double t, point& p) const;
    // The first derivative; valid only where CanEvaluateDeriv says so.
    virtual bool CanEvaluateDeriv() const { return false; }
    virtual long EvaluateDeriv(double t, point& d) const;
    // Whether a parameter of the curve is the same parameter on the form MakeSingleNurbs gives.
    virtual bool NurbsParameterizationCorrect() const = 0;
    // Whether CorrectForNurbsParameterization may be asked; a kind that answers false must
    // never be.
    virtual bool CanCorrectForNurbsParameterization() const { return false; }
    // The parameter on the NURBS form of the point at t.
    virtual long CorrectForNurbsParameterization(double t, double& nurbsT) const;
    // One NLib curve in ws for the part of the curve between start and end (parameters of the
    // curve's own), over [start, end] unless the kind says otherwise.
    virtual long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                                 double tolerance, curve*& out) const = 0;
    // One NLib curve in ws for the whole curve, within tolerance where the kind approximates.
    virtual long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                 curve*& out) const = 0;
    // Appends to out the NLib curves (in ws) that together, in order, form the curve.
    virtual long MakeNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                           CvStdVector<curve*>& out) const;
    // The first and last points in the curve's direction.
    virtual long GetEndPoints(point& start, point& end) const;
    // Asked of parameter-space curves: whether the curve runs along a line of constant u or v.
    virtual bool IsIsoParameterCurveLoop() const { return false; }
};

// A NURBS curve kept in a workspace that this object does not own: whoever opened the workspace
// keeps it open while any object built on it exists. Copies live in the same workspace.
class CvNlibCURVE : public CvNlibCurve {
public:
    CvNlibCURVE(curve* c, stacks* ws) : m_curve(c), m_workspace(ws) {}

    // The record itself, to be read in place.
    const curve* GetCurve() const { return m_curve; }

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    // Always 1000.
    long Transform(const rmatrix* m) override;
    // The box of the control points.
    long GetMinMaxBox(minmaxbox& box) const override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorNurbs; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibCurve*& copy) const override;
    // The attributes are not copied to the reversed curve.
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    long GetParameterRange(double& start, double& end) const override;
    bool CanEvaluate() const override { return true; }
    // Parameters less than 0.0001 outside the range are pulled onto it.
    long Evaluate(double t, point& p) const override;
    bool CanEvaluateDeriv() const override { return true; }
    long EvaluateDeriv(double t, point& d) const override;
    bool NurbsParameterizationCorrect() const override { return true; }
    bool CanCorrectForNurbsParameterization() const override { return true; }
    long CorrectForNurbsParameterization(double t, double& nurbsT) const override {
        nurbsT = t;
        return 1000;
    }
    // The part between the parameters, snapped to nearby knots and clamped to the range. The arc
    // length form of a part is not offered (2317) unless the curve is a polyline.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    // A copy; in the arc-length mode a polyline is relabelled by chord length and any other
    // curve approximated (2317 when it cannot be, reported to the error hook).
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;
    long MakeNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                   CvStdVector<curve*>& out) const override;
    long GetEndPoints(point& start, point& end) const override;
    bool IsIsoParameterCurveLoop() const override;

    // Moves the start (or the end) to p in place, changing the curve only near that end.
    long ChangeEndPoint(bool atStart, const point& p);

private:
    // A copy or the reversal of the curve, in the own workspace.
    long MakeCopiedCurve(bool reversed, curve*& c) const;

    curve* m_curve;
    stacks* m_workspace;
};

// Moves the start (atStart) or the end of c to p in place; only NURBS curves and straights can be
// moved (1001 for the others).
long CvMoveCurveEnd(CvNlibCurve& c, bool atStart, const point& p);

// Snaps t to a knot of the count knots: below the first or above the last onto that end, else
// onto the first knot within 1e-9 x max(|t|, 1).
void CvAdjustIfNearKnot(unsigned count, const double* knots, double& t);
// The same over the knot vector of an NLib curve.
void CvAdjustIfNearKnot(curve* c, double& t);

// Whether a parameter-space curve runs along a line of constant u or v: its ends agree in one
// coordinate within tolerance and every interior control point lies within tolerance of the
// chord between them.
bool CvTestForIsoCurve(const curve* uv, double tolerance);

// Snaps both ends of an interval to the knots and clamps it to the valid range of a clamped
// curve of that degree.
void AdjustParametersToKnotVector(unsigned degree, unsigned count, const double* knots,
                                  double& start, double& end);
