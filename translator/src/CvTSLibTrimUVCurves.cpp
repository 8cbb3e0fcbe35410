// UV trim curve upkeep of CvTSLibTrimmingTools: every healing step reads the parameter-space
// trim curves of the edge uses, so they are cleared before faces change and made again after.

#include "CvTSLibTrimmingTools.h"

#include "CvCommon.h"
#include "CvPointFunctions.h"
#include "CvStdString.h"
#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "IwVertex.h"
#include "iwos_ErrorMessage.h"

#include <algorithm>

namespace {

constexpr long kCannotProject = 2323;
// The steps by which an edge's tolerance is raised until the kit can drop it onto a face.
constexpr double kToleranceStep = 4.0;
// The tolerance the steps start from for an edge without one, in a B-rep without one.
constexpr double kSmallestTolerance = 1e-6;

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

// The kit's status for making the face's missing trim curves.
long AskKitForTrimCurves(const IwFace* face) {
    if (!face)
        return 1001;
    unsigned long made = 0, kept = 0, vertexUses = 0;
    double deviation = 0.0, gap = 0.0, vertexDistance = 0.0;
    // The kit writes the curves into the uses; the face itself stays as it is.
    return const_cast<IwFace*>(face)->CreateTrimCurves(1, nullptr, nullptr, made, kept, vertexUses,
                                                       deviation, gap, vertexDistance);
}

// status, with a kit 1001 read as an edge that cannot be dropped, reported to the kit's error
// hook unless it is 1000.
long Reported(long status) {
    if (status == 1000)
        return 1000;
    if (status == 1001)
        status = kCannotProject;
    const CvStdString text = CvLookupErrorMessage(status);
    iwos_ErrorMessage(status, kTSLibTrimSourceFile, __LINE__,
                      text.IsOkay() == 1000 ? text.c_str() : nullptr);
    return status;
}

// What the file claims for edge: the larger of its vertices' tolerances (the largest tolerance
// of the edges and faces meeting there, as read) and its B-rep's. 0 without any.
double ClaimedTolerance(const IwEdge& edge) {
    double claimed = edge.GetBrep() ? edge.GetBrep()->GetTolerance() : 0.0;
    for (const IwVertex* vertex : {edge.GetStartVertex(), edge.GetEndVertex()})
        if (vertex && vertex->GetTolerance() > claimed)
            claimed = vertex->GetTolerance();
    return claimed;
}

// The least of the edge's tolerance times 4, 16, 64 and so on, up to limit, with which the kit
// drops the edge onto surface in one piece: a curve may lie off a surface, or outside its
// bounds, where the kit finds no foot of it closer than the bounds. 0 where there is none.
long LeastDroppingTolerance(const IwSurface& surface, const IwEdge& edge, double limit,
                            double& tolerance) {
    tolerance = 0.0;
    // The kit drops an edge with the larger of its own tolerance and its B-rep's.
    double own = edge.GetTolerance();
    if (const IwBrep* brep = edge.GetBrep(); brep && brep->GetTolerance() > own)
        own = brep->GetTolerance();
    if (!(own > 0.0))
        own = kSmallestTolerance;
    for (double trial = kToleranceStep * own; trial <= limit; trial *= kToleranceStep) {
        double distance = 0.0;
        IwTA<IwBSplineCurve*> pieces;
        const long status =
            surface.DropCurve(edge.GetContext(), surface.GetNaturalUVDomain(), *edge.GetCurve(),
                              edge.GetInterval(), trial, distance, pieces);
        const unsigned long count = pieces.GetSize();
        for (unsigned long k = 0; k < count; ++k)
            delete pieces[k];
        if (status == 1002)
            return status;
        if (status == 1000 && count == 1) {
            tolerance = trial;
            return 1000;
        }
    }
    return 1000;
}

// For each use of the face without a trim curve whose edge the kit cannot drop onto the face's
// surface within the edge's tolerance: the edge takes the least tolerance with which it can, up
// to the limit of what the file claims for it, and is counted in raises. The edge's vertices
// keep theirs, so that what the file claims for their other edges stays as read.
long RaiseTolerancesOffSurface(IwFace& face, CvToleranceRaises& raises, bool& raised) {
    raised = false;
    const IwSurface* surface = face.GetSurface();
    if (!surface)
        return 1001;
    for (unsigned long i = 0; i < face.GetNumChildren(); ++i) {
        const auto* loop = nmtlib::ObjectAs<const IwLoop>(face.GetChild(i));
        const IwLoopuse* loopuse = loop ? loop->GetUpwardLoopuse() : nullptr;
        for (unsigned long j = 0; loopuse && j < loopuse->GetNumChildren(); ++j) {
            const auto* use = nmtlib::ObjectAs<const IwEdgeuse>(loopuse->GetChild(j));
            IwEdge* edge = use ? use->GetEdge() : nullptr;
            if (!edge || !edge->GetCurve() || HasUVCurve(*use))
                continue;
            double deviation = 0.0;
            IwCurve* made = nullptr;
            if (use->CreateUVTrimCurve(surface, deviation, made) == 1000) {
                delete made;
                continue;
            }
            const double claimed = std::max(ClaimedTolerance(*edge), kSmallestTolerance);
            double wanted = 0.0;
            if (const long status = LeastDroppingTolerance(
                    *surface, *edge, CvToleranceRaises::Limit(claimed), wanted);
                status != 1000)
                return status;
            if (wanted == 0.0)
                continue;
            if (const long status = edge->SetTolerance(wanted, 0); status != 1000)
                return status;
            raises.Add(wanted, claimed, claimed);
            raised = true;
        }
    }
    return 1000;
}

} // namespace

long CvTSLibTrimmingTools::CreateUVTrimCurves(const IwFace* face) {
    return Reported(AskKitForTrimCurves(face));
}

double CvToleranceRaises::Limit(double claimed) {
    return 2.0 * ClosingGap(claimed);
}

void CvToleranceRaises::Add(double raised, double claimed, double allowed) {
    if (!(raised > allowed))
        return;
    ++edges;
    largest = std::max(largest, raised);
    largestRatio = std::max(largestRatio, raised / claimed);
}

long CvTSLibTrimmingTools::CreateUVTrimCurvesRaisingTolerances(IwFace* face,
                                                               CvToleranceRaises& raises) {
    long status = AskKitForTrimCurves(face);
    if (status != 1001 || !face)
        return Reported(status);
    bool raised = false;
    if ((status = RaiseTolerancesOffSurface(*face, raises, raised)) != 1000)
        return Reported(status);
    return Reported(raised ? AskKitForTrimCurves(face) : 1001);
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
