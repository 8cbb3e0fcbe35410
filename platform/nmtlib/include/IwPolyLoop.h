#pragma once

// IwPolyLoop: one boundary polygon of a poly face, built edge by edge between StartEdgeLoop
// (IwPolyFace.h) and FinishEdgeLoop. Each edge it runs is a poly edge of the B-rep, run from
// its start to its end or back; consecutive edges meet at a vertex (or at vertices within the
// tolerance, which sewing joins), the last one where the first began.

#include "IwObject.h"
#include "IwTA.h"
#include "IwVector.h"

class IwPolyBrep;
class IwPolyEdge;
class IwPolyFace;
class IwPolyVertex;

class IwPolyLoop : public IwObject {
public:
    explicit IwPolyLoop(IwPolyFace& face) : m_face(face) { SetOwned(true); }
    IwPolyLoop(const IwPolyLoop&) = delete;
    IwPolyLoop& operator=(const IwPolyLoop&) = delete;

    IwPolyFace& GetPolyFace() const { return m_face; }
    bool IsFinished() const { return m_finished; }
    unsigned long GetNumEdges() const { return m_uses.GetSize(); }
    // Append the edges the loop runs and the vertices it passes (each edge's first in running
    // order), in running order; 1002 when the array cannot grow.
    long GetPolyEdges(IwTA<IwPolyEdge*>& edges) const;
    long GetPolyVertices(IwTA<IwPolyVertex*>& vertices) const;

    // Adds a new edge of brep (the face's B-rep) to the loop, running from the first point to
    // the second. A vertex given (non-null) is used for its point; a missing one is the vertex
    // the loop already has within tolerance of the point (the previous edge's end, the loop's
    // first vertex, the edge's own start), else a new vertex of brep. Both vertices and
    // newEdge receive what the edge runs between and the edge. 1001 for a finished loop,
    // another B-rep, a negative tolerance, a vertex given of another B-rep or farther than
    // tolerance from its point, or an edge that does not start within tolerance of where the
    // previous one ended; 1002 when memory runs out. On failure nothing changes.
    long AddEdge(double tolerance, const IwVector3d& fromPoint, const IwVector3d& toPoint,
                 IwPolyVertex*& fromVertex, IwPolyVertex*& toVertex, IwPolyBrep* brep,
                 IwPolyEdge*& newEdge);
    // Ends the loop: its last edge must end within the B-rep's tolerance of where the first
    // began. A loop without edges (a loop passing a vertex only) is finished empty. 1001 for
    // another B-rep, a finished loop or a loop that does not close.
    long FinishEdgeLoop(IwPolyBrep* brep);

private:
    friend class IwPolyBrep;
    friend class IwPolyFace;

    struct Use {
        IwPolyEdge* edge = nullptr;
        bool forward = true; // runs from the edge's start to its end
    };
    IwPolyVertex* StartOf(const Use& use) const;
    IwPolyVertex* EndOf(const Use& use) const;

    IwPolyFace& m_face;
    IwTA<Use> m_uses;
    bool m_finished = false;
};
