// CvTSLibTrimmingTools: which loop of a face is its outer boundary, and putting it first.

#include "CvTSLibTrimmingTools.h"

#include "CvCommon.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwVertex.h"
#include "iwos_ErrorMessage.h"

#include <utility>

namespace {

// Gives both uses of loop, the upward one and its mate, the orientation.
void SetLoopOrientation(const IwLoop& loop, IwOrTy orientation) {
    if (IwLoopuse* upward = loop.GetUpwardLoopuse()) {
        upward->SetOrientation(orientation);
        if (IwLoopuse* mate = upward->GetMate())
            mate->SetOrientation(orientation);
    }
}

void SetLoopOrientations(const IwTA<IwLoop*>& loops, IwOrTy orientation) {
    for (unsigned long i = 0; i < loops.GetSize(); ++i)
        SetLoopOrientation(*loops[i], orientation);
}

// The loops' running directions read from the face's oriented trim boundary, which closes a
// loop round a pole or across a seam; empty when the boundary cannot be made.
long BoundaryOrientations(const IwFace& face, IwTA<IwOrTy>& orientations) {
    orientations.RemoveAll();
    const long status = CvTSLibTrimmingTools::ComputeLoopOrientations(face, orientations);
    if (status == 1002)
        return status;
    if (status != 1000)
        orientations.RemoveAll();
    return 1000;
}

// Sorts the loops by the kit's reading of their running direction: outer candidates (1) and
// the others. A loop the reading cannot tell (0), one that does not close in parameter space,
// is read from the trim boundary; when that cannot tell either, it counts as a hole (2).
long SortLoops(const IwFace& face, const IwTA<IwLoop*>& loops, int thorough, IwTA<IwLoop*>& outer,
               IwTA<IwLoop*>& others) {
    outer.RemoveAll();
    others.RemoveAll();
    IwTA<IwOrTy> boundary;
    bool boundaryRead = false;
    for (unsigned long i = 0; i < loops.GetSize(); ++i) {
        IwOrTy orientation = IW_OT_UNSET;
        if (const long status =
                face.ComputeLoopOrientation(*loops[i], orientation, nullptr, thorough);
            status != 1000)
            return status;
        if (orientation == IW_OT_UNSET && !boundaryRead) {
            if (const long status = BoundaryOrientations(face, boundary); status != 1000)
                return status;
            boundaryRead = true;
        }
        if (orientation == IW_OT_UNSET && i < boundary.GetSize())
            orientation = boundary[i];
        if (orientation == IW_OT_UNSET)
            orientation = IW_OT_OPPOSITE;
        if (const long status = (orientation == IW_OT_SAME ? outer : others).Add(loops[i]);
            status != 1000)
            return status;
        SetLoopOrientation(*loops[i], orientation);
    }
    return 1000;
}

// Whether loop's parameter-space box lies within that of one of the loops other than itself.
long LiesInsideOneOf(const IwLoop& loop, const IwTA<IwLoop*>& loops, bool& inside) {
    inside = false;
    const IwLoopuse* use = loop.GetUpwardLoopuse();
    for (unsigned long i = 0; use != nullptr && i < loops.GetSize() && !inside; ++i) {
        const IwLoopuse* around = loops[i]->GetUpwardLoopuse();
        if (loops[i] == &loop || around == nullptr)
            continue;
        unsigned relation = 0;
        if (const long status = CvTSLibTrimmingTools::LoopuseContainment(*around, *use, relation);
            status != 1000)
            return status;
        inside = relation == 1;
    }
    return 1000;
}

// Outer candidates that lie inside another candidate, and not inside a hole (an island would),
// are holes running the wrong way: each is turned round to run as a hole and joins the others.
// Candidates that all lie inside one another (alike boxes) tell nothing and are left alone.
long TurnEnclosedCandidatesIntoHoles(IwTA<IwLoop*>& outer, IwTA<IwLoop*>& others, int& changed) {
    if (outer.GetSize() < 2)
        return 1000;
    IwTA<IwLoop*> enclosed;
    for (unsigned long i = 0; i < outer.GetSize(); ++i) {
        bool inCandidate = false;
        bool inHole = false;
        long status = LiesInsideOneOf(*outer[i], outer, inCandidate);
        if (status == 1000 && inCandidate)
            status = LiesInsideOneOf(*outer[i], others, inHole);
        if (status == 1000 && inCandidate && !inHole)
            status = enclosed.Add(outer[i]);
        if (status != 1000)
            return status;
    }
    if (enclosed.IsEmpty() || enclosed.GetSize() == outer.GetSize())
        return 1000;
    for (unsigned long i = 0; i < enclosed.GetSize(); ++i) {
        unsigned long at = 0;
        outer.FindElement(enclosed[i], at);
        long status = outer.RemoveAt(at);
        if (status == 1000)
            status = enclosed[i]->FlipLoopOrientation();
        if (status != 1000)
            return status;
        SetLoopOrientation(*enclosed[i], IW_OT_OPPOSITE);
        if (status = others.Add(enclosed[i]); status != 1000)
            return status;
    }
    changed = 1;
    return 1000;
}

} // namespace

long CvTSLibTrimmingTools::FixTrimLoopOrder(IwFace& face, int& changed) {
    changed = 0;
    IwTA<IwLoop*> loops;
    if (const long status = face.GetLoops(loops); status != 1000)
        return status;
    if (loops.IsEmpty())
        return 1001;
    IwTA<IwLoop*> outer;
    IwTA<IwLoop*> others;
    if (const long status = SortLoops(face, loops, 0, outer, others); status != 1000)
        return status;
    // The quick reading takes each curve's ends and middle only, which misreads a curve that
    // turns back on itself (a hairpin); any reading that would change the face is confirmed by
    // the thorough one first.
    if (outer.GetSize() != 1)
        if (const long status = SortLoops(face, loops, 1, outer, others); status != 1000)
            return status;
    if (const long status = TurnEnclosedCandidatesIntoHoles(outer, others, changed); status != 1000)
        return status;

    // Upside down: no loop, or all loops but one, run as an outer boundary.
    const bool upsideDown = outer.GetSize() != 1 &&
                            (outer.IsEmpty() || (outer.GetSize() >= 2 && others.GetSize() == 1));
    if (upsideDown) {
        if (others.GetSize() != 1)
            iwos_ErrorMessage(1001, nullptr, 0, nullptr);
        if (const long status = face.FlipFaceOrientation(); status != 1000)
            return status;
        std::swap(outer, others);
        SetLoopOrientations(others, IW_OT_OPPOSITE);
        SetLoopOrientations(outer, IW_OT_SAME);
    }

    // Several outer boundaries and no hole: each further one becomes a face of its own.
    if (outer.GetSize() >= 2 && others.IsEmpty()) {
        changed = 1;
        if (outer[0] != loops[0])
            if (const long status = MoveLoopToFront(*outer[0]); status != 1000)
                return status;
        IwBrep* brep = face.GetBrep();
        if (brep == nullptr)
            return 1001;
        for (unsigned long i = 1; i < outer.GetSize(); ++i) {
            IwFace* split = nullptr;
            if (const long status = brep->MakeFaceFromLoopOnFace(&face, outer[i], split);
                status != 1000)
                return status;
        }
        return 1000;
    }

    if (const long status = cv_assert2(outer.GetSize() == 1, __FILE__, __LINE__, 1005);
        status != 1000)
        return status;
    if (outer[0] != loops[0]) {
        if (const long status = MoveLoopToFront(*outer[0]); status != 1000)
            return status;
        changed = 1;
    }
    return 1000;
}

long CvTSLibTrimmingTools::CheckOuterLoopContainsOthers(IwFace& face, int& changed) {
    changed = 0;
    IwTA<IwLoopuse*> uses;
    if (const long status = face.GetUpwardLoopuses(uses); status != 1000)
        return status;
    for (unsigned long i = 1; i < uses.GetSize(); ++i) {
        unsigned relation = 0;
        if (const long status = LoopuseContainment(*uses[0], *uses[i], relation); status != 1000)
            return status;
        // The second loop inside the first settles it.
        if (i == 1 && relation == 1)
            return 1000;
        if (relation != 2)
            continue;
        SetLoopOrientation(*uses[i]->GetLoop(), IW_OT_SAME);
        SetLoopOrientation(*uses[0]->GetLoop(), IW_OT_OPPOSITE);
        const long status = MoveLoopToFront(*uses[i]->GetLoop());
        if (status == 1000)
            changed = 1;
        return status;
    }
    return 1000;
}

long CvTSLibTrimmingTools::LoopuseContainment(const IwLoopuse& first, const IwLoopuse& second,
                                              unsigned& relation) {
    IwExtent2d firstBox;
    IwExtent2d secondBox;
    if (const long status = GetLoopuseUVExtent(first, firstBox); status != 1000)
        return status;
    if (const long status = GetLoopuseUVExtent(second, secondBox); status != 1000)
        return status;
    relation = secondBox.IsContainedBy(firstBox) ? 1 : firstBox.IsContainedBy(secondBox) ? 2 : 0;
    return 1000;
}

long CvTSLibTrimmingTools::GetLoopuseUVExtent(const IwLoopuse& loopuse, IwExtent2d& extent) {
    IwTA<IwEdgeuse*> uses;
    if (const long status = loopuse.GetEdgeuses(uses); status != 1000)
        return status;
    IwExtent2d box;
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        const IwCurve* curve = uses[i]->GetUVTrimCurvePointer();
        if (curve == nullptr && uses[i]->GetMate() != nullptr)
            curve = uses[i]->GetMate()->GetUVTrimCurvePointer();
        if (curve == nullptr)
            continue;
        IwExtent3d curveBox;
        if (const long status = curve->CalculateBoundingBox(curve->GetNaturalInterval(), curveBox);
            status != 1000)
            return status;
        box = box.Union(IwExtent2d(IwVector2d(curveBox.GetMin().x, curveBox.GetMin().y),
                                   IwVector2d(curveBox.GetMax().x, curveBox.GetMax().y)));
    }
    extent = box;
    return 1000;
}

long CvTSLibTrimmingTools::CheckLoopForMiniHourglass(const IwLoop& loop) {
    IwTA<IwEdgeuse*> uses;
    if (const long status = GetLoopEdgeuses(loop, uses); status != 1000)
        return status;
    if (uses.GetSize() < 2)
        return 1000;
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        const IwEdge* edge = uses[i]->GetEdge();
        if (edge == nullptr || edge->GetStartVertex() != edge->GetEndVertex() ||
            edge->GetCurve() == nullptr)
            continue;
        double length = 0.0;
        if (const long status =
                edge->GetCurve()->ApproximateLength(edge->GetInterval(), 11, length);
            status != 1000)
            return status;
        if (length < 0.001)
            return 1001;
    }
    return 1000;
}

long CvTSLibTrimmingTools::GetLoopEdgeuses(const IwLoop& loop, IwTA<IwEdgeuse*>& uses) {
    const IwLoopuse* loopuse = loop.GetUpwardLoopuse();
    return loopuse == nullptr ? 1001 : loopuse->GetEdgeuses(uses);
}

long CvTSLibTrimmingTools::MoveLoopToFront(IwLoop& loop) {
    IwTA<IwLoopuse*> uses;
    if (const long status = loop.GetLoopuses(uses); status != 1000)
        return status;
    if (uses.GetSize() != 2 || uses[0]->GetFaceuse() == nullptr || uses[1]->GetFaceuse() == nullptr)
        return 1006;
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        IwFaceuse* owner = uses[i]->GetFaceuse();
        if (const long status = owner->Remove(uses[i]); status != 1000)
            return status;
        if (const long status = owner->PreInsert(uses[i]); status != 1000)
            return status;
    }
    return 1000;
}
