#pragma once

// Sewing: faces of a B-rep that were made apart are joined along their free boundaries. Vertices
// of the faces lying within the sewing tolerance of one another become one vertex, and free
// edges (used by one side of one sheet face) that then share their end vertices and run
// together within the tolerance become one edge used by both faces; the faces joined end up in
// one shell. IwSewCallBack is asked before each pair of edges is joined.

#include "IwTA.h"

class IwBrep;
class IwEdge;
class IwFace;

class IwSewCallBack {
public:
    IwSewCallBack() = default;
    IwSewCallBack(const IwSewCallBack&) = default;
    IwSewCallBack& operator=(const IwSewCallBack&) = default;
    virtual ~IwSewCallBack() = default;

    // Whether joined may become one edge with kept, their curves lying at most gap apart; the
    // kit's own callback joins every pair the sewing finds.
    virtual bool JoinEdges(const IwEdge& kept, const IwEdge& joined, double gap) const;
};

class IwSew {
public:
    // The callback must outlive the sewing object.
    IwSew(const IwSewCallBack& callback, double tolerance)
        : m_callback(callback), m_tolerance(tolerance) {}

    // Sews brep: the vertices and free edges of faces (all of the B-rep's when null), of those
    // edges only the ones in edges (all when null) joined to another. A joined vertex keeps the
    // first vertex in the B-rep's order, a joined edge the first edge, each taking a tolerance
    // that covers what it absorbed where that exceeds the B-rep's; the uses of the edge given
    // up keep their trim curves, put along the kept edge. Two vertices that end one edge are
    // never joined. joinedVertices and joinedEdges count the vertices and edges given up.
    // 1001 for no B-rep, a tolerance not positive or a face of another B-rep; 1002 when memory
    // runs out; a failure changes nothing.
    long DoSewing(IwBrep* brep, const IwTA<IwFace*>* faces, const IwTA<IwEdge*>* edges,
                  unsigned long& joinedVertices, unsigned long& joinedEdges) const;

private:
    const IwSewCallBack& m_callback;
    double m_tolerance;
};
