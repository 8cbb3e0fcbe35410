// UV trim curve upkeep of CvTSLibTrimmingTools: every healing step reads the parameter-space
// trim curves of the edge uses, so they are cleared before faces change and made again after.

#include "CvTSLibTrimmingTools.h"

#include "CvCommon.h"
#include "CvStdString.h"
#include "CvTSLibShared.h"

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "iwos_ErrorMessage.h"

namespace {

constexpr long kCannotProject = 2323;

bool HasUVCurve(const IwEdgeuse& use) {
    return use.GetUVTrimCurvePointer() || (use.GetMate() && use.GetMate()->GetUVTrimCurvePointer());
}

// Calls visit for each face of brep in order until it answers other than 1000.
template <class Visit> long ForEachFace(const IwBrep* brep, Visit&& visit) {
    if (!brep)
        return 1001;
    IwTA<IwFace*> faces;
    long status = brep->GetFaces(faces);
    for (unsigned long i = 0; status == 1000 && i < faces.GetSize(); ++i)
        status = visit(faces[i]);
    return status;
}

// Whether some use of the face's loops has no UV trim curve, its own or its mate's, or a loop
// has no use to hold them. Read in place: every face is asked, most before each check.
bool LacksUVCurve(const IwFace& face) {
    for (unsigned long i = 0; i < face.GetNumChildren(); ++i) {
        const auto* loop = nmtlib::ObjectAs<const IwLoop>(face.GetChild(i));
        if (!loop)
            continue;
        const IwLoopuse* loopuse = loop->GetUpwardLoopuse();
        if (!loopuse)
            return true;
        for (unsigned long j = 0; j < loopuse->GetNumChildren(); ++j) {
            const auto* use = nmtlib::ObjectAs<const IwEdgeuse>(loopuse->GetChild(j));
            if (use && !HasUVCurve(*use))
                return true;
        }
    }
    return false;
}

} // namespace

long CvTSLibTrimmingTools::CreateUVTrimCurves(const IwFace* face) {
    long status = 1001;
    if (face) {
        unsigned long made = 0, kept = 0, vertexUses = 0;
        double deviation = 0.0, gap = 0.0, vertexDistance = 0.0;
        // The kit writes the curves into the uses; the face itself stays as it is.
        status = const_cast<IwFace*>(face)->CreateTrimCurves(
            1, nullptr, nullptr, made, kept, vertexUses, deviation, gap, vertexDistance);
    }
    if (status == 1000)
        return 1000;
    if (status == 1001)
        status = kCannotProject;
    const CvStdString text = CvLookupErrorMessage(status);
    iwos_ErrorMessage(status, kTSLibTrimSourceFile, __LINE__,
                      text.IsOkay() == 1000 ? text.c_str() : nullptr);
    return status;
}

long CvTSLibTrimmingTools::CreateUVTrimCurves(const IwBrep* brep) {
    return ForEachFace(brep, [](const IwFace* face) { return CreateUVTrimCurves(face); });
}

long CvTSLibTrimmingTools::CreateMissingUVTrimCurves(const IwFace* face) {
    return !face || LacksUVCurve(*face) ? CreateUVTrimCurves(face) : 1000;
}

long CvTSLibTrimmingTools::CreateMissingUVTrimCurves(const IwBrep* brep) {
    return ForEachFace(brep, [](const IwFace* face) { return CreateMissingUVTrimCurves(face); });
}

void CvTSLibTrimmingTools::ClearUVTrimCurves(const IwFace* face) {
    IwTA<IwEdge*> edges;
    if (!face || face->GetEdges(edges) != 1000)
        return;
    for (unsigned long e = 0; e < edges.GetSize(); ++e) {
        IwTA<IwEdgeuse*> uses;
        edges[e]->GetEdgeuses(uses);
        // Each use deletes the curve it holds; a use holding none leaves its mate's to the mate,
        // which is among the uses too, so every curve goes exactly once.
        for (unsigned long u = 0; u < uses.GetSize(); ++u)
            uses[u]->SetUVTrimCurve(nullptr);
    }
}

void CvTSLibTrimmingTools::ClearUVTrimCurves(const IwBrep* brep) {
    ForEachFace(brep, [](const IwFace* face) {
        ClearUVTrimCurves(face);
        return 1000L;
    });
}

long CvTSLibTrimmingTools::RedropUVTrimCurves(const IwFace* face) {
    ClearUVTrimCurves(face);
    return CreateUVTrimCurves(face);
}

long CvTSLibTrimmingTools::RedropUVTrimCurves(const IwBrep* brep) {
    ClearUVTrimCurves(brep);
    return CreateUVTrimCurves(brep);
}

int CvTSLibTrimmingTools::AreUVCurvesPresent(const IwLoop* loop) {
    IwTA<IwEdgeuse*> uses;
    if (!loop || !loop->GetUpwardLoopuse() || loop->GetUpwardLoopuse()->GetEdgeuses(uses) != 1000)
        return 0;
    for (unsigned long i = 0; i < uses.GetSize(); ++i)
        if (!HasUVCurve(*uses[i]))
            return 0;
    return 1;
}

int CvTSLibTrimmingTools::AreUVCurvesPresent(const IwFace* face) {
    return face && !LacksUVCurve(*face) ? 1 : 0;
}

int CvTSLibTrimmingTools::AreUVCurvesPresent(const IwBrep* brep) {
    return ForEachFace(brep,
                       [](const IwFace* face) { return AreUVCurvesPresent(face) ? 1000L : 0L; }) ==
                   1000
               ? 1
               : 0;
}
