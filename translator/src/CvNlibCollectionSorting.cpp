/*
 * Splits faces into shells of edge-connected components, sorts shells by kind, breaks a solid into
 * one brep per face, and copies vertices and edges from one store to another. SortFacesIntoShells
 * groups the faces first and then builds a shell from each group, and its result can be fed to
 * SortShellsIntoClasses. Results are appended to the caller's lists. After a failure the items
 * already appended stay there, and only the object under construction is deleted.
 */
#include "CvNlibCollectionSorting.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionSolidHelpers.h"

namespace {

// The faces of each component, ascending, with the sense of each face's last listing.
long GroupFacesByComponent(const CvNlibSolidComponents& components, const CvNlibShellFaces& faces,
                           CvStdVector<CvNlibShellFaces>& groups) {
    const CvNlibTopology topology(components);
    CvTopologyAnalyzer analyzer(topology);
    CvTopologyAnalyzer::ComponentMap componentOf;
    unsigned count = 0;
    long status = CvFindFaceComponents(components, analyzer, faces, componentOf, count);
    if (status != 1000)
        return status;
    // A face listed twice keeps its last sense: (7, true), (3, false), (7, false) leaves 3 and 7
    // both false. If the two are connected they form one group, (3, false), (7, false).
    CvStdMap<unsigned, bool> senses;
    for (const CvStdPair<unsigned, bool>& entry : faces) {
        senses[entry.first] = entry.second;
        if (senses.IsOkay() != 1000)
            return 1002;
    }
    groups.resize(count);
    if (groups.IsOkay() != 1000)
        return 1002;
    for (const CvStdPair<unsigned, unsigned>& entry : componentOf) {
        const auto* sense = senses.find(entry.first);
        status = cv_assert2(sense != senses.end(), kCollectionSourceFile, __LINE__, 1005);
        if (status != 1000)
            return status;
        // Components are numbered from 1 and groups from 0, so component 1 goes to groups[0].
        CvNlibShellFaces& group = groups[entry.second - 1];
        group.push_back(CvStdPair<unsigned, bool>(entry.first, sense->second));
        if (group.IsOkay() != 1000)
            return 1002;
    }
    return 1000;
}

} // namespace

long SortFacesIntoShells(const CvNlibSolidComponents& components, const CvNlibShellFaces& faces,
                         CvStdVector<CvNlibShell*>& shells) {
    CvStdVector<CvNlibShellFaces> groups;
    long status = GroupFacesByComponent(components, faces, groups);
    if (status != 1000)
        return status;
    for (const CvNlibShellFaces& group : groups) {
        CvNlibShell* shell = new CvNlibShell(components);
        if (!shell)
            return ReportCollectionOutOfMemory(__LINE__);
        status = shell->SetFaces(group);
        // The shell belongs to the caller's list only once this append succeeds. Until then it is
        // deleted here on failure.
        if (status == 1000)
            status = CvAppendKeeping(shells, shell);
        if (status != 1000) {
            delete shell;
            return status;
        }
    }
    return 1000;
}

// Hands out the same pointers that shells holds, without copying a shell or deleting one. A null
// entry stops the sorting with 1001.
long SortShellsIntoClasses(const CvStdVector<CvNlibShell*>& shells,
                           CvStdVector<CvNlibShell*>& closed, CvStdVector<CvNlibShell*>& open,
                           CvNlibShellPairs& notManifold) {
    for (CvNlibShell* shell : shells) {
        long status = 1001;
        if (!shell)
            return status;
        // This test comes first, so a shell that is not manifold goes to notManifold whether or
        // not it is closed.
        if (!shell->IsManifold())
            status = CvAppendKeeping(notManifold, CvStdPair<CvNlibShell*, bool>(shell, true));
        else
            status = CvAppendKeeping(shell->IsClosed() ? closed : open, shell);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// Faces are not kept together by shell: a solid with one shell of six faces yields six breps, each
// with a single open face that keeps its sense from the shell.
long MakeOpenFaces(const CvNlibAbstractSolid* solid, CvStdVector<CvNlibBrep*>& breps) {
    if (!solid)
        return 1001;
    CvStdVector<const CvNlibShell*> shells;
    long status = solid->GetShells(shells);
    if (status != 1000)
        return status;
    for (const CvNlibShell* shell : shells) {
        for (const CvStdPair<unsigned, bool>& entry : shell->GetFaces()) {
            CvNlibBrep* brep = new CvNlibBrep(solid->GetComponents());
            if (!brep)
                return ReportCollectionOutOfMemory(__LINE__);
            status = brep->AddOpenFace(entry.first, entry.second);
            // The attributes are set before the append, so the list receives only finished breps.
            if (status == 1000)
                status = brep->MimicAttributes(solid);
            if (status == 1000)
                status = CvAppendKeeping(breps, brep);
            if (status != 1000) {
                delete brep;
                return status;
            }
        }
    }
    return 1000;
}

// Fills the maps from source index to destination index. Nothing is merged: if destination already
// holds 10 vertices, source vertex 0 becomes 10 and vertex 1 becomes 11, even where the points
// coincide. Parts added before a failure stay in destination.
long AddVerticesAndEdges(CvNlibSolidComponents& destination, const CvNlibSolidComponents& source,
                         CvStdMap<unsigned, unsigned>& vertexMap,
                         CvStdMap<unsigned, unsigned>& edgeMap) {
    for (unsigned i = 0; i < source.GetNumberVertices(); ++i) {
        unsigned index = 0;
        const long status = destination.AddVertex(source.GetVertex(i), index);
        if (status != 1000)
            return status;
        vertexMap[i] = index;
        if (vertexMap.IsOkay() != 1000)
            return 1002;
    }
    for (unsigned i = 0; i < source.GetNumberEdges(); ++i) {
        const CvNlibSolidEdge& edge = source.GetEdge(i);
        // The vertices were all copied first, so both ends must be in the map. An edge that names
        // a vertex the source does not hold ends with 1005.
        const auto* start = vertexMap.find(edge.startVertex);
        const auto* end = vertexMap.find(edge.endVertex);
        long status = cv_assert2(start != vertexMap.end() && end != vertexMap.end(),
                                 kCollectionSourceFile, __LINE__, 1005);
        if (status != 1000)
            return status;
        CvNlibCurve* curve = nullptr;
        status = edge.curve ? edge.curve->MakeCopy(curve) : 1001;
        unsigned index = 0;
        if (status == 1000) {
            // The copied curve is handed over with adopt true, so the destination deletes it if
            // the edge cannot be added. An edge without a curve is refused with 1001 before this
            // point.
            status =
                destination.AddEdge(start->second, curve, true, end->second, edge.tolerance, index);
        }
        if (status != 1000)
            return status;
        edgeMap[i] = index;
        if (edgeMap.IsOkay() != 1000)
            return 1002;
    }
    return 1000;
}
