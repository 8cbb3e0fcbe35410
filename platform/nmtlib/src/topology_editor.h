#pragma once

// IwTopologyEditor: the kit's own access to the links of B-rep elements, for the operations
// that build, copy, move and turn over topology. Each Add operation allocates one element in
// the context of its owner and inserts it; on 1002 nothing was added.

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "IwVertex.h"

class IwCurve;
class IwSurface;

class IwTopologyEditor {
public:
    static long AddRegion(IwBrep& brep, IwRegion*& region);
    static long AddShell(IwRegion& region, IwShellType type, IwShell*& shell);
    static long AddVertex(IwBrep& brep, const IwVector3d& point, IwVertex*& vertex);
    static long AddEdge(IwBrep& brep, IwVertex* start, IwVertex* end, IwEdge*& edge);
    static long AddFace(IwBrep& brep, IwFace*& face);
    static long AddLoop(IwFace& face, IwLoop*& loop);
    static long AddFaceuse(IwShell& shell, IwFace& face, IwOrTy orientation, IwFaceuse*& faceuse);
    static long AddLoopuse(IwFaceuse& faceuse, IwLoop& loop, IwOrTy orientation,
                           IwLoopuse*& loopuse);
    // A sheet face in a shell of its own in the infinite region, with its two uses paired.
    static long AddSheetFace(IwBrep& brep, IwFace*& face, IwFaceuse*& upward, IwFaceuse*& downward);
    // An edge use of edge, or (edge null) a vertex use of vertex, in a loop use or wire shell.
    static long AddEdgeuse(IwOwningTopology& owner, IwEdge* edge, IwVertex* vertex,
                           IwOrTy orientation, IwEdgeuse*& edgeuse);

    // The two uses of a face (the one of orientation 1 becomes its upward use), of a loop (the
    // one in the face's upward use becomes the loop's upward use), of an edge on the two sides
    // of a face or wire.
    static void PairFaceuses(IwFaceuse& first, IwFaceuse& second);
    static void PairLoopuses(IwLoopuse& first, IwLoopuse& second);
    static void PairEdgeuses(IwEdgeuse& first, IwEdgeuse& second);
    static void SetRadial(IwEdgeuse& first, IwEdgeuse& second);
    static void SetFirstEdgeuse(IwEdge& edge, IwEdgeuse* edgeuse) { edge.m_pFirstUse = edgeuse; }
    static IwEdgeuse* FirstEdgeuse(const IwEdge& edge) { return edge.m_pFirstUse; }
    static void SetShellVertex(IwShell& shell, IwVertex* vertex) { shell.m_pVertex = vertex; }

    // Geometry taken over by an element (null gives it up without deleting it).
    static void SetSurface(IwFace& face, IwSurface* surface, const IwExtent2d& domain);
    static void SetCurve(IwEdge& edge, IwCurve* curve, const IwExtent1d& interval);
    static void SetUVCurve(IwEdgeuse& edgeuse, IwCurve* curve);

    // The infinite region, made when the B-rep has none; 1002 when it cannot be.
    static long EnsureInfiniteRegion(IwBrep& brep);
    // Makes room in target for all of source's topology; 1002 when it cannot.
    static long ReserveMerge(IwBrep& target, const IwBrep& source);
    // Moves source's topology into target after ReserveMerge; source keeps its infinite region.
    static void MoveTopology(IwBrep& target, IwBrep& source);
    // Deletes every element of the B-rep, its infinite region too.
    static void DeleteTopology(IwBrep& brep);
    // Turns every face use and loop use of the B-rep over (after a mirroring), so that each face
    // use's orientation and its loop uses' running direction agree again.
    static void TurnOver(IwBrep& brep);
    // Turns a face over: its uses exchange their orientations, so that the other use becomes the
    // upward one and the loops run the other way round the normal.
    static void TurnFaceOver(IwFace& face);
    // Reverses both uses of a loop: their edge uses in the opposite order, each running the
    // other way along its edge.
    static void ReverseLoop(IwLoop& loop);
    // Moves loop, one of face's, to position in its loop order (the last place at most).
    static void PlaceLoop(IwFace& face, IwLoop& loop, unsigned long position);

    // Makes room in owner's list of children for extra more; 1002 when it cannot.
    static long ReserveChildren(IwOwningTopology& owner, unsigned long extra) {
        return owner.m_children.SetCapacity(owner.m_children.GetSize() + extra);
    }
    // Puts child (owned by nobody) at position among owner's children, after ReserveChildren.
    static void InsertChild(IwOwningTopology& owner, unsigned long position, IwTopology* child) {
        owner.m_children.InsertAt(position, child);
        IwTopology::SetOwnerOf(*child, &owner);
    }
    // Gives up all of owner's children without deleting them (the list keeps its room).
    static void ReleaseChildren(IwOwningTopology& owner) {
        for (unsigned long i = 0; i < owner.m_children.GetSize(); ++i)
            IwTopology::SetOwnerOf(*owner.m_children[i], nullptr);
        owner.m_children.RemoveAll();
    }
    // Appends child (owned by nobody) to owner's children, which have room.
    static void AppendChild(IwOwningTopology& owner, IwTopology* child) {
        InsertChild(owner, owner.m_children.GetSize(), child);
    }
    // A loop with its two uses taken out of face (DetachLoop) or put in as its last loop
    // (AttachLoop, the upward use into the face's upward use; 1002 with nothing changed when
    // the lists cannot grow).
    static void DetachLoop(IwFace& face, IwLoop& loop);
    static long AttachLoop(IwFace& face, IwLoop& loop);
    static void SetEndVertex(IwEdge& edge, IwVertex* vertex) { edge.m_pEnd = vertex; }
    static void SetEdgeVertices(IwEdge& edge, IwVertex* start, IwVertex* end) {
        edge.m_pStart = start;
        edge.m_pEnd = end;
    }
    // The vertex a vertex use passes.
    static void SetVertexOf(IwEdgeuse& vertexUse, IwVertex* vertex) {
        vertexUse.m_pVertex = vertex;
    }
    static void SetEdgeOf(IwEdgeuse& edgeuse, IwEdge* edge, IwOrTy orientation) {
        edgeuse.m_pEdge = edge;
        edgeuse.m_orientation = orientation;
    }
    // Appends item to list, which has room, with owner as its owner.
    template <class T> static void Append(IwTA<T*>& list, IwTopology& owner, T* item) {
        list.Add(item);
        IwTopology::SetOwnerOf(*item, &owner);
    }
    static void SetUpwardLoopuse(IwLoop& loop, IwLoopuse* loopuse) { loop.m_pUpward = loopuse; }
    static IwTA<IwFace*>& FaceList(IwBrep& brep) { return brep.m_faces; }
    static IwTA<IwEdge*>& EdgeList(IwBrep& brep) { return brep.m_edges; }
    static IwTA<IwVertex*>& VertexList(IwBrep& brep) { return brep.m_vertices; }

    static const IwTA<IwFace*>& Faces(const IwBrep& brep) { return brep.m_faces; }
    static const IwTA<IwEdge*>& Edges(const IwBrep& brep) { return brep.m_edges; }
    static const IwTA<IwVertex*>& Vertices(const IwBrep& brep) { return brep.m_vertices; }
    static const IwTA<IwTopology*>& Children(const IwOwningTopology& owner) {
        return owner.m_children;
    }
    static void SetTolerance(IwBrep& brep, double tolerance) { brep.m_tolerance = tolerance; }
    static void SetPoint(IwVertex& vertex, const IwVector3d& point) { vertex.m_point = point; }

private:
    // Allocates a T in owner's context and appends it to list with owner as its owner; 1002
    // (made null) when either fails.
    template <class T, class Base, class... Args>
    static long Make(IwTopology& owner, IwTA<Base*>& list, T*& made, Args&&... args);
    // Appends from's elements to to (which has room) with owner as their owner; empties from.
    template <class T> static void MoveAll(IwTA<T*>& from, IwTA<T*>& to, IwTopology& owner);
};
