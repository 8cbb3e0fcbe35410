#pragma once

// IwCurveClass: a curve's parameter interval cut into pieces where the curve meets the vertices
// and edges of a face. Each piece's ends say what the curve meets there: a vertex (the vertex
// wins over the edges ending at it), a point inside an edge (with the edge's parameter), or
// nothing (the ends of the classified interval); a piece lying along an edge names it.

#include "IwExtent.h"
#include "IwTA.h"
#include "IwTypes.h"
#include "IwVector.h"

#include <vector>

class IwCurve;
class IwEdge;
class IwSurface;
class IwVertex;

// What an interval end meets: IW_PC_FREE, IW_PC_ON_EDGE or IW_PC_ON_VERTEX (IwTypes.h).
struct IwCurveIntervalEnd {
    long code = IW_PC_FREE;
    IwVector3d point;
    // Set for IW_PC_ON_VERTEX.
    IwVertex* vertex = nullptr;
    // Set for IW_PC_ON_EDGE, with the edge's parameter at the point.
    IwEdge* edge = nullptr;
    double edgeParameter = 0.0;
};

struct IwCurveInterval {
    IwExtent1d interval;
    IwCurveIntervalEnd start;
    IwCurveIntervalEnd end;
    // The edge the piece runs along within the tolerance (tested at its middle), or null.
    IwEdge* along = nullptr;
};

class IwCurveClass {
public:
    // Classifies curve over interval (within its natural interval) with tolerance; room is the
    // number of pieces the list is made ready for. Until something is intersected there is one
    // piece with free ends (none when the list could not be allocated: the intersections then
    // answer 1002).
    IwCurveClass(const IwCurve& curve, const IwExtent1d& interval, double tolerance,
                 unsigned long room);

    // Cuts the pieces where the curve passes within the tolerance (or a vertex's own, when
    // larger) of a vertex. The vertices must lie on surface, the surface of the face they
    // bound: a vertex farther from it than the tolerance is not a meeting point. split must be
    // 1 (the only form: the pieces are cut). 1001 for a null surface or another split, 1002
    // when the list cannot grow.
    long IntersectVertices(const IwTA<IwVertex*>& vertices, const IwSurface* surface, int split);
    // Cuts the pieces where the curve crosses or touches an edge inside it (meetings at an
    // edge's vertices are left to IntersectVertices); along a stretch where the curve runs on
    // an edge the pieces name it. split as for IntersectVertices.
    long IntersectEdges(const IwTA<IwEdge*>& edges, int split);

    const IwTA<IwCurveInterval>& GetIntervals() const { return m_intervals; }

    // Whether the pieces are what classifying curve over interval with tolerance against
    // vertices on surface and then against edges (each once, the lists as given) gives now, so
    // that they can stand for that classification: the same curve, interval, tolerance, surface
    // and lists in the same order, and the surface's shared seeding grid (whose first fine search
    // leaves a verdict that later searches follow) where the vertex searches found theirs. When so,
    // the grid is left as the vertex searches left theirs. The vertices and edges must not have
    // moved since the pieces were made.
    bool Repeats(const IwCurve& curve, const IwExtent1d& interval, double tolerance,
                 const IwSurface* surface, const IwTA<IwVertex*>& vertices,
                 const IwTA<IwEdge*>& edges) const;

private:
    // Cuts the piece holding t at t with the given end (or codes the end already there).
    long CutAt(double t, const IwCurveIntervalEnd& meeting);
    long MarkAlong(const IwTA<IwEdge*>& edges);

    // What the pieces were made of: for Repeats.
    struct Made {
        // 0 nothing intersected, 1 vertices, 2 vertices then edges; -1 anything else.
        int steps = 0;
        const IwSurface* surface = nullptr;
        std::vector<const IwVertex*> vertices;
        std::vector<const IwEdge*> edges;
        // The verdict of the surface's seeding grid before and after the vertex searches.
        int fineBefore = 0;
        int fineAfter = 0;
    };

    const IwCurve& m_curve;
    IwExtent1d m_interval;
    double m_tolerance;
    IwTA<IwCurveInterval> m_intervals;
    Made m_made;
};
