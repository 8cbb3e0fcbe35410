/*
 * Builds, merges, deletes and turns over B-rep topology by setting the links of its elements
 * directly. The Add functions go through Make, which allocates an element, lists it and sets its
 * owner; they link a use to what it uses, and the Pair functions then tie two existing uses
 * together. A merge has two steps: ReserveMerge does what can fail, and MoveTopology then relies
 * on that room. Turning over works on paired uses and keeps each face's and loop's upward use in
 * step with the orientations.
 */
#include "topology_editor.h"

#include "IwCurve.h"
#include "IwSurface.h"

#include <algorithm>
#include <utility>

template <class T, class Base, class... Args>
long IwTopologyEditor::Make(IwTopology& owner, IwTA<Base*>& list, T*& made, Args&&... args) {
    made = new (owner) T(std::forward<Args>(args)...);
    // This form of new is noexcept, so a failed allocation gives null and no constructor runs.
    if (made == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    if (long status = list.Add(made); status != IW_SUCCESS) {
        delete made;
        made = nullptr;
        return status;
    }
    IwTopology::SetOwnerOf(*made, &owner);
    return IW_SUCCESS;
}

long IwTopologyEditor::AddRegion(IwBrep& brep, IwRegion*& region) {
    return Make(brep, brep.m_children, region);
}

long IwTopologyEditor::AddShell(IwRegion& region, IwShellType type, IwShell*& shell) {
    return Make(region, region.m_children, shell, type);
}

long IwTopologyEditor::AddVertex(IwBrep& brep, const IwVector3d& point, IwVertex*& vertex) {
    return Make(brep, brep.m_vertices, vertex, point);
}

// The edge only refers to its vertices and does not own them; either may be null here, as neither
// is looked into.
long IwTopologyEditor::AddEdge(IwBrep& brep, IwVertex* start, IwVertex* end, IwEdge*& edge) {
    long status = Make(brep, brep.m_edges, edge);
    if (status == IW_SUCCESS) {
        edge->m_pStart = start;
        edge->m_pEnd = end;
    }
    return status;
}

long IwTopologyEditor::AddFace(IwBrep& brep, IwFace*& face) {
    return Make(brep, brep.m_faces, face);
}

long IwTopologyEditor::AddLoop(IwFace& face, IwLoop*& loop) {
    return Make(face, face.m_children, loop);
}

long IwTopologyEditor::AddFaceuse(IwShell& shell, IwFace& face, IwOrTy orientation,
                                  IwFaceuse*& faceuse) {
    long status = Make(shell, shell.m_children, faceuse);
    if (status == IW_SUCCESS) {
        faceuse->m_pFace = &face;
        faceuse->m_orientation = orientation;
    }
    return status;
}

long IwTopologyEditor::AddLoopuse(IwFaceuse& faceuse, IwLoop& loop, IwOrTy orientation,
                                  IwLoopuse*& loopuse) {
    long status = Make(faceuse, faceuse.m_children, loopuse);
    if (status == IW_SUCCESS) {
        loopuse->m_pLoop = &loop;
        loopuse->m_orientation = orientation;
    }
    return status;
}

long IwTopologyEditor::AddEdgeuse(IwOwningTopology& owner, IwEdge* edge, IwVertex* vertex,
                                  IwOrTy orientation, IwEdgeuse*& edgeuse) {
    long status = Make(owner, owner.m_children, edgeuse);
    if (status == IW_SUCCESS) {
        edgeuse->m_pEdge = edge;
        // A vertex is kept only for a vertex use; when edge is given, the vertex argument is
        // ignored.
        edgeuse->m_pVertex = edge == nullptr ? vertex : nullptr;
        edgeuse->m_orientation = orientation;
    }
    return status;
}

long IwTopologyEditor::AddSheetFace(IwBrep& brep, IwFace*& face, IwFaceuse*& upward,
                                    IwFaceuse*& downward) {
    IwShell* shell = nullptr;
    // The infinite region must exist already, so a new B-rep needs EnsureInfiniteRegion first.
    long status = AddShell(*brep.GetInfiniteRegion(), IW_FACEUSE_SHELL, shell);
    if (status == IW_SUCCESS)
        status = AddFace(brep, face);
    if (status == IW_SUCCESS)
        status = AddFaceuse(*shell, *face, IW_OT_SAME, upward);
    if (status == IW_SUCCESS)
        status = AddFaceuse(*shell, *face, IW_OT_OPPOSITE, downward);
    if (status == IW_SUCCESS)
        PairFaceuses(*upward, *downward);
    return status;
}

void IwTopologyEditor::PairFaceuses(IwFaceuse& first, IwFaceuse& second) {
    first.m_pOther = &second;
    second.m_pOther = &first;
    // Both uses must already refer to the same face. Only first's orientation is looked at: with
    // IW_OT_SAME it becomes the upward use, with IW_OT_OPPOSITE second does.
    first.m_pFace->m_pUpward = first.m_orientation == IW_OT_SAME ? &first : &second;
}

void IwTopologyEditor::PairLoopuses(IwLoopuse& first, IwLoopuse& second) {
    first.m_pMate = &second;
    second.m_pMate = &first;
    const IwFaceuse* faceuse = first.GetFaceuse();
    // The choice rests on the face use that holds first, so both loop uses must be in place and
    // the face uses must have their orientations. If first has no face use, second becomes the
    // upward one.
    const bool firstUpward = faceuse != nullptr && faceuse->GetOrientation() == IW_OT_SAME;
    first.m_pLoop->m_pUpward = firstUpward ? &first : &second;
}

void IwTopologyEditor::PairEdgeuses(IwEdgeuse& first, IwEdgeuse& second) {
    first.m_pMate = &second;
    second.m_pMate = &first;
}

void IwTopologyEditor::SetRadial(IwEdgeuse& first, IwEdgeuse& second) {
    first.m_pRadial = &second;
    second.m_pRadial = &first;
}

void IwTopologyEditor::SetSurface(IwFace& face, IwSurface* surface, const IwExtent2d& domain) {
    face.m_pSurface = surface;
    face.m_uvDomain = domain;
    if (surface == nullptr)
        return;
    // A surface learns which face owns it, while the curves set below are only marked as owned.
    surface->SetOwner(&face);
    surface->SetOwned(true);
}

void IwTopologyEditor::SetCurve(IwEdge& edge, IwCurve* curve, const IwExtent1d& interval) {
    edge.m_pCurve = curve;
    edge.m_interval = interval;
    if (curve != nullptr)
        curve->SetOwned(true);
}

void IwTopologyEditor::SetUVCurve(IwEdgeuse& edgeuse, IwCurve* curve) {
    edgeuse.m_pUVCurve = curve;
    if (curve != nullptr)
        curve->SetOwned(true);
}

long IwTopologyEditor::EnsureInfiniteRegion(IwBrep& brep) {
    if (brep.GetInfiniteRegion() != nullptr)
        return IW_SUCCESS;
    IwRegion* region = new (brep) IwRegion();
    if (region == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    // Goes in at the front of the list, ahead of regions already there; Make would append it.
    if (long status = brep.m_children.InsertAt(0, region); status != IW_SUCCESS) {
        delete region;
        return status;
    }
    IwTopology::SetOwnerOf(*region, &brep);
    return IW_SUCCESS;
}

long IwTopologyEditor::ReserveMerge(IwBrep& target, const IwBrep& source) {
    if (long status = EnsureInfiniteRegion(target); status != IW_SUCCESS)
        return status;
    IwRegion* infinite = target.GetInfiniteRegion();
    const IwRegion* sourceInfinite = source.GetInfiniteRegion();
    const unsigned long sourceRegions = source.m_children.GetSize();
    const unsigned long freeShells =
        sourceInfinite == nullptr ? 0 : sourceInfinite->m_children.GetSize();
    // The source's infinite region stays behind and only its shells move. With three regions, one
    // of them infinite and holding two shells, room is made for two shells and two regions.
    const unsigned long movedRegions = sourceRegions - (sourceInfinite == nullptr ? 0 : 1);
    long status = infinite->m_children.SetCapacity(infinite->m_children.GetSize() + freeShells);
    if (status == IW_SUCCESS)
        status = target.m_children.SetCapacity(target.m_children.GetSize() + movedRegions);
    if (status == IW_SUCCESS)
        status = target.m_faces.SetCapacity(target.m_faces.GetSize() + source.m_faces.GetSize());
    if (status == IW_SUCCESS)
        status = target.m_edges.SetCapacity(target.m_edges.GetSize() + source.m_edges.GetSize());
    if (status == IW_SUCCESS)
        status = target.m_vertices.SetCapacity(target.m_vertices.GetSize() +
                                               source.m_vertices.GetSize());
    return status;
}

// The result of Add is not looked at, which is why the room must be there beforehand. from and to
// must be different lists, or the loop would chase a size that grows with each Add.
template <class T> void IwTopologyEditor::MoveAll(IwTA<T*>& from, IwTA<T*>& to, IwTopology& owner) {
    for (unsigned long i = 0; i < from.GetSize(); ++i) {
        to.Add(from[i]);
        IwTopology::SetOwnerOf(*from[i], &owner);
    }
    from.RemoveAll();
}

// Elements change lists and owners but not addresses, so the links between faces, edges, vertices
// and their uses hold throughout. The target must have an infinite region, which ReserveMerge sees
// to, since the source's free shells go into it.
void IwTopologyEditor::MoveTopology(IwBrep& target, IwBrep& source) {
    IwRegion* infinite = target.GetInfiniteRegion();
    IwRegion* sourceInfinite = source.GetInfiniteRegion();
    if (sourceInfinite != nullptr)
        MoveAll(sourceInfinite->m_children, infinite->m_children, *infinite);
    for (unsigned long i = 0; i < source.m_children.GetSize(); ++i) {
        IwTopology* region = source.m_children[i];
        if (region == sourceInfinite)
            continue;
        target.m_children.Add(region);
        IwTopology::SetOwnerOf(*region, &target);
    }
    // The source keeps its infinite region, in the room the list already has.
    source.m_children.RemoveAll();
    if (sourceInfinite != nullptr)
        source.m_children.Add(sourceInfinite);
    MoveAll(source.m_faces, target.m_faces, target);
    MoveAll(source.m_edges, target.m_edges, target);
    MoveAll(source.m_vertices, target.m_vertices, target);
}

namespace {

template <class T> void DeleteAll(IwTA<T*>& list) {
    for (unsigned long i = 0; i < list.GetSize(); ++i)
        delete list[i];
    list.RemoveAll();
}

} // namespace

void IwTopologyEditor::DeleteTopology(IwBrep& brep) {
    // Regions go first and take their shells and uses with them, so that no use outlives the face,
    // edge or vertex it refers to; edges likewise go before their vertices.
    DeleteAll(brep.m_children);
    DeleteAll(brep.m_faces);
    DeleteAll(brep.m_edges);
    DeleteAll(brep.m_vertices);
}

namespace {

IwOrTy Opposite(IwOrTy orientation) {
    return orientation == IW_OT_SAME ? IW_OT_OPPOSITE : IW_OT_SAME;
}

} // namespace

// Keeps the rule that the upward use is the one with IW_OT_SAME. The loops' upward uses move to
// their mates, so that they still lie in the face's upward use. A face whose uses are not paired
// is left alone.
void IwTopologyEditor::TurnFaceOver(IwFace& face) {
    IwFaceuse* upward = face.m_pUpward;
    if (upward == nullptr || upward->m_pOther == nullptr)
        return;
    upward->m_orientation = IW_OT_OPPOSITE;
    upward->m_pOther->m_orientation = IW_OT_SAME;
    face.m_pUpward = upward->m_pOther;
    for (unsigned long l = 0; l < face.m_children.GetSize(); ++l) {
        auto* loop = static_cast<IwLoop*>(face.m_children[l]);
        if (loop->m_pUpward != nullptr && loop->m_pUpward->m_pMate != nullptr)
            loop->m_pUpward = loop->m_pUpward->m_pMate;
    }
}

void IwTopologyEditor::ReverseLoop(IwLoop& loop) {
    IwLoopuse* upward = loop.m_pUpward;
    if (upward == nullptr)
        return;
    for (IwLoopuse* loopuse : {upward, upward->m_pMate}) {
        if (loopuse == nullptr)
            continue;
        // Order and orientations must change together for the ends of successive edges to keep
        // meeting: uses of e1, e2, e3 running same, same, opposite become e3, e2, e1 running same,
        // opposite, opposite. Vertex uses have no direction to turn.
        loopuse->m_children.ReverseOrder();
        for (unsigned long e = 0; e < loopuse->m_children.GetSize(); ++e) {
            auto* edgeuse = static_cast<IwEdgeuse*>(loopuse->m_children[e]);
            if (edgeuse->m_pEdge != nullptr)
                edgeuse->m_orientation = Opposite(edgeuse->m_orientation);
        }
    }
}

void IwTopologyEditor::PlaceLoop(IwFace& face, IwLoop& loop, unsigned long position) {
    IwTA<IwTopology*>& loops = face.m_children;
    unsigned long index = 0;
    if (!loops.FindElement(&loop, index))
        return;
    // The loop was found, so the list is not empty and the subtraction cannot wrap. Swapping
    // neighbours keeps the other loops in order: with A B C D, moving D to position 1 gives A B D
    // C, then A D B C.
    const unsigned long target = std::min(position, loops.GetSize() - 1);
    for (; index > target; --index)
        loops.Swap(index, index - 1);
    for (; index < target; ++index)
        loops.Swap(index, index + 1);
}

void IwTopologyEditor::TurnOver(IwBrep& brep) {
    for (unsigned long f = 0; f < brep.m_faces.GetSize(); ++f) {
        IwFace& face = *brep.m_faces[f];
        // TurnFaceOver would do nothing for such a face, so its loops must not be reversed either,
        // or they would no longer match its orientation.
        if (face.m_pUpward == nullptr || face.m_pUpward->m_pOther == nullptr)
            continue;
        TurnFaceOver(face);
        for (unsigned long l = 0; l < face.m_children.GetSize(); ++l)
            ReverseLoop(*static_cast<IwLoop*>(face.m_children[l]));
    }
}
