// Trimmed surfaces into one-face kit B-reps: which way the loops are trimmed (parameter space or
// model space), the second way after a failure of the first, and parameter-space loops carried
// into model space where the surface's parameters cannot be used.
#include "CvCommon.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConstruction.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceFromCurves.h"
#include "CvPointerVectorGuard.h"
#include "CvTSLibShared.h"

#include "IwBrep.h"

#include <memory>

namespace {

// Pieces of a parameter-space loop are split where their tangent turns by more than this.
constexpr double kBreakUpTolerance = 1e-5;

// The surface whose parameters decide for surface: an offset's base, else surface itself.
const CvNlibSurface* ParameterizedSurface(const CvNlibSurface* surface) {
    if (surface->GetMinorType() != CvNlibSurfaceMinorOffset)
        return surface;
    const CvNlibSurface* base = static_cast<const CvNlibOffsetSurface*>(surface)->GetBaseSurface();
    // An offset without a base is judged by its own parameters.
    return base ? base : surface;
}

// Whether the parameters of surface (for an offset, of its base) are those of its NURBS form.
bool IsParameterizationOwn(const CvNlibSurface* surface) {
    return ParameterizedSurface(surface)->NurbsParameterizationCorrect();
}

// A composite of curves on surface, one per piece of uv, in nlibStack.
long MakeLoopOnSurface(const CvNlibCurve* uv, const CvNlibSurface* surface, stacks* nlibStack,
                       CvStdAutoPtr<CvNlibCompositeCurve>& composite) {
    composite.reset(new CvNlibCompositeCurve);
    if (!composite.get())
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    CvStdVector<CvNlibCurve*> pieces;
    // The guard is never disarmed, so the pieces are deleted on return, whatever the outcome.
    const CvPointerVectorGuard<CvNlibCurve> piecesGuard(pieces);
    if (const long status = BreakUpCurve(uv, nlibStack, kBreakUpTolerance, pieces); status != 1000)
        return status;
    pieces.IsOkay();
    for (const CvNlibCurve* piece : pieces) {
        auto* onSurface = new CvNlibCurveOnSurface;
        if (!onSurface)
            return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
        // Until the composite is given the curve, it has no other owner and must be deleted by
        // hand.
        if (const long status = onSurface->SetCurveAndSurface(piece, surface); status != 1000) {
            delete onSurface;
            return status;
        }
        if (const long status = composite->AddCurve(onSurface); status != 1000)
            return status;
    }
    return 1000;
}

} // namespace

// A null out with status 1000 means that this shortcut does not apply and the loops must be used.
// Failures of the shortcut are reported the same way, except 1002, out of memory, which is passed
// on because another route would not help.
long CvNlibObjectToTSLib::ConvertWholeClosedSurface(const CvNlibTrimmedSurface* trimmed,
                                                    IwBrep*& out) {
    out = nullptr;
    if (!trimmed->IsOuterTrimLoopNatural() || trimmed->GetTrimLoops().size() != 0)
        return 1000;
    bool whole = false;
    // A surface that cannot tell whether it closes counts as one that does not.
    if (trimmed->GetSurface()->ClosesAllRound(whole) != 1000 || !whole)
        return 1000;
    IwSurface* kitSurface = nullptr;
    long status = ConvertSurface(trimmed->GetSurface(), true, kitSurface);
    if (status != 1000)
        return status == 1002 ? status : 1000;
    // MakeSingleFaceBrep takes over kitSurface, so nothing is left to delete here if it fails.
    status = MakeSingleFaceBrep(kitSurface, out);
    if (status != 1000)
        out = nullptr;
    return status == 1002 ? status : 1000;
}

// One of three grounds is enough: the parameters agree with the NURBS form for the surface itself,
// they do so for an offset's base, or the curves can be corrected to fit.
bool CvNlibObjectToTSLib::CanUseParameterLoops(const CvNlibTrimmedSurface* trimmed) const {
    if (!trimmed->HasParameterSpaceLoops())
        return false;
    const CvNlibSurface* surface = trimmed->GetSurface();
    return IsParameterizationOwn(surface) || surface->NurbsParameterizationCorrect() ||
           surface->CanCorrectForNurbsParameterization();
}

bool CvNlibObjectToTSLib::CanUseModelLoops(const CvNlibTrimmedSurface* trimmed) const {
    return trimmed->HasModelSpaceLoops();
}

// Judges by the kind of surface alone. An offset whose base has matching parameters, a tabulated
// cylinder and a simple cone go to model space even where their parameters would serve; the others
// follow their own NURBS parameterization.
bool CvNlibObjectToTSLib::ShouldWePreferParameterLoops(const CvNlibSurface* surface) const {
    switch (surface->GetMinorType()) {
    case CvNlibSurfaceMinorOffset:
        if (IsParameterizationOwn(surface))
            return false;
        break;
    case CvNlibSurfaceMinorTabulatedCylinder:
        return false;
    case CvNlibSurfaceMinorRuled:
        if (static_cast<const CvNlibRuledSurface*>(surface)->IsSimpleCone())
            return false;
        break;
    default:
        break;
    }
    return surface->NurbsParameterizationCorrect();
}

// The tests run from strongest to weakest: loops that look wrong rule parameter space out, even
// against the sender's preference; then the loops themselves may ask for it; only then does the
// kind of surface decide.
bool CvNlibObjectToTSLib::ShouldWePreferParameterLoops(const CvNlibTrimmedSurface* trimmed) const {
    if (!trimmed->DoParameterSpaceLoopsLookOkay())
        return false;
    // A loop's model-space curve that runs along a seam does not say on which side of it the
    // face lies; the sender's parameter-space curves do, so the sender's stated preference
    // for them is taken.
    if (CanUseParameterLoops(trimmed) &&
        (trimmed->AreAllParameterCurvesIsoCurves() || trimmed->DoAllLoopsPreferParameterSpace()))
        return true;
    return ShouldWePreferParameterLoops(trimmed->GetSurface());
}

// Tries the whole closed surface first and the loops only when that gives nothing. Writes out only
// when the attributes and the pointer check have succeeded too, and deletes the B-rep otherwise.
// ConvertSurface relies on this when it falls back to a plain face after a failure.
long CvNlibObjectToTSLib::ConvertTrimmedSurface(const CvNlibTrimmedSurface* trimmed, IwBrep*& out) {
    if (!trimmed || !trimmed->GetSurface())
        return 1001;
    IwBrep* made = nullptr;
    long status = ConvertWholeClosedSurface(trimmed, made);
    if (status == 1000 && !made)
        status = ConvertTrimmedSurfaceByLoops(trimmed, made);
    if (status != 1000)
        return status;
    std::unique_ptr<IwBrep> brep(made);
    if (status = ConvertAttributes(trimmed, brep.get()); status != 1000)
        return status;
    if (status = brep->ValidatePointers(); status != 1000)
        return status;
    out = brep.release();
    return 1000;
}

// Picks the route from what the loops offer. With one usable kind there is a single attempt; with
// both, the preferred one goes first and the other follows if it fails; with neither, parameter
// loops are carried into model space.
long CvNlibObjectToTSLib::ConvertTrimmedSurfaceByLoops(const CvNlibTrimmedSurface* trimmed,
                                                       IwBrep*& made) {
    const bool canParameter = CanUseParameterLoops(trimmed);
    const bool hasModel = CanUseModelLoops(trimmed);
    long status = 1000;
    if (!canParameter && hasModel) {
        status = ConvertTrimmedSurfaceModelLoops(trimmed, made);
    } else if (!canParameter) {
        // Carrying loops over needs parameter curves to start from and a surface that can be
        // evaluated; lacking either, there is no route left.
        if (!trimmed->HasParameterSpaceLoops() || !trimmed->GetSurface()->CanEvaluate())
            return 2313;
        // Declared before inModelSpace so that the stack used to build its curves is destroyed
        // after it.
        CvNlibStack nlibStack;
        CvStdAutoPtr<CvNlibTrimmedSurface> inModelSpace;
        status = ConvertTrimmedSurfaceFromParameterToModel(trimmed, nlibStack(), inModelSpace);
        if (status == 1000)
            status = ConvertTrimmedSurfaceModelLoops(inModelSpace.get(), made);
    } else if (!hasModel) {
        status = ConvertTrimmedSurfaceParameterLoops(trimmed, made);
    } else {
        // The preference is asked for only here, where both ways are open, so it sets the order
        // and never rules a way out.
        const bool parameterFirst = ShouldWePreferParameterLoops(trimmed);
        status = parameterFirst ? ConvertTrimmedSurfaceParameterLoops(trimmed, made)
                                : ConvertTrimmedSurfaceModelLoops(trimmed, made);
        // The first failure survives only in the log, since the second attempt's status replaces
        // it. A logger that fails ends the conversion before the second attempt.
        if (status != 1000) {
            const long logged = m_logger.SendWithReason(
                CvSeverityInfo,
                parameterFirst ? "Parameter space trim failed" : "Model space trim failed", status);
            if (logged != 1000)
                return logged;
            if (const long tried =
                    m_logger.Send(CvSeverityInfo, parameterFirst ? "Trying model space trim"
                                                                 : "Trying parameter space trim");
                tried != 1000)
                return tried;
            status = parameterFirst ? ConvertTrimmedSurfaceModelLoops(trimmed, made)
                                    : ConvertTrimmedSurfaceParameterLoops(trimmed, made);
        }
    }
    return status;
}

// Builds a trimmed surface on a copy of the source's surface, with each loop given only as a
// model-space curve. The result is handed over before the loops are added, so after a failure it
// may hold an unfinished surface; use it only on 1000.
long CvNlibObjectToTSLib::ConvertTrimmedSurfaceFromParameterToModel(
    const CvNlibTrimmedSurface* trimmed, stacks* nlibStack,
    CvStdAutoPtr<CvNlibTrimmedSurface>& result) {
    const CvNlibSurface* surface = trimmed->GetSurface();
    // Derivatives are required here, which is more than the caller checked: it asked only whether
    // points can be evaluated.
    if (const long status =
            cv_assert2(surface->CanEvaluateDeriv(), kTSLibNlibObjectSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    CvNlibSurface* copy = nullptr;
    if (const long status = surface->MakeCopy(copy); status != 1000)
        return status;
    // With true the trimmed surface owns the copy; before that, a failed allocation must delete it
    // by hand.
    auto* made = new CvNlibTrimmedSurface(copy, true);
    if (!made) {
        delete copy;
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    }
    result.reset(made);
    if (trimmed->IsOuterTrimLoopNatural()) {
        if (const long status = made->NaturalOuterTrimLoop(); status != 1000)
            return status;
    }
    // The loops are added below in their source order and made from the same curves, so what the
    // source states about order and orientation carries over.
    if (trimmed->AreTrimLoopsCorrectlyOrdered())
        made->MarkTrimLoopsCorrectlyOrdered();
    if (trimmed->AreTrimLoopsCorrectlyOriented())
        made->MarkTrimLoopsCorrectlyOriented();
    const CvStdVector<CvNlibTrimLoop*>& loops = trimmed->GetTrimLoops();
    loops.IsOkay();
    for (const CvNlibTrimLoop* source : loops) {
        CvStdAutoPtr<CvNlibCompositeCurve> composite;
        // The curves are laid on the source's surface, not on the copy held by made.
        if (const long status =
                MakeLoopOnSurface(source->GetParameterSpaceLoop(), surface, nlibStack, composite);
            status != 1000)
            return status;
        CvNlibTrimLoop* loop = nullptr;
        // No parameter-space curve is passed and model space is the stated preference, so the new
        // loop is trimmed by the composite alone.
        if (const long status = CvNlibTrimLoop::MakeTrimLoop(
                composite.get(), nullptr, CvNlibTrimLoopPreferenceModelSpace, true, loop);
            status != 1000)
            return status;
        // The loop has the composite now. Releasing it any earlier would leak it when MakeTrimLoop
        // fails.
        composite.release();
        if (const long status = made->AddTrimLoop(loop, true); status != 1000) {
            delete loop;
            return status;
        }
    }
    return 1000;
}
