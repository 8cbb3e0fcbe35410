// Object-model B-reps as polygonal kit B-reps: each face a polygon through its loops' vertices,
// the faces of a shell in one poly shell, everything sewn at the end.

#include "CvNlibObjectToTSLib.h"

#include "CvNlibCollectionBrep.h"
#include "CvStdMap.h"
#include "CvTSLibConvertPoint.h"
#include "CvTSLibShared.h"

#include "IwPolyBrep.h"
#include "IwPolyFace.h"
#include "IwPolyLoop.h"
#include "IwPolyVertex.h"

#include <memory>

namespace {

// The polygonal conversion works to this tolerance, whatever the converter's.
constexpr double kPolyTolerance = 0.001;

// The poly vertices made so far, by object-model vertex index.
using PolyVertices = CvStdMap<unsigned, IwPolyVertex*>;

// Null means that no poly vertex is recorded yet; AddPolyLoop passes it on to AddEdge as it is.
IwPolyVertex* Known(const PolyVertices& vertices, unsigned index) {
    const auto* found = vertices.find(index);
    return found == vertices.end() ? nullptr : found->second;
}

// Records vertex under index when none is recorded there and it lies at the vertex's point.
long Record(PolyVertices& vertices, unsigned index, IwPolyVertex* vertex, const IwVector3d& at) {
    // The first vertex recorded for an index stays. The points are compared exactly, without a
    // tolerance, so a vertex that lies even slightly elsewhere is not shared with later edges
    // through this map.
    if (!vertex || Known(vertices, index) || !(vertex->GetPoint() == at))
        return 1000;
    vertices[index] = vertex;
    return vertices.IsOkay();
}

// One poly loop of face through the edges of the object-model loop.
long AddPolyLoop(const CvNlibSolidComponents& components, const CvNlibSolidLoop& loop,
                 IwPolyFace& face, IwPolyBrep& brep, PolyVertices& vertices) {
    IwPolyLoop* polyLoop = nullptr;
    if (const long status = face.StartEdgeLoop(polyLoop); status != IW_SUCCESS)
        return status;
    for (const CvNlibSolidEdgeUse* use : loop) {
        // Uses of a single vertex add no edge to the polygon, so a loop made only of them is
        // finished without edges.
        if (!use->m_isEdge)
            continue;
        const CvNlibSolidEdge& edge = components.GetEdge(use->m_index);
        const IwVector3d start = CvConvertPoint(components.GetVertex(edge.startVertex));
        const IwVector3d end = CvConvertPoint(components.GetVertex(edge.endVertex));
        // Looked up before the edge is added, so that edges meeting at an object-model vertex can
        // share one poly vertex. Record does something only where AddEdge fills in a pointer that
        // was null here.
        IwPolyVertex* startVertex = Known(vertices, edge.startVertex);
        IwPolyVertex* endVertex = Known(vertices, edge.endVertex);
        IwPolyEdge* made = nullptr;
        // A backward use swaps points and vertices together: an edge from vertex 4 to vertex 7 is
        // added as 7 to 4. Each pointer still belongs to its own end afterwards, so the records
        // below need no swap.
        const long status = use->m_forward ? polyLoop->AddEdge(kPolyTolerance, start, end,
                                                               startVertex, endVertex, &brep, made)
                                           : polyLoop->AddEdge(kPolyTolerance, end, start,
                                                               endVertex, startVertex, &brep, made);
        if (status != IW_SUCCESS)
            return status;
        if (const long recorded = Record(vertices, edge.startVertex, startVertex, start);
            recorded != 1000)
            return recorded;
        // On a closed edge both ends have one index; once the first call has recorded it, this one
        // changes nothing.
        if (const long recorded = Record(vertices, edge.endVertex, endVertex, end);
            recorded != 1000)
            return recorded;
    }
    return polyLoop->FinishEdgeLoop(&brep);
}

} // namespace

long CvNlibObjectToTSLib::ConvertPolyBrep(const CvNlibBrep* brep, IwPolyBrep*& out) {
    if (!brep)
        return 1001;
    std::unique_ptr<IwPolyBrep> polyBrep(
        new (m_context) IwPolyBrep(kPolyTolerance, 50, 50, 30, 20, 30, 10, 10));
    if (!polyBrep)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    const CvNlibSolidComponents& components = brep->GetComponents();
    CvStdVector<const CvNlibShell*> shells;
    if (const long status = brep->GetShells(shells); status != 1000)
        return status;
    // One map serves all shells and faces, so poly vertices are shared across them and not only
    // within a loop.
    PolyVertices vertices;
    for (const CvNlibShell* shell : shells) {
        // Starts null for each shell; the poly shell of the first face is then passed to the
        // shell's further faces.
        IwPolyShell* polyShell = nullptr;
        for (const CvStdPair<unsigned, bool>& use : shell->GetFaces()) {
            const CvNlibSolidFace* face = components.GetFace(use.first);
            if (!face)
                return 1001;
            auto* polyFace =
                new (m_context) IwPolyFace(kPolyTolerance, polyBrep.get(), nullptr, polyShell);
            if (!polyFace)
                return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
            polyShell = polyFace->GetPolyShell();
            for (const std::uint32_t loop : face->m_loops) {
                const CvNlibSolidLoop* solidLoop = components.GetLoop(loop);
                if (!solidLoop)
                    return 1001;
                if (const long status =
                        AddPolyLoop(components, *solidLoop, *polyFace, *polyBrep, vertices);
                    status != 1000)
                    return status;
            }
            // Only the status is used: a face for which this call fails ends the conversion before
            // anything is sewn.
            if (const long status = polyFace->GetNormal(1, 1, nullptr); status != IW_SUCCESS)
                return status;
        }
    }
    unsigned long verticesJoined = 0;
    unsigned long edgesJoined = 0;
    if (const long status = polyBrep->Sew(kPolyTolerance, 1, 0, 1, verticesJoined, edgesJoined, 0);
        status != IW_SUCCESS)
        return status;
    // Ownership passes to the caller only here; on earlier returns out is untouched and the
    // unique_ptr deletes the poly B-rep.
    out = polyBrep.release();
    return 1000;
}
