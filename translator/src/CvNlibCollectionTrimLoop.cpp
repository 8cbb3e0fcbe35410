/*
 * Holds one loop that trims a surface as a pair of curves, one in model space and one in the
 * surface's parameter space, either of which may be missing. A single flag says whether the loop
 * owns both curves or borrows both. Operations that change the curves first make private copies of
 * borrowed ones, so a borrowed curve is not altered. New curves are complete before the old
 * pointers are replaced, which keeps the loop whole when a copy fails.
 */
#include "CvNlibCollectionTrimLoop.h"

#include "CvNlibCollectionShared.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibSurface.h"
#include "CvPointFunctions.h"

namespace {

// Ends of a parameter-space loop that lie at most this far apart close it.
constexpr double kParameterLoopGap = 0.1;

// A reversed copy of c, or null for a null c.
long ReversedCopy(const CvNlibCurve* c, CvNlibCurve*& copy) {
    copy = nullptr;
    return c ? c->MakeReversedCopy(copy) : 1000;
}

} // namespace

CvNlibTrimLoop::~CvNlibTrimLoop() {
    if (!m_ownsCurves)
        return;
    delete m_modelSpace;
    delete m_parameterSpace;
}

long CvNlibTrimLoop::MakeTrimLoop(CvNlibCurve* modelSpace, CvNlibCurve* parameterSpace,
                                  std::uint32_t preference, bool ownsCurves, CvNlibTrimLoop*& out) {
    out = new CvNlibTrimLoop(modelSpace, parameterSpace, preference, ownsCurves);
    return out ? 1000 : ReportCollectionOutOfMemory(__LINE__);
}

long CvNlibTrimLoop::MakeCopy(CvNlibTrimLoop*& copy) const {
    copy = nullptr;
    CvNlibCurve* modelSpace = nullptr;
    CvNlibCurve* parameterSpace = nullptr;
    const long status = CopyCurvePair(m_modelSpace, m_parameterSpace, modelSpace, parameterSpace);
    if (status != 1000)
        return status;
    CvNlibTrimLoop* made = new CvNlibTrimLoop(modelSpace, parameterSpace, m_preference, true);
    // Until the new loop exists nothing owns the two copies, so a failure here has to delete them
    // by hand.
    if (!made) {
        delete modelSpace;
        delete parameterSpace;
        return ReportCollectionOutOfMemory(__LINE__);
    }
    return FinishCopy(made, copy);
}

long CvNlibTrimLoop::TakeCurveOwnership() {
    if (m_ownsCurves)
        return 1000;
    CvNlibCurve* modelSpace = nullptr;
    CvNlibCurve* parameterSpace = nullptr;
    const long status = CopyCurvePair(m_modelSpace, m_parameterSpace, modelSpace, parameterSpace);
    if (status != 1000)
        return status;
    // The old pointers are overwritten without a delete because they were borrowed.
    m_modelSpace = modelSpace;
    m_parameterSpace = parameterSpace;
    m_ownsCurves = true;
    return 1000;
}

long CvNlibTrimLoop::Invert() {
    CvNlibCurve* modelSpace = nullptr;
    CvNlibCurve* parameterSpace = nullptr;
    long status = ReversedCopy(m_modelSpace, modelSpace);
    if (status != 1000)
        return status;
    status = ReversedCopy(m_parameterSpace, parameterSpace);
    if (status != 1000) {
        delete modelSpace;
        return status;
    }
    // Both reversed curves exist by now, so the old pair can go. A borrowed pair is left to its
    // owner, and the loop owns the new pair either way.
    if (m_ownsCurves) {
        delete m_modelSpace;
        delete m_parameterSpace;
    }
    m_modelSpace = modelSpace;
    m_parameterSpace = parameterSpace;
    m_ownsCurves = true;
    return 1000;
}

// True when the loop prefers parameter space and its model-space curve is missing or has an end
// farther than tolerance from the matching end lifted onto the surface. With tolerance 0.01, an
// end 0.02 away gives true, while two ends 0.005 away give false.
bool CvNlibTrimLoop::DerivesModelSpaceCurve(const CvNlibSurface* surface, double tolerance) const {
    if (!m_parameterSpace || m_preference != CvNlibTrimLoopPreferenceParameterSpace)
        return false;
    point uvStart{}, uvEnd{}, start{}, end{}, ownStart{}, ownEnd{};
    // Ends that cannot be found leave the derivation to decide.
    if (!m_modelSpace || !surface || !surface->CanEvaluate() ||
        m_parameterSpace->GetEndPoints(uvStart, uvEnd) != 1000 ||
        surface->Evaluate(uvStart.x, uvStart.y, start) != 1000 ||
        surface->Evaluate(uvEnd.x, uvEnd.y, end) != 1000 ||
        m_modelSpace->GetEndPoints(ownStart, ownEnd) != 1000)
        return true;
    return Distance(start, ownStart) > tolerance || Distance(end, ownEnd) > tolerance;
}

long CvNlibTrimLoop::MakeLiftedCurve(const CvNlibSurface* surface, CvNlibCurve*& out) const {
    out = nullptr;
    if (!m_parameterSpace || !surface)
        return 1001;
    return CvNlibCurveOnSurface::MakeCurveOnSurface(m_parameterSpace, surface, out);
}

long CvNlibTrimLoop::IsOkay() const {
    if (m_modelSpace) {
        const long status = m_modelSpace->IsOkay();
        if (status != 1000)
            return status;
    }
    return m_parameterSpace ? m_parameterSpace->IsOkay() : 1000;
}

long CvNlibTrimLoop::GetMinMaxBox(minmaxbox& box) const {
    if (m_modelSpace)
        return m_modelSpace->GetMinMaxBox(box);
    box = minmaxbox{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    return 1000;
}

long CvNlibTrimLoop::Transform(const rmatrix* m) {
    const long status = TakeCurveOwnership();
    if (status != 1000)
        return status;
    // The parameter-space curve stays as it is, since it is measured in the surface's parameters
    // and not in model space.
    return m_modelSpace ? m_modelSpace->Transform(m) : 1000;
}

bool CvNlibTrimLoop::DoesParameterSpaceLoopLookOkay() const {
    point start{};
    point end{};
    if (!m_parameterSpace || m_parameterSpace->GetEndPoints(start, end) != 1000)
        return false;
    // Ends at (0, 0) and (0.03, 0.04) are 0.05 apart and pass; ends one unit apart do not.
    return Distance(start, end) <= kParameterLoopGap;
}

bool CvNlibTrimLoop::AreAllParameterCurvesIsoCurves() const {
    return !m_parameterSpace || m_parameterSpace->IsIsoParameterCurveLoop();
}
