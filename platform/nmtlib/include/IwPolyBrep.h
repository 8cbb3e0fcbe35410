#pragma once

// IwPolyBrep: a polygonal B-rep, faces that are planar polygons through shared vertices,
// grouped in shells. It owns its shells, faces (with their loops), edges and vertices, all
// allocated in its context. Faces are made with IwPolyFace's constructor, their loops through
// IwPolyFace::StartEdgeLoop and IwPolyLoop::AddEdge; Sew joins what coincides.

#include "IwObject.h"
#include "IwTA.h"
#include "IwVector.h"

class IwPolyEdge;
class IwPolyFace;
class IwPolyShell;
class IwPolyVertex;

class IwPolyBrep : public IwObject {
public:
    // The seven sizes tune the real kit's pools and change nothing here.
    IwPolyBrep(double tolerance, [[maybe_unused]] long vertexPool, [[maybe_unused]] long edgePool,
               [[maybe_unused]] long loopPool, [[maybe_unused]] long facePool,
               [[maybe_unused]] long edgeusePool, [[maybe_unused]] long shellPool,
               [[maybe_unused]] long regionPool)
        : m_tolerance(tolerance) {}
    IwPolyBrep(const IwPolyBrep&) = delete;
    IwPolyBrep& operator=(const IwPolyBrep&) = delete;
    ~IwPolyBrep() override;

    double GetTolerance() const { return m_tolerance; }

    // Append the B-rep's elements in the order they were made; 1002 when the array cannot
    // grow.
    long GetPolyShells(IwTA<IwPolyShell*>& shells) const;
    long GetPolyFaces(IwTA<IwPolyFace*>& faces) const;
    long GetPolyEdges(IwTA<IwPolyEdge*>& edges) const;
    long GetPolyVertices(IwTA<IwPolyVertex*>& vertices) const;

    // Joins what coincides within tolerance: vertices (each set of vertices linked by distances
    // within tolerance becomes its first-made vertex), then edges between the same two vertices
    // (the first-made one stays, loops run it the way they ran the others), then the shells of
    // faces whose loops share an edge (the first-made shell stays). verticesJoined and
    // edgesJoined receive how many vertices and edges went. The four options tune the real
    // kit's sewing and change nothing here. 1001 for a negative tolerance.
    long Sew(double tolerance, [[maybe_unused]] long option1, [[maybe_unused]] long option2,
             [[maybe_unused]] long option3, unsigned long& verticesJoined,
             unsigned long& edgesJoined, [[maybe_unused]] long option4);

private:
    friend class IwPolyFace;
    friend class IwPolyLoop;
    friend class IwPolyShell;

    // Takes face over as its last face; the face's new shell when it needs one (null when it
    // cannot be allocated).
    void AdoptFace(IwPolyFace& face);
    IwPolyShell* NewShell();
    // Makes room for extra more vertices and one more edge; 1002 when refused.
    long ReserveEdge(unsigned long extraVertices);
    // A new vertex or edge, taken over (room was reserved); null when it cannot be allocated.
    IwPolyVertex* NewVertex(const IwVector3d& point);
    IwPolyEdge* NewEdge(IwPolyVertex& start, IwPolyVertex& end);
    // Deletes vertex, the last one made (nothing for null).
    void DropNewest(IwPolyVertex* vertex);

    unsigned long JoinVertices(double tolerance);
    unsigned long JoinEdges();
    void JoinShells();

    double m_tolerance;
    IwPolyShell* m_pFirstShell = nullptr;
    IwPolyShell* m_pLastShell = nullptr;
    IwPolyFace* m_pFirstFace = nullptr;
    IwPolyFace* m_pLastFace = nullptr;
    IwTA<IwPolyEdge*> m_edges;
    IwTA<IwPolyVertex*> m_vertices;
};
