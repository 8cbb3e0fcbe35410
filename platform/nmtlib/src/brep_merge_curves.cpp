// IwBrep::MergeCurvesOnSurface: curves imprinted on the face of a surface.

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwCurveClass.h"
#include "IwFaultInjection.h"
#include "IwSolution.h"
#include "IwSurface.h"
#include "face_edge_insertion.h"
#include "face_uv_trace.h"
#include "surface_foot.h"
#include "topology_editor.h"

#include <algorithm>
#include <vector>

namespace {

// Where a piece of the curve ends once imprinted.
struct PieceEnd {
    // The classified end of the curve interval: its code, its point, and the vertex or edge it
    // meets.
    IwCurveIntervalEnd meeting;
    // Set at once when the end meets an existing vertex; otherwise null until SplitEdges supplies
    // one. Imprint needs both ends set.
    IwVertex* vertex = nullptr;
};

// A stretch of the curve that is to become one edge. The interval is in the curve's own parameter;
// ends[0] is its start and ends[1] its end.
struct Piece {
    IwExtent1d interval;
    PieceEnd ends[2];
};

// Imprints curves on faces, one curve and one face per OnFace call. Classify cuts the curve where
// it meets the face's boundary and keeps the pieces inside, SplitEdges gives each piece end a
// vertex, and Imprint turns each piece into an edge and inserts it in the loops. The face and edge
// arrays are shared with the caller and carry the results from one call to the next.
class Imprinter {
public:
    Imprinter(IwBrep& brep, double tolerance, IwTA<IwFace*>& faces, IwTA<IwFace*>& newFaces,
              IwTA<IwEdge*>& newEdges)
        : m_brep(brep), m_tolerance(tolerance), m_faces(faces), m_newFaces(newFaces),
          m_newEdges(newEdges) {}

    // Imprints curve on face; touched tells whether it met the face's boundary. known, when
    // given, may stand for the curve's classification against the face (IwCurveClass::Repeats).
    long OnFace(IwFace& face, const IwCurve& curve, const IwCurveClass* known, bool& touched) {
        // All pieces are gathered before any edge is split, because the classification refers to
        // the face's edges as they were, and SplitEdges has to see every crossing of an edge
        // together.
        std::vector<Piece> pieces;
        if (const long status = Classify(face, curve, known, touched, pieces); status != IW_SUCCESS)
            return status;
        if (const long status = SplitEdges(pieces); status != IW_SUCCESS)
            return status;
        for (Piece& piece : pieces)
            if (const long status = Imprint(curve, piece); status != IW_SUCCESS)
                return status;
        return IW_SUCCESS;
    }

private:
    // The pieces of curve inside face that do not run along an edge and meet the boundary.
    long Classify(const IwFace& face, const IwCurve& curve, const IwCurveClass* known,
                  bool& touched, std::vector<Piece>& pieces) const {
        // Without a surface there is nothing to seek feet on.
        if (face.GetSurface() == nullptr)
            return IW_ERR_GENERAL;
        // The vertices' feet, the face's trace and the pieces' feet are all sought on the
        // face's surface: they share a seeding grid.
        const nmtlib::SharedFootGrid shared(*face.GetSurface(),
                                            face.GetSurface()->GetNaturalUVDomain());
        const IwExtent1d natural = curve.GetNaturalInterval();
        IwCurveClass classes(curve, natural, m_tolerance, 20);
        IwTA<IwVertex*> vertices;
        IwTA<IwEdge*> edges;
        long status = face.GetVertices(vertices);
        if (status == IW_SUCCESS)
            status = face.GetEdges(edges);
        if (status != IW_SUCCESS)
            return status;
        // The known classification is used only if it was made for the same curve, interval,
        // tolerance, surface, vertices and edges; otherwise the curve is classified afresh,
        // vertices before edges.
        const bool repeated = known && known->Repeats(curve, natural, m_tolerance,
                                                      face.GetSurface(), vertices, edges);
        if (!repeated) {
            status = classes.IntersectVertices(vertices, face.GetSurface(), 1);
            if (status == IW_SUCCESS)
                status = classes.IntersectEdges(edges, 1);
            if (status != IW_SUCCESS)
                return status;
        }
        // Traced only when a piece asks.
        nmtlib::FaceUVTrace trace;
        const IwTA<IwCurveInterval>& intervals = (repeated ? *known : classes).GetIntervals();
        for (unsigned long i = 0; i < intervals.GetSize(); ++i) {
            const IwCurveInterval& interval = intervals[i];
            // Only ever turned on, so the caller's flag adds up over several faces. It is updated
            // before the tests below, so pieces that are then skipped also count as touching.
            touched =
                touched || interval.start.code != IW_PC_FREE || interval.end.code != IW_PC_FREE;
            // A piece along an edge already has its edge. One with two free ends meets no boundary
            // and is left out, even when it lies inside the face.
            if (interval.along != nullptr ||
                (interval.start.code == IW_PC_FREE && interval.end.code == IW_PC_FREE))
                continue;
            // The curve is already cut where it meets the boundary, so one point stands for the
            // whole piece. Its parameter midpoint is taken: over [2, 6] that is 4.
            IwVector3d middle;
            if (const long status = curve.EvaluatePoint(interval.interval.Evaluate(0.5), middle);
                status != IW_SUCCESS)
                return status;
            const IwSurface& surface = *face.GetSurface();
            bool found = false;
            IwSurfaceSolution foot;
            // The containment test works in UV, so the middle point is first projected to its
            // nearest foot on the surface.
            if (const long status = nmtlib::NearestFoot(surface, surface.GetNaturalUVDomain(),
                                                        middle, m_tolerance, found, foot);
                status != IW_SUCCESS)
                return status;
            // A piece off the surface lies beyond the face.
            bool inside = false;
            if (found && foot.distance <= m_tolerance)
                if (const long status = trace.Contains(face, m_tolerance, foot.uv, inside);
                    status != IW_SUCCESS)
                    return status;
            if (!inside)
                continue;
            Piece piece;
            piece.interval = interval.interval;
            piece.ends[0].meeting = interval.start;
            piece.ends[1].meeting = interval.end;
            // Ends at an existing vertex take it over; an end still without one is served by
            // SplitEdges.
            for (PieceEnd& end : piece.ends)
                end.vertex = end.meeting.vertex;
            pieces.push_back(piece);
        }
        return IW_SUCCESS;
    }

    // Splits the edges the pieces cross at new vertices, the last meeting on an edge first so
    // that the earlier ones stay on the part the edge keeps; then gives free ends vertices.
    long SplitEdges(std::vector<Piece>& pieces) {
        // These point into pieces, which must not grow or shrink while they are in use.
        std::vector<PieceEnd*> crossings;
        for (Piece& piece : pieces)
            for (PieceEnd& end : piece.ends)
                if (end.meeting.code == IW_PC_ON_EDGE)
                    crossings.push_back(&end);
        // Groups the crossings by edge, highest parameter first. On an edge over [0, 10] crossed
        // at 2 and 5, cutting at 5 leaves it [0, 5], which still contains 2. Cutting at 2 first
        // would leave [0, 2], and MakeVertexSplitEdge would refuse 5.
        std::sort(crossings.begin(), crossings.end(), [](const PieceEnd* a, const PieceEnd* b) {
            return a->meeting.edge != b->meeting.edge
                       ? a->meeting.edge < b->meeting.edge
                       : a->meeting.edgeParameter > b->meeting.edgeParameter;
        });
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            PieceEnd& end = *crossings[i];
            // Crossings of one edge that lie within the tolerance of each other share a vertex,
            // which avoids a second cut at practically the same place. Sorting has made them
            // neighbours, and the earlier one already has its vertex.
            if (i > 0 && crossings[i - 1]->meeting.edge == end.meeting.edge &&
                crossings[i - 1]->meeting.point.DistanceBetween(end.meeting.point) <= m_tolerance) {
                end.vertex = crossings[i - 1]->vertex;
                continue;
            }
            // Receives the part of the edge beyond the cut; the original edge keeps the part
            // before it.
            IwEdge* second = nullptr;
            if (const long status = m_brep.MakeVertexSplitEdge(
                    end.meeting.edge, end.meeting.edgeParameter, end.vertex, second);
                status != IW_SUCCESS)
                return status;
            if (const long status = m_newEdges.Add(second); status != IW_SUCCESS)
                return status;
        }
        // Free ends that meet (the two ends of a closed curve starting inside the face) share
        // one vertex.
        std::vector<IwVertex*> made;
        for (Piece& piece : pieces)
            for (PieceEnd& end : piece.ends) {
                // Ends at vertices and on edges were served above, so only free ends get past this
                // test.
                if (end.vertex != nullptr)
                    continue;
                // Only vertices made in this loop are compared, not those from the edge cuts.
                for (IwVertex* vertex : made)
                    if (vertex->GetPoint().DistanceBetween(end.meeting.point) <= m_tolerance)
                        end.vertex = vertex;
                if (end.vertex != nullptr)
                    continue;
                if (const long status =
                        IwTopologyEditor::AddVertex(m_brep, end.meeting.point, end.vertex);
                    status != IW_SUCCESS)
                    return status;
                made.push_back(end.vertex);
            }
        return IW_SUCCESS;
    }

    // The piece as an edge along a copy of the curve, put into the faces' loops.
    long Imprint(const IwCurve& curve, const Piece& piece) {
        // The edge gets its own copy, so the caller's curve is left alone and several pieces can
        // come from the same curve.
        IwCurve* copy = nullptr;
        if (const long status = curve.Copy(m_brep.GetContext(), copy); status != IW_SUCCESS)
            return status;
        IwEdge* edge = nullptr;
        if (const long status =
                IwTopologyEditor::AddEdge(m_brep, piece.ends[0].vertex, piece.ends[1].vertex, edge);
            status != IW_SUCCESS) {
            // The copy is not on an edge yet, so it must be deleted separately here.
            delete copy;
            return status;
        }
        // The copy covers the whole curve; the interval limits the edge to its piece.
        IwTopologyEditor::SetCurve(*edge, copy, piece.interval);
        long status = nmtlib::InsertEdgeInFaces(m_brep, *edge, m_tolerance, m_faces, m_newFaces);
        if (status == IW_SUCCESS)
            status = m_newEdges.Add(edge);
        if (status != IW_SUCCESS) {
            IwTA<IwEdge*>& edges = IwTopologyEditor::EdgeList(m_brep);
            edges.RemoveAt(edges.GetSize() - 1);
            delete edge;
        }
        return status;
    }

    IwBrep& m_brep;
    double m_tolerance;
    // The faces to imprint on, owned by the caller's frame; insertion is handed this array along
    // with m_newFaces.
    IwTA<IwFace*>& m_faces;
    IwTA<IwFace*>& m_newFaces;
    IwTA<IwEdge*>& m_newEdges;
};

} // namespace

// The form without a known classification, so every curve is classified anew.
long IwBrep::MergeCurvesOnSurface(IwSurface* surface, double tolerance,
                                  const IwTA<IwCurve*>& curves, IwTA<IwFace*>& newFaces,
                                  IwTA<IwEdge*>& newEdges, int allowUntouched) {
    return MergeCurvesOnSurface(surface, tolerance, curves, newFaces, newEdges, allowUntouched,
                                nullptr);
}

// Imprints the curves one after another, so a later curve meets the edges left by earlier ones.
long IwBrep::MergeCurvesOnSurface(IwSurface* surface, double tolerance,
                                  const IwTA<IwCurve*>& curves, IwTA<IwFace*>& newFaces,
                                  IwTA<IwEdge*>& newEdges, int allowUntouched,
                                  const IwCurveClass* firstClasses) {
    if (const long injected = nmtlib::InjectedStatus("IwBrep::MergeCurvesOnSurface");
        injected != IW_SUCCESS)
        return injected;
    // The surface must belong to a face of this B-rep. The tolerance test is written as a negation
    // so that it also refuses NaN.
    if (surface == nullptr || surface->GetOwner() == nullptr ||
        surface->GetOwner()->GetBrep() != this || !(tolerance > 0.0))
        return IW_ERR_GENERAL;
    // Every curve is checked before the first is imprinted, so a null entry is refused with the
    // B-rep unchanged.
    for (unsigned long i = 0; i < curves.GetSize(); ++i)
        if (curves[i] == nullptr)
            return IW_ERR_GENERAL;
    IwTA<IwFace*> faces;
    if (const long status = faces.Add(surface->GetOwner()); status != IW_SUCCESS)
        return status;
    Imprinter imprinter(*this, tolerance, faces, newFaces, newEdges);
    for (unsigned long c = 0; c < curves.GetSize(); ++c) {
        bool touched = false;
        // The count is fixed before the curve is imprinted: faces that join the array meanwhile
        // are left to the next curve.
        const unsigned long known = faces.GetSize();
        // The known classification is offered only for the first curve on the first face, before
        // any imprint has changed the edges.
        for (unsigned long f = 0; f < known; ++f)
            if (const long status = imprinter.OnFace(
                    *faces[f], *curves[c], c == 0 && f == 0 ? firstClasses : nullptr, touched);
                status != IW_SUCCESS)
                return status;
        // Judged over all the faces together: a curve need only meet the boundary of one. A
        // nonzero allowUntouched accepts curves that meet none.
        if (!touched && allowUntouched == 0)
            return IW_ERR_GENERAL;
    }
    return IW_SUCCESS;
}
