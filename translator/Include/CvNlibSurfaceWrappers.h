#pragma once

// Surfaces that are another surface seen differently: with the normal reversed, with u and v
// exchanged, with a linear change of parameters, with the parameterization declared unusable,
// or cut down to a parameter rectangle. Each wrapper owns a copy of its base and answers every
// surface operation through it.

#include "CvNlibSurface.h"
#include "CvStdAutoPtr.h"

// The base with its normal reversed: evaluation and ranges are the base's; only the NURBS form
// (its u direction reversed) and the minor type differ.
class CvNlibInvertedSurface : public CvNlibSurface {
public:
    CvNlibInvertedSurface() = default;
    ~CvNlibInvertedSurface() override;

    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    // Keeps a copy of base; a failed copy keeps the old base.
    long SetBaseSurface(const CvNlibSurface* base);
    const CvNlibSurface* GetBaseSurface() const { return m_base; }

    // The surface with reversed normal in its simplest form: an inverted offset surface is the
    // offset of the inverted base by the negated distance, and inverting an inverted wrapper
    // gives a copy of its base.
    static long MakeInvertedSurface(const CvNlibSurface* s, CvNlibSurface*& out);
    // The same into an owning pointer, which is unchanged on failure.
    static long MakeInvertedSurface(const CvNlibSurface* s, CvStdAutoPtr<CvNlibSurface>& out);

    long GetMinMaxBox(minmaxbox& box) const override;
    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorInverted; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override;
    long Evaluate(double u, double v, point& p) const override;
    bool CanEvaluateDeriv() const override;
    long EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    bool IsInfinite() const override;
    long BoundInfinite(double umin, double umax, double vmin, double vmax) override;
    long BoundInfinite(const minmaxbox* box) override;
    // The base's form with its normal reversed.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;
    unsigned CanFindDistanceToSurface() const override;
    long FindDistanceToSurface(point p, double& distance) const override;

private:
    CvNlibSurface* m_base = nullptr;
};

// The base with u and v exchanged.
class CvNlibSwappedSurface : public CvNlibSurface {
public:
    CvNlibSwappedSurface() = default;
    ~CvNlibSwappedSurface() override;

    using CvNlibSurface::MakeCopy;

    long SetBaseSurface(const CvNlibSurface* base);
    const CvNlibSurface* GetBaseSurface() const { return m_base; }

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorSwapped; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override;
    long Evaluate(double u, double v, point& p) const override;
    bool CanEvaluateDeriv() const override;
    long EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const override;
    bool NurbsParameterizationCorrect() const override;
    bool CanCorrectForNurbsParameterization() const override;
    long CorrectForNurbsParameterization(double u, double v, double& nu, double& nv) const override;
    bool IsInfinite() const override;
    long BoundInfinite(double umin, double umax, double vmin, double vmax) override;
    long BoundInfinite(const minmaxbox* box) override;
    long MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh, double vLow,
                   double vHigh, surface*& out) const override;
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;
    unsigned CanFindDistanceToSurface() const override;
    long FindDistanceToSurface(point p, double& distance) const override;

private:
    CvNlibSurface* m_base = nullptr;
};

// The base under a linear change of parameters: the wrapper's (u, v) is the base's
// (u uScale + uOffset, v vScale + vOffset).
class CvNlibReparameterizedSurface : public CvNlibSurface {
public:
    CvNlibReparameterizedSurface() = default;
    ~CvNlibReparameterizedSurface() override;

    using CvNlibSurface::MakeCopy;

    // 1001 when a scale is below 1e-8 in size (nothing changed).
    long Set(const CvNlibSurface* base, double uScale, double uOffset, double vScale,
             double vOffset);
    // The wrapper's range becomes the given one over the whole base range (a reversed interval
    // reverses the direction); 1001 for an interval shorter than 1e-8.
    long SetNewBounds(const CvNlibSurface* base, double uLow, double uHigh, double vLow,
                      double vHigh);
    const CvNlibSurface* GetBaseSurface() const { return m_base; }

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override {
        return CvNlibSurfaceMinorReparameterized;
    }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override;
    long Evaluate(double u, double v, point& p) const override;
    bool CanEvaluateDeriv() const override;
    long EvaluateDeriv(double u, double v, point& du, point& dv, point& duv) const override;
    // The base's, and both scales positive.
    bool NurbsParameterizationCorrect() const override;
    bool CanCorrectForNurbsParameterization() const override;
    long CorrectForNurbsParameterization(double u, double v, double& nu, double& nv) const override;
    bool IsInfinite() const override;
    long BoundInfinite(double umin, double umax, double vmin, double vmax) override;
    long BoundInfinite(const minmaxbox* box) override;
    long MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh, double vLow,
                   double vHigh, surface*& out) const override;
    // The base's form, its knots relabelled to the wrapper's range when the parameterizations
    // agree.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;
    unsigned CanFindDistanceToSurface() const override;
    long FindDistanceToSurface(point p, double& distance) const override;

private:
    double TranslateU(double u) const { return u * m_uScale + m_uOffset; }
    double TranslateV(double v) const { return v * m_vScale + m_vOffset; }
    double InvertU(double x) const { return (x - m_uOffset) / m_uScale; }
    double InvertV(double y) const { return (y - m_vOffset) / m_vScale; }

    CvNlibSurface* m_base = nullptr;
    double m_uScale = 1.0;
    double m_uOffset = 0.0;
    double m_vScale = 1.0;
    double m_vOffset = 0.0;
};

// The base whose parameterization must not be used: no points, no derivatives, no
// parameterization queries; the NURBS form, box and distances are the base's.
class CvNlibIgnoreParameterizationSurface : public CvNlibSurface {
public:
    CvNlibIgnoreParameterizationSurface() = default;
    ~CvNlibIgnoreParameterizationSurface() override;

    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    long SetBaseSurface(const CvNlibSurface* base);
    const CvNlibSurface* GetBaseSurface() const { return m_base; }

    // A new wrapper over a copy of s.
    static long MakeIgnoreParameterizationSurface(const CvNlibSurface* s, CvNlibSurface*& out);
    static long MakeIgnoreParameterizationSurface(const CvNlibSurface* s,
                                                  CvStdAutoPtr<CvNlibSurface>& out);

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override {
        return CvNlibSurfaceMinorIgnoreParameterization;
    }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    bool IsInfinite() const override;
    long BoundInfinite(const minmaxbox* box) override;
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;
    unsigned CanFindDistanceToSurface() const override;
    long FindDistanceToSurface(point p, double& distance) const override;

private:
    CvNlibSurface* m_base = nullptr;
};

// The base cut down to a parameter rectangle; never unbounded, no derivatives.
class CvNlibRectangularTrimmedSurface : public CvNlibSurface {
public:
    CvNlibRectangularTrimmedSurface() = default;
    ~CvNlibRectangularTrimmedSurface() override;

    using CvNlibSurface::BoundInfinite;
    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    // A bounded base clamps the rectangle into its range; an unbounded one keeps it as given.
    long Set(const CvNlibSurface* base, double uLow, double uHigh, double vLow, double vHigh);
    const CvNlibSurface* GetBaseSurface() const { return m_base; }

    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override {
        return CvNlibSurfaceMinorRectangularTrimmed;
    }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool CanEvaluate() const override;
    long Evaluate(double u, double v, point& p) const override;
    bool NurbsParameterizationCorrect() const override;
    bool CanCorrectForNurbsParameterization() const override;
    long CorrectForNurbsParameterization(double u, double v, double& nu, double& nv) const override;
    // The base's form over the stored rectangle.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;

private:
    CvNlibSurface* m_base = nullptr;
    double m_uLow = 0.0;
    double m_uHigh = 0.0;
    double m_vLow = 0.0;
    double m_vHigh = 0.0;
};

// The minor type of s seen through any number of inverted wrappers.
CvNlibSurfaceMinorType GetBaseType(const CvNlibSurface* s);
CvNlibSurfaceMinorType GetBaseType(const CvStdAutoPtr<CvNlibSurface>& s);
