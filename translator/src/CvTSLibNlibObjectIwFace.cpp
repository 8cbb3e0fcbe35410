#include "CvTSLibToNlibObject.h"

#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveComposite.h"
#include "CvStdAutoPtr.h"
#include "CvTSLibShared.h"
#include "CvTSLibTrimmingTools.h"

#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwLoopuse.h"

namespace {

// The gap the parameter-space loop of a face closes with straight pieces.
constexpr double kUVGapTolerance = 0.001;

// Appends curve to loop as it runs or reversed.
long AppendTo(CvNlibCompositeCurve& loop, const CvNlibCurve* curve, bool reversed) {
    return reversed ? loop.AddReversedCopyOfCurve(curve) : loop.AddCopyOfCurve(curve);
}

} // namespace

long CvTSLibToNlibObject::ConvertIwLoop(const IwLoopuse* loopuse, bool reverse,
                                        const CvNlibSurface* uvSurface, CvNlibTrimLoop*& out) {
    out = nullptr;
    if (!loopuse)
        return 1001;
    IwTA<IwEdgeuse*> uses;
    if (loopuse->GetEdgeuses(uses) != IW_SUCCESS)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    if (reverse)
        uses.ReverseOrder();

    CvStdAutoPtr<CvNlibCompositeCurve> model(new CvNlibCompositeCurve);
    CvStdAutoPtr<CvNlibCompositeCurve> uv(new CvNlibCompositeCurve);
    if (!model.get() || !uv.get())
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        const IwEdgeuse* use = uses[i];
        // Trim curves run along the edge, so a use against its edge takes them reversed.
        const bool reversed = (use->GetOrientation() == 2) != reverse;
        // A vertex use (a collapsed side) has no edge and adds nothing in model space.
        if (const IwEdge* edge = use->GetEdge()) {
            CvNlibCurve* converted = nullptr;
            long status = ConvertIwCurve(edge->GetCurve(), edge->GetInterval(), converted);
            if (status != 1000)
                return status;
            CvStdAutoPtr<CvNlibCurve> curve(converted);
            if ((status = AppendTo(*model, curve.get(), reversed)) != 1000)
                return status;
        }
        const IwCurve* trim = use->GetUVTrimCurvePointer();
        if (!trim && use->GetMate())
            trim = use->GetMate()->GetUVTrimCurvePointer();
        long status = cv_assert2(trim != nullptr, kTSLibNlibObjectSourceFile, __LINE__, 1005);
        if (status != 1000)
            return status;
        CvNlibCurve* converted = nullptr;
        if ((status = ConvertIwCurve(trim, converted)) != 1000)
            return status;
        CvStdAutoPtr<CvNlibCurve> curve(converted);
        if ((status = AppendTo(*uv, curve.get(), reversed)) != 1000)
            return status;
    }

    long status = model->FixupOrientations();
    if (status != 1000)
        return status;
    if (!uvSurface) {
        uv.reset(nullptr);
    } else if ((status = uv->FixupOrientations(uvSurface)) != 1000 ||
               (status = uv->FillInGaps(kUVGapTolerance, true)) != 1000) {
        return status;
    }
    status = CvNlibTrimLoop::MakeTrimLoop(model.get(), uv.get(),
                                          CvNlibTrimLoopPreferenceParameterSpace, true, out);
    if (status == 1000) {
        model.release();
        uv.release();
    }
    return status;
}

long CvTSLibToNlibObject::ConvertIwFace(const IwFace* face, CvNlibObject*& out) {
    out = nullptr;
    if (!face || !face->GetUpwardFaceuse())
        return 1001;
    CvNlibSurface* surface = nullptr;
    long status = ConvertIwSurface(face->GetSurface(), surface);
    if (status != 1000)
        return status;
    CvNlibTrimmedSurface* made = nullptr;
    if ((status = CvNlibTrimmedSurface::MakeTrimmedSurface(surface, true, made)) != 1000) {
        delete surface;
        return status;
    }
    CvStdAutoPtr<CvNlibTrimmedSurface> trimmed(made);

    // The upward use's loop uses run as the face's loops do (a loop use's own orientation is the
    // loop's role, outer or hole), so the loops turn over only with a use against its face.
    const bool reverse = face->GetUpwardFaceuse()->GetOrientation() != 1;
    if ((status = CvTSLibTrimmingTools::CreateUVTrimCurves(face)) != 1000)
        return status;
    IwTA<IwLoopuse*> loopuses;
    if (face->GetUpwardLoopuses(loopuses) != IW_SUCCESS)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // Parameter-space loops are kept only where the surface's parameters are its NURBS form's.
    const CvNlibSurface* uvSurface = surface->NurbsParameterizationCorrect() ? surface : nullptr;
    for (unsigned long i = 0; i < loopuses.GetSize(); ++i) {
        CvNlibTrimLoop* loop = nullptr;
        status = ConvertIwLoop(loopuses[i], reverse, uvSurface, loop);
        if (status != 1000)
            return status;
        if ((status = trimmed->AddTrimLoop(loop, true)) != 1000) {
            delete loop;
            return status;
        }
    }
    trimmed->MarkTrimLoopsCorrectlyOrdered();
    trimmed->MarkTrimLoopsCorrectlyOriented();
    if (surface->IsInfinite() && (status = trimmed->BindInfiniteSurface()) != 1000)
        return status;
    out = trimmed.release();
    return 1000;
}
