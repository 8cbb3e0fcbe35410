// The shell convertor's vertex joins: a store may hold one corner of a B-rep as several vertices
// at one place (a writer that gives each face its own vertex list), while the kit links the
// uses of a loop through the vertices they share. Where consecutive uses of a loop meet at two
// such vertices, they become one kit vertex.

#include "CvTSLibShellConvertor.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionShell.h"
#include "CvNlibObjectToTSLib.h"
#include "CvPointFunctions.h"

#include "IwBrepData.h"

#include <algorithm>
#include <cstdio>

namespace {

// The vertices where a use of an edge or a vertex starts and ends, the way its loop runs.
void UseEnds(const CvNlibSolidComponents& components, const CvNlibSolidEdgeUse& use,
             unsigned& start, unsigned& end, double& tolerance) {
    if (!use.m_isEdge) {
        start = end = use.m_index;
        tolerance = 0.0;
        return;
    }
    const CvNlibSolidEdge& edge = components.GetEdge(use.m_index);
    start = use.m_forward ? edge.startVertex : edge.endVertex;
    end = use.m_forward ? edge.endVertex : edge.startVertex;
    tolerance = edge.tolerance;
}

// Whether every element the loop names is in the store.
bool LoopInStore(const CvNlibSolidComponents& components, const CvNlibSolidLoop& loop) {
    for (const CvNlibSolidEdgeUse* use : loop) {
        const unsigned count =
            use->m_isEdge ? components.GetNumberEdges() : components.GetNumberVertices();
        if (use->m_index >= count)
            return false;
        if (use->m_isEdge) {
            const CvNlibSolidEdge& edge = components.GetEdge(use->m_index);
            if (edge.startVertex >= components.GetNumberVertices() ||
                edge.endVertex >= components.GetNumberVertices())
                return false;
        }
    }
    return true;
}

} // namespace

unsigned CvTSLibShellConvertor::JoinedVertex(unsigned vertexIndex) const {
    while (vertexIndex < m_vertexJoins.GetSize() && m_vertexJoins[vertexIndex] != kNotJoined)
        vertexIndex = m_vertexJoins[vertexIndex];
    return vertexIndex;
}

long CvTSLibShellConvertor::JoinLoopVertices(const CvNlibBrep& brep) {
    const auto joinShell = [&](const CvNlibShell* shell) {
        for (const CvStdPair<unsigned, bool>& use : shell->GetFaces()) {
            const CvNlibSolidFace* face = m_components.GetFace(use.first);
            if (!face)
                continue;
            for (const std::uint32_t loop : face->m_loops)
                if (const long status = JoinLoopVertices(use.first, loop); status != 1000)
                    return status;
        }
        return 1000L;
    };
    if (brep.IsOpenShell()) {
        for (const CvNlibShell* shell : brep.GetOpenShells())
            if (const long status = joinShell(shell); status != 1000)
                return status;
        return 1000;
    }
    for (const CvStdPair<CvNlibShell*, bool>& pair : brep.GetClosedShells())
        if (const long status = joinShell(pair.first); status != 1000)
            return status;
    return 1000;
}

long CvTSLibShellConvertor::JoinLoopVertices(unsigned faceIndex, unsigned loopIndex) {
    const CvNlibSolidLoop* loop = m_components.GetLoop(loopIndex);
    // What is not in the store fails the loop's conversion, which says so.
    if (!loop || loop->size() == 0 || !LoopInStore(m_components, *loop))
        return 1000;
    const std::size_t count = loop->size();
    for (std::size_t i = 0; i < count; ++i) {
        unsigned unused = 0;
        unsigned previousEnd = 0;
        unsigned start = 0;
        double previousTolerance = 0.0;
        double tolerance = 0.0;
        UseEnds(m_components, *(*loop)[(i + count - 1) % count], unused, previousEnd,
                previousTolerance);
        UseEnds(m_components, *(*loop)[i], start, unused, tolerance);
        const unsigned kept = JoinedVertex(previousEnd);
        const unsigned joined = JoinedVertex(start);
        if (kept == joined)
            continue;
        const double gap = Distance(m_components.GetVertex(kept), m_components.GetVertex(joined));
        if (gap > std::max({m_data->tolerance, previousTolerance, tolerance}))
            return ReportOpenLoop(faceIndex, loopIndex, gap);
        // Both vertices are in the store (LoopInStore), so the list sized to it holds them.
        if (m_vertexJoins.IsEmpty())
            if (const long status =
                    m_vertexJoins.ReSize(m_components.GetNumberVertices(), kNotJoined);
                status != IW_SUCCESS)
                return status;
        m_vertexJoins[std::max(kept, joined)] = std::min(kept, joined);
    }
    return 1000;
}

long CvTSLibShellConvertor::ReportOpenLoop(unsigned faceIndex, unsigned loopIndex, double gap) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Loop %u of face %u does not close: two of its uses that follow each other "
                  "meet at vertices %g apart",
                  loopIndex + 1, faceIndex + 1, gap);
    const long status = m_converter.GetLogger().Send(CvSeverityError, text);
    return status != 1000 ? status : 1001;
}
