#pragma once

// Surfaces defined by other surfaces: the blend (fillet) between two surfaces and the N-sided
// patch, which are kept for what they describe and have no points of their own, and the offset
// surface, a base surface moved along its normal, whose NURBS form is approximated.

#include "CvNlibCurve.h"
#include "CvNlibSurface.h"
#include "CvStdVector.h"

#include "nlib/records.h"

// A fillet between a left and a right surface, touching them along two curves, with the two
// offset distances that made it. Holds copies of what it is given.
class CvNlibBlendSurface : public CvNlibSurface {
public:
    CvNlibBlendSurface() = default;
    ~CvNlibBlendSurface() override;

    using CvNlibSurface::BoundInfinite;
    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    // Replaces each held object by a copy of the given one that is not null; stores the offsets.
    long Create(const CvNlibSurface* leftSurface, const CvNlibCurve* leftCurve,
                const CvNlibSurface* rightSurface, const CvNlibCurve* rightCurve, double leftOffset,
                double rightOffset);

    const CvNlibSurface* GetLeftSurface() const { return m_leftSurface; }
    const CvNlibSurface* GetRightSurface() const { return m_rightSurface; }
    const CvNlibCurve* GetLeftCurve() const { return m_leftCurve; }
    const CvNlibCurve* GetRightCurve() const { return m_rightCurve; }
    double GetLeftOffset() const { return m_leftOffset; }
    double GetRightOffset() const { return m_rightOffset; }

    // The box of a bounded one of the two surfaces, widened by both offsets.
    long GetMinMaxBox(minmaxbox& box) const override;
    // Both surfaces; the curves stay.
    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorBlend; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    bool IsInfinite() const override;
    // Bounds each unbounded surface by the box widened by both offsets.
    long BoundInfinite(const minmaxbox* box) override;
    long MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh, double vLow,
                   double vHigh, surface*& out) const override;
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;

private:
    double Widening() const;

    CvNlibSurface* m_leftSurface = nullptr;
    CvNlibCurve* m_leftCurve = nullptr;
    CvNlibSurface* m_rightSurface = nullptr;
    CvNlibCurve* m_rightCurve = nullptr;
    double m_leftOffset = 0.0;
    double m_rightOffset = 0.0;
};

// One side of an N-sided patch: its boundary curve, its parameter-space curve and the surface
// next to it, all owned copies (any may be null).
class CvNlibPatchSide {
public:
    CvNlibPatchSide() = default;
    ~CvNlibPatchSide();
    CvNlibPatchSide(const CvNlibPatchSide&) = delete;
    CvNlibPatchSide& operator=(const CvNlibPatchSide&) = delete;

    // Replaces the three by copies, in order; a failing copy returns its status and the parts
    // already replaced stay.
    long Set(const CvNlibCurve* curve, const CvNlibCurve* uvCurve, const CvNlibSurface* surface);

    CvNlibCurve* GetCurve() const { return m_curve; }
    CvNlibCurve* GetUVCurve() const { return m_uvCurve; }
    CvNlibSurface* GetSurface() const { return m_surface; }

private:
    CvNlibCurve* m_curve = nullptr;
    CvNlibCurve* m_uvCurve = nullptr;
    CvNlibSurface* m_surface = nullptr;
};

// A patch bounded by N sides.
class CvNlibNSidedSurface : public CvNlibSurface {
public:
    CvNlibNSidedSurface() = default;
    ~CvNlibNSidedSurface() override;

    using CvNlibSurface::BoundInfinite;
    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    // Appends a copy of each side.
    long Create(const CvStdVector<CvNlibPatchSide*>& sides);
    long AddSide(const CvNlibCurve* curve, const CvNlibCurve* uvCurve,
                 const CvNlibSurface* surface);

    unsigned GetNumberSides() const { return m_sides.size(); }
    // An index not below the number of sides stops the process.
    CvNlibCurve* GetCurve(unsigned i) const { return m_sides[i]->GetCurve(); }
    CvNlibCurve* GetUVCurve(unsigned i) const { return m_sides[i]->GetUVCurve(); }
    CvNlibSurface* GetSurface(unsigned i) const { return m_sides[i]->GetSurface(); }

    // The box of the boundary curves; 1005 without sides.
    long GetMinMaxBox(minmaxbox& box) const override;
    // Each side's boundary curve and surface; the parameter-space curves stay.
    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorNSided; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    long MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh, double vLow,
                   double vHigh, surface*& out) const override;
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;

private:
    CvStdVector<CvNlibPatchSide*> m_sides;
};

// A base surface moved by a distance along its normal. Transformations are collected in the
// object's own workspace and applied to the NURBS form, not to the base.
class CvNlibOffsetSurface : public CvNlibSurface {
public:
    CvNlibOffsetSurface();
    ~CvNlibOffsetSurface() override;

    using CvNlibSurface::BoundInfinite;
    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;

    long Create(const CvNlibSurface* base, double distance);
    // With the offset indicator vector of the creating file.
    long Create(const CvNlibSurface* base, double nx, double ny, double nz, double distance);

    const CvNlibSurface* GetBaseSurface() const { return m_base; }
    bool IsNormalExplicit() const { return m_normalExplicit; }
    void GetNormal(double& nx, double& ny, double& nz) const;
    double GetOffsetDistance() const { return m_distance; }
    // The transformations applied since creation, which the base does not hold.
    const rmatrix& GetTransform() const { return m_transform; }

    // The base's box widened by the distance; the collected transformations are not applied.
    long GetMinMaxBox(minmaxbox& box) const override;
    long Transform(const rmatrix* m) override;
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorOffset; }
    long GetTypeString(CvStdString& text) const override;
    long MakeCopy(CvNlibSurface*& copy) const override;
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override;
    bool NurbsParameterizationCorrect() const override { return false; }
    bool IsInfinite() const override;
    long BoundInfinite(double umin, double umax, double vmin, double vmax) override;
    // The base bounded by the box widened by the distance.
    long BoundInfinite(const minmaxbox* box) override;
    // The approximated offset over the base's rectangle, within tolerance; 2324 when its
    // estimated size exceeds 64,000,000 bytes.
    long MakeNurbs(stacks* ws, double tolerance, surface*& out) const override;

private:
    CvNlibSurface* m_base = nullptr;
    bool m_normalExplicit = false;
    double m_normal[3];
    double m_distance;
    stacks m_workspace{};
    rmatrix m_transform{};
};

// The bytes that an approximated offset by d of base (degrees p and q) may need, within the
// tolerances; 0 where no estimate is made.
long EstimateOffsetSurfaceMemory(surface* base, double d, short p, short q, double tolerance1,
                                 double tolerance2, double& bytes);
