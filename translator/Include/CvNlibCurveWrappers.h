#pragma once

// Curves that wrap another curve: a base curve given a new parameter range, a parameter-space
// curve lifted onto a surface, and the part of a base curve between two model-space points. Each
// owns what it wraps and forwards to it what it does not change; until it is given what to wrap,
// every status it returns is 1001 and every question it answers is false.

#include "CvNlibCurve.h"
#include "CvNlibSurface.h"

#include "nlib/records.h"

// A base curve whose parameter runs over [s0, s1] instead of its own range [a, b]: t stands
// for the base parameter a + (b - a)(t - s0)/(s1 - s0).
class CvNlibReparameterizedCurve : public CvNlibCurve {
public:
    CvNlibReparameterizedCurve() = default;
    ~CvNlibReparameterizedCurve() override;

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    // Keeps a copy of base in place of any base held before; a failed copy changes nothing.
    // 1001 for a missing base or a range that is not increasing.
    long Create(const CvNlibCurve* base, double s0, double s1);
    const CvNlibCurve* GetBaseCurve() const { return m_base; }

    long GetMinMaxBox(minmaxbox& box) const override;
    long Transform(const rmatrix* m) override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorReparameterized; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibCurve*& copy) const override;
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    long GetParameterRange(double& start, double& end) const override;
    bool NurbsParameterizationCorrect() const override;
    // The base's part for the mapped parameters, relabelled to [start, end].
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    // The base's form relabelled to [s0, s1].
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;
    long GetEndPoints(point& start, point& end) const override;

private:
    CvNlibCurve* m_base = nullptr;
    double m_s0 = 0.0;
    double m_s1 = 0.0;
};

// A parameter-space curve (x is u, y is v) lifted onto a surface; both are owned. The NURBS form
// approximates the lifted curve.
class CvNlibCurveOnSurface : public CvNlibCurve {
public:
    CvNlibCurveOnSurface() = default;
    // Deletes the surface, then the curve.
    ~CvNlibCurveOnSurface() override;

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    // Takes c and s as they are, deleting what was held.
    void AssumeCurveAndSurface(CvNlibCurve* c, CvNlibSurface* s);
    // Keeps copies of c and s; a failed copy of c changes nothing.
    long SetCurveAndSurface(const CvNlibCurve* c, const CvNlibSurface* s);
    // A new curve on surface holding copies of c and s, without attributes, in copy.
    static long MakeCurveOnSurface(const CvNlibCurve* c, const CvNlibSurface* s,
                                   CvNlibCurve*& copy);
    const CvNlibCurve* GetCurve() const { return m_curve; }
    const CvNlibSurface* GetSurface() const { return m_surface; }

    // Moves the surface only: the curve lies in its parameter space.
    long Transform(const rmatrix* m) override;
    // A box of samples of the lifted curve, expanded by one per cent, when both can evaluate;
    // else the surface's box.
    long GetMinMaxBox(minmaxbox& box) const override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorOnSurface; }
    long GetTypeString(CvStdString& text) const override;
    // Neither copy carries the attribute chain.
    long MakeCopy(CvNlibCurve*& copy) const override;
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    long GetParameterRange(double& start, double& end) const override;
    bool CanEvaluate() const override;
    // On a general NURBS surface the (u, v) is clamped into the surface's rectangle first.
    long Evaluate(double t, point& p) const override;
    bool CanEvaluateDeriv() const override;
    long EvaluateDeriv(double t, point& d) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    // 1001: no NURBS form of a part.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    // The lifted pieces joined into one curve.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;
    // One approximation within tolerance per smooth piece of the curve; the exact modes only.
    // Not re-entrant: the evaluation reaches NLib's callback through process-wide state.
    long MakeNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                   CvStdVector<curve*>& out) const override;
    // The curve's end points on the surface, without clamping.
    long GetEndPoints(point& start, point& end) const override;

private:
    // The (u, v) of the curve at t, clamped into a NURBS surface's rectangle.
    long EvaluateParameters(double t, point& uv) const;
    long LiftCurve(stacks* ws, double tolerance, double, const curve* uv, curve*& out) const;
    static long GetApproximateMinMaxBox(const CvNlibCurve* c, const CvNlibSurface* s,
                                        minmaxbox& box);

    CvNlibCurve* m_curve = nullptr;
    CvNlibSurface* m_surface = nullptr;
};

// The part of a base curve from a start point to an end point, both on the base. It has no
// parameter range of its own (1001); callers that need one use the base.
class CvNlib3DTrimmedCurve : public CvNlibCurve {
public:
    CvNlib3DTrimmedCurve() = default;
    ~CvNlib3DTrimmedCurve() override;

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    // Keeps a copy (a reversed copy) of base and the two points in place of what was held; a
    // failed copy changes nothing.
    long SetBaseCurve(const CvNlibCurve* base, point start, point end);
    long SetReversedBaseCurve(const CvNlibCurve* base, point start, point end);
    const CvNlibCurve* GetBaseCurve() const { return m_base; }

    long Transform(const rmatrix* m) override;
    // A box of base samples between the points, expanded by one per cent, when the base can
    // evaluate; else the base's box with the points.
    long GetMinMaxBox(minmaxbox& box) const override;
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinor3DTrimmed; }
    long GetTypeString(CvStdString& text) const override;
    // Neither copy carries the attribute chain.
    long MakeCopy(CvNlibCurve*& copy) const override;
    long MakeReversedCopy(CvNlibCurve*& copy) const override;
    long GetParameterRange(double& start, double& end) const override;
    bool CanEvaluate() const override;
    long Evaluate(double t, point& p) const override;
    bool NurbsParameterizationCorrect() const override;
    bool CanCorrectForNurbsParameterization() const override;
    long CorrectForNurbsParameterization(double t, double& nurbsT) const override;
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                         double tolerance, curve*& out) const override;
    // The base's NURBS form cut between the points, across the seam of a closed base if need be.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override;
    // The stored points.
    long GetEndPoints(point& start, point& end) const override;

private:
    long Keep(CvNlibCurve* base, const point& start, const point& end);
    static long GetApproximateMinMaxBox(const CvNlibCurve* base, const point& start,
                                        const point& end, minmaxbox& box);

    CvNlibCurve* m_base = nullptr;
    point m_start{};
    point m_end{};
};

// The parameter t of the point found on c nearest to p, snapped to a nearby knot: searched
// within five tolerances first, then without limit. 1001 when nothing is found.
long FindNurbsParameterOfPoint(curve* c, double tolerance, const point& p, point& found, double& t);

// Replaces the closed curve c by a new curve in ws running from t0 over the seam to t1.
long JoinAcrossNurbsSeam(curve*& c, stacks* ws, double tolerance, double t0, double t1);
