// The shell exporter's faces, loops, edges and vertices: each kit element becomes one record of
// the shared store, found again through the exporter's maps.

#include "CvTSLibShellExporter.h"

#include "CvNlibCurve.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSurface.h"
#include "CvTSLibShared.h"
#include "CvTSLibToNlibObject.h"

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoopuse.h"
#include "IwVertex.h"

namespace {

// Enters index under key; 1002 when the map cannot take it.
template <class K> long Remember(CvHashMap<K>& map, K key, unsigned index) {
    return map.Set(key, index) == 1000
               ? 1000
               : ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
}

// The tolerance a face is written to: its own, or its B-rep's when it has none, as a reader
// gives each face the tolerance of its file. Approximations of the face's surface are made to it.
double FaceTolerance(const IwFace& face) {
    if (face.GetTolerance() > 0.0 || !face.GetBrep())
        return face.GetTolerance();
    return face.GetBrep()->GetTolerance();
}

} // namespace

long CvTSLibShellExporter::ConvertFace(const IwFace* face, unsigned& index, bool& made) {
    made = true;
    if (m_faces.Find(face, index))
        return 1000;
    made = false;
    if (m_facesLeftOut.Find(face, index))
        return 1000;
    CvNlibSurface* surface = nullptr;
    long status = m_converter.ConvertIwSurface(face->GetSurface(), surface);
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvNlibSurface> owned(surface);
    IwTA<IwLoopuse*>& loopuses = m_faceLoopuses;
    loopuses.RemoveAll();
    if (face->GetUpwardLoopuses(loopuses) != IW_SUCCESS)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    CvStdVector<unsigned>& loops = m_faceLoops;
    if ((status = loops.IsOkay()) != 1000)
        return status;
    loops.clear();
    for (unsigned long i = 0; i < loopuses.GetSize(); ++i) {
        unsigned loop = 0;
        if ((status = ConvertLoop(loopuses[i], surface, loop)) != 1000)
            return status;
        loops.push_back(loop);
        if ((status = loops.IsOkay()) != 1000)
            return status;
    }
    CvNlibAttribute* attributes = nullptr;
    if ((status = m_converter.ConvertIwAttributes(face, attributes)) != 1000)
        return status;
    if ((status = m_components.AddNewFace(owned.release(), true, true, loops, FaceTolerance(*face),
                                          attributes, index)) != 1000)
        return status;
    if (m_repairUV) {
        // A face whose loop stays open by a gap that closes neither in the parameters nor on the
        // surface is left out, and counted among the open gaps; the rest of the B-rep goes on.
        CvNlibGapsMet& met = m_converter.GetGapsMet();
        const unsigned open = met.open;
        status = m_components.FixFaceUV(index, met);
        if (status == 1001 && met.open > open)
            return Remember(m_facesLeftOut, face, index);
        if (status != 1000)
            return status;
    }
    made = true;
    return Remember(m_faces, face, index);
}

long CvTSLibShellExporter::ConvertLoop(const IwLoopuse* loopuse, const CvNlibSurface* surface,
                                       unsigned& index) {
    IwTA<IwEdgeuse*>& uses = m_loopEdgeuses;
    uses.RemoveAll();
    if (loopuse->GetEdgeuses(uses) != IW_SUCCESS)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    long status = m_components.AddLoop(index);
    const bool keepUV = surface->NurbsParameterizationCorrect();
    for (unsigned long i = 0; status == 1000 && i < uses.GetSize(); ++i) {
        const IwEdgeuse* use = uses[i];
        const bool forward = use->GetOrientation() == 1;
        // A use without an edge stands for the vertex of a collapsed side.
        const IwEdge* edge = use->GetEdge();
        unsigned element = 0;
        status = edge ? ConvertEdge(edge, element) : ConvertVertex(use->GetStartVertex(), element);
        if (status != 1000)
            break;
        const IwCurve* trim = use->GetUVTrimCurvePointer();
        if (!trim && use->GetMate())
            trim = use->GetMate()->GetUVTrimCurvePointer();
        // Trim curves run along the edge; the store's run along the use.
        CvNlibCurve* uvCurve = nullptr;
        if (keepUV && trim &&
            (status = m_converter.ConvertIwCurve(trim, !forward, uvCurve)) != 1000)
            break;
        status = m_components.AddLoopEdge(index, edge != nullptr, element, forward, uvCurve);
    }
    return status;
}

long CvTSLibShellExporter::ConvertEdge(const IwEdge* edge, unsigned& index) {
    if (m_edges.Find(edge, index))
        return 1000;
    CvNlibCurve* converted = nullptr;
    long status = m_converter.ConvertIwCurve(edge->GetCurve(), edge->GetInterval(), converted);
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvNlibCurve> curve(converted);
    unsigned start = 0;
    unsigned end = 0;
    if ((status = ConvertVertex(edge->GetStartVertex(), start)) != 1000 ||
        (status = ConvertVertex(edge->GetOtherVertex(edge->GetStartVertex()), end)) != 1000)
        return status;
    if ((status = m_components.AddEdge(start, curve.release(), true, end, edge->GetTolerance(),
                                       index)) != 1000)
        return status;
    return Remember(m_edges, edge, index);
}

long CvTSLibShellExporter::ConvertVertex(const IwVertex* vertex, unsigned& index) {
    if (m_vertices.Find(vertex, index))
        return 1000;
    const IwVector3d& p = vertex->GetPoint();
    const long status = m_components.AddVertex({p.x, p.y, p.z}, index);
    return status == 1000 ? Remember(m_vertices, vertex, index) : status;
}
