#pragma once

// One closed boundary of a trimmed surface, as exchange formats give it: a curve in model space,
// a curve in the surface's (u, v) parameter space, or both, with the sender's statement of which
// of the two it trusts.

#include "CvNlibCurve.h"
#include "CvNlibObject.h"

#include "nlib/records.h"

class CvNlibSurface;

#include <cstdint>

// Which representation of a loop the sender prefers. The numbering is that of the IGES
// curve-on-surface entity, which the IGES writer emits unchanged.
enum CvNlibTrimLoopPreference : std::uint32_t {
    CvNlibTrimLoopPreferenceUnstated = 0,
    CvNlibTrimLoopPreferenceParameterSpace = 1,
    CvNlibTrimLoopPreferenceModelSpace = 2,
    CvNlibTrimLoopPreferenceEither = 3,
};

// A loop that owns its curves deletes them with itself; one that does not only refers to curves
// that belong to whoever built it, and replaces them by owned copies before changing them.
class CvNlibTrimLoop : public CvNlibObject {
public:
    CvNlibTrimLoop(CvNlibCurve* modelSpace, CvNlibCurve* parameterSpace, std::uint32_t preference,
                   bool ownsCurves)
        : m_ownsCurves(ownsCurves), m_modelSpace(modelSpace), m_parameterSpace(parameterSpace),
          m_preference(preference) {}
    ~CvNlibTrimLoop() override;

    // A new loop in out: 1000, or 1002 with a report and a null out when memory runs out.
    static long MakeTrimLoop(CvNlibCurve* modelSpace, CvNlibCurve* parameterSpace,
                             std::uint32_t preference, bool ownsCurves, CvNlibTrimLoop*& out);

    const CvNlibCurve* GetModelSpaceLoop() const { return m_modelSpace; }
    const CvNlibCurve* GetParameterSpaceLoop() const { return m_parameterSpace; }
    std::uint32_t GetPreference() const { return m_preference; }

    // A loop that owns copies of the curves, with the same preference and copies of the
    // attributes; copy is null on failure.
    long MakeCopy(CvNlibTrimLoop*& copy) const;
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // Reverses the direction of both curves; on failure the loop is unchanged.
    long Invert();

    long IsOkay() const override;
    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorTrimLoop; }
    // The model-space curve's box; all zero without one.
    long GetMinMaxBox(minmaxbox& box) const override;
    // Moves the model-space curve; parameter coordinates do not change when the model moves.
    long Transform(const rmatrix* m) override;

    // Whether writers derive the model-space curve from the parameter-space curve on surface:
    // the loop prefers that curve, and its own model-space curve is missing or does not start and
    // end within tolerance of where that curve does on surface.
    bool DerivesModelSpaceCurve(const CvNlibSurface* surface, double tolerance) const;
    // A new curve, owned by the caller, that runs in model space along the parameter-space curve
    // on surface; 1001 without the curve or the surface.
    long MakeLiftedCurve(const CvNlibSurface* surface, CvNlibCurve*& out) const;

    // Whether the parameter-space curve is there, has end points and closes within 0.1.
    bool DoesParameterSpaceLoopLookOkay() const;
    // Whether the parameter-space curve runs along lines of constant u or v; true without one.
    bool AreAllParameterCurvesIsoCurves() const;

private:
    // Replaces referred curves by owned copies; on failure the loop is unchanged.
    long TakeCurveOwnership();

    bool m_ownsCurves;
    CvNlibCurve* m_modelSpace;
    CvNlibCurve* m_parameterSpace;
    std::uint32_t m_preference;
};
