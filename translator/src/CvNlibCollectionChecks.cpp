/*
 * Tests whether the edges, loops and planar faces of a component store fit together within a
 * tolerance, and widens face tolerances where loops lie off their surface. Each check returns a
 * status for data it cannot judge and reports a misfit separately through problem, so problem
 * means something only when the status is 1000. The Assert functions run several checks in turn
 * and turn a misfit into status 1005.
 */
#include "CvNlibCollectionChecks.h"

#include "CvNlibCollectionShared.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvPointFunctions.h"

#include <algorithm>

namespace {

// Twice the largest loop distance must exceed this to become a face tolerance.
constexpr double kSmallestFaceTolerance = 1e-6;

// The start and end of a use in its own direction.
void GetEdgeUseEndPoints(const CvNlibSolidComponents& store, const CvNlibSolidEdgeUse& use,
                         point& start, point& end) {
    if (!use.m_isEdge) {
        start = store.GetVertex(use.m_index);
        end = start;
        return;
    }
    const CvNlibSolidEdge& edge = store.GetEdge(use.m_index);
    // An edge from vertex 3 to vertex 7 used backwards starts at 7 and ends at 3.
    start = store.GetVertex(use.m_forward ? edge.startVertex : edge.endVertex);
    end = store.GetVertex(use.m_forward ? edge.endVertex : edge.startVertex);
}

// Calls check(use before, use) for every position of the loop, the last use coming before the
// first.
template <class Check>
void ForEachConsecutivePair(const CvNlibSolidLoop& loop, const Check& check) {
    const unsigned count = loop.size();
    // Adding count before subtracting 1 keeps the unsigned index from wrapping at j = 0: with four
    // uses, (0 + 4 - 1) % 4 = 3, the last one. An empty loop makes no call, and a lone use is
    // paired with itself, which tests that it closes.
    for (unsigned j = 0; j < count; ++j)
        check(*loop[(j + count - 1) % count], *loop[j]);
}

// The sample points of a use for the loop distance: the vertices, the curve's ends and three
// inner curve points of an edge use, the vertex of a vertex use.
long AddUseSamples(const CvNlibSolidComponents& store, const CvNlibSolidEdgeUse& use,
                   CvStdVector<point>& samples) {
    if (!use.m_isEdge) {
        samples.push_back(store.GetVertex(use.m_index));
        return samples.IsOkay();
    }
    const CvNlibSolidEdge& edge = store.GetEdge(use.m_index);
    if (!edge.curve)
        return 1001;
    point start{};
    point end{};
    long status = edge.curve->GetEndPoints(start, end);
    if (status != 1000)
        return status;
    samples.push_back(store.GetVertex(edge.startVertex));
    samples.push_back(store.GetVertex(edge.endVertex));
    samples.push_back(start);
    samples.push_back(end);
    double t0 = 0.0;
    double t1 = 0.0;
    // A curve that cannot be evaluated, or gives no range, is still sampled at its ends and
    // vertices: four points instead of seven. For a range of 2 to 10 the inner parameters are 4, 6
    // and 8.
    if (edge.curve->CanEvaluate() && edge.curve->GetParameterRange(t0, t1) == 1000) {
        for (double share : {0.25, 0.5, 0.75}) {
            point p{};
            status = edge.curve->Evaluate(t0 + share * (t1 - t0), p);
            if (status != 1000)
                return status;
            samples.push_back(p);
        }
    }
    return samples.IsOkay();
}

} // namespace

long CheckEdgeIntegrity(const CvNlibSolidComponents& store, unsigned edgeIndex, double tolerance,
                        bool& problem) {
    problem = false;
    const CvNlibSolidEdge& edge = store.GetEdge(edgeIndex);
    if (!edge.curve)
        return 1001;
    point start{};
    point end{};
    const long status = edge.curve->GetEndPoints(start, end);
    if (status != 1000)
        return status;
    // The vertex numbers are tested before GetVertex reads with them; a number beyond the store is
    // an error status, not a misfit.
    const unsigned vertices = store.GetNumberVertices();
    if (edge.startVertex >= vertices || edge.endVertex >= vertices)
        return 1001;
    // The curve's start is compared with the start vertex only, so a curve running against its
    // edge counts as a problem unless its ends nearly meet. A gap exactly equal to the tolerance
    // passes.
    problem = Distance(start, store.GetVertex(edge.startVertex)) > tolerance ||
              Distance(end, store.GetVertex(edge.endVertex)) > tolerance;
    return 1000;
}

long CheckEdgeIntegrity(const CvNlibSolidComponents& store, double tolerance, bool& problem) {
    problem = false;
    for (unsigned edge = 0; edge < store.GetNumberEdges(); ++edge) {
        bool found = false;
        const long status = CheckEdgeIntegrity(store, edge, tolerance, found);
        if (status != 1000)
            return status;
        // The loop goes on after a misfit, so an edge without a curve further on is still reported
        // through the status.
        problem = problem || found;
    }
    return 1000;
}

// Compares vertices, not curve ends. Together with CheckEdgeIntegrity it bounds the gap between
// neighbouring curves at three tolerances: curve to vertex, vertex to vertex, vertex to curve.
long CheckLoopIntegrity(const CvNlibSolidComponents& store, double tolerance, bool& problem) {
    problem = false;
    for (unsigned loop = 0; loop < store.GetNumberLoops(); ++loop) {
        ForEachConsecutivePair(*store.GetLoop(loop), [&](const CvNlibSolidEdgeUse& before,
                                                         const CvNlibSolidEdgeUse& use) {
            point start{};
            point end{};
            point unused{};
            GetEdgeUseEndPoints(store, before, unused, end);
            GetEdgeUseEndPoints(store, use, start, unused);
            problem = problem || Distance(end, start) > tolerance;
        });
    }
    return 1000;
}

long CheckLoopEdgeIntegrity(const CvNlibSolidComponents& store, unsigned loop, double tolerance,
                            bool& problem) {
    problem = false;
    for (const CvNlibSolidEdgeUse* use : *store.GetLoop(loop)) {
        // A vertex use has no curve to compare, and its index counts vertices, so it must not
        // reach the edge check.
        if (!use->m_isEdge)
            continue;
        bool found = false;
        const long status = CheckEdgeIntegrity(store, use->m_index, tolerance, found);
        if (status != 1000)
            return status;
        problem = problem || found;
    }
    return 1000;
}

long CheckLoopForEdgeOrientation(const CvNlibSolidComponents& store, unsigned loop, bool& problem) {
    problem = false;
    ForEachConsecutivePair(
        *store.GetLoop(loop), [&](const CvNlibSolidEdgeUse& before, const CvNlibSolidEdgeUse& use) {
            point beforeStart{};
            point beforeEnd{};
            point start{};
            point unused{};
            GetEdgeUseEndPoints(store, before, beforeStart, beforeEnd);
            GetEdgeUseEndPoints(store, use, start, unused);
            // Flags a use whose start lies much nearer to the next use than its end does, the sign
            // of a reversed edge. If one runs from x = 0 to x = 10 and the next starts at 0, then
            // 0 < 0.5 * 10 flags it; if the next starts at 10, 10 < 0 does not. The test is
            // relative and needs no tolerance. A closed edge has equal distances and is never
            // flagged.
            problem = problem || Distance(beforeStart, start) < 0.5 * Distance(beforeEnd, start);
        });
    return 1000;
}

long CheckPlanarFaceIntegrity(const CvNlibSolidComponents& store, double tolerance, bool& problem) {
    problem = false;
    for (unsigned face = 0; face < store.GetNumberFaces(); ++face) {
        const CvNlibSolidFace& f = *store.GetFace(face);
        // The cast below is valid only for this minor type, so other surfaces are passed over
        // without a verdict.
        if (f.m_surface->GetMinorType() != CvNlibSurfaceMinorPlane)
            continue;
        const auto* plane = static_cast<const CvNlibPlane*>(f.m_surface);
        for (unsigned loop : f.m_loops) {
            for (const CvNlibSolidEdgeUse* use : *store.GetLoop(loop)) {
                point start{};
                point end{};
                // Direction does not matter here, so the edge's vertices are read directly. Curve
                // points between them are not tested: an arc bulging out of the plane between two
                // vertices in it passes.
                if (use->m_isEdge) {
                    const CvNlibSolidEdge& edge = store.GetEdge(use->m_index);
                    start = store.GetVertex(edge.startVertex);
                    end = store.GetVertex(edge.endVertex);
                } else {
                    start = end = store.GetVertex(use->m_index);
                }
                problem = problem || plane->DistanceToPlane(start) > tolerance ||
                          plane->DistanceToPlane(end) > tolerance;
            }
        }
    }
    return 1000;
}

namespace {

using Check = long (*)(const CvNlibSolidComponents&, double, bool&);

// Runs the checks in turn; a problem is reported as a continuing assertion and gives 1005.
template <unsigned N>
long AssertNoProblem(const Check (&checks)[N], const CvNlibSolidComponents& store,
                     double tolerance) {
    for (Check check : checks) {
        bool problem = false;
        long status = check(store, tolerance, problem);
        // A misfit ends the run at once, so later checks may assume that the earlier ones found
        // nothing.
        if (status == 1000)
            status = cv_assert2(!problem, kCollectionSourceFile, __LINE__, 1005);
        if (status != 1000)
            return status;
    }
    return 1000;
}

} // namespace

long AssertIntegrity(const CvNlibSolidComponents& store, double tolerance) {
    // The cast names the overload that covers the whole store. Edges come first because that check
    // refuses vertex numbers outside the store, which the later checks use without testing.
    const Check checks[] = {static_cast<Check>(CheckEdgeIntegrity), CheckLoopIntegrity,
                            CheckPlanarFaceIntegrity};
    return AssertNoProblem(checks, store, tolerance);
}

long AssertEdgeAndLoopIntegrity(const CvNlibSolidComponents& store, double tolerance) {
    const Check checks[] = {static_cast<Check>(CheckEdgeIntegrity), CheckLoopIntegrity};
    return AssertNoProblem(checks, store, tolerance);
}

bool CheckForInfiniteFace(const CvNlibSolidComponents& store) {
    for (unsigned face = 0; face < store.GetNumberFaces(); ++face) {
        if (store.GetFace(face)->m_surface->IsInfinite())
            return true;
    }
    return false;
}

// Sets a face's tolerance to twice the largest distance found between its loop samples and its
// surface. Surfaces that cannot measure distance keep the tolerance they have.
long FindMaxLoopDistanceToFace(CvNlibSolidComponents& store, double& distance) {
    distance = 0.0;
    for (unsigned face = 0; face < store.GetNumberFaces(); ++face) {
        const CvNlibSolidFace& f = *store.GetFace(face);
        if (!f.m_surface->CanFindDistanceToSurface())
            continue;
        // Starts again for each face, so that a poor fit on one face does not widen the tolerance
        // of the next.
        distance = 0.0;
        for (unsigned loop : f.m_loops) {
            CvStdVector<point> samples;
            for (const CvNlibSolidEdgeUse* use : *store.GetLoop(loop)) {
                const long status = AddUseSamples(store, *use, samples);
                if (status != 1000)
                    return status;
            }
            for (const point& p : samples) {
                double d = 0.0;
                const long status = f.m_surface->FindDistanceToSurface(p, d);
                if (status != 1000)
                    return status;
                distance = std::max(distance, d);
            }
        }
        // A largest distance of 3e-6 sets the tolerance to 6e-6; one of 4e-7 gives 8e-7, below the
        // limit, and leaves the face's tolerance alone.
        if (2.0 * distance > kSmallestFaceTolerance)
            store.SetFaceTolerance(face, 2.0 * distance);
    }
    distance = 0.0;
    return 1000;
}
