#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionSolidHelpers.h"

namespace {

bool AreFacesInStore(const CvNlibSolidComponents& components, const CvNlibShellFaces& faces) {
    for (const CvStdPair<unsigned, bool>& entry : faces) {
        if (entry.first >= components.GetNumberFaces())
            return false;
    }
    return true;
}

// Appends the (manifold, closed) pair of group.
long AppendGroupStatus(const CvTopologyAnalyzer& analyzer, const CvNlibShellFaces& group,
                       CvStdVector<CvNlibShellStatus>& status) {
    if (group.IsOkay() != 1000)
        return 1002;
    CvNlibShellStatus flags(false, false);
    const long result = analyzer.IsManifoldSolid(group, flags.first, flags.second);
    if (result != 1000)
        return result;
    status.push_back(flags);
    return status.IsOkay();
}

} // namespace

long CvFindFaceComponents(const CvNlibSolidComponents& components, CvTopologyAnalyzer& analyzer,
                          const CvNlibShellFaces& faces,
                          CvTopologyAnalyzer::ComponentMap& componentOf, unsigned& count) {
    if (!AreFacesInStore(components, faces))
        return 1001;
    long result = analyzer.BuildMaps(faces);
    if (result == 1000)
        result = analyzer.SortFacesIntoConnectedComponents(faces, componentOf, count);
    if (result == 1000)
        result = componentOf.IsOkay();
    return result;
}

long CalculateManifoldStatus(const CvNlibSolidComponents& components, const CvNlibShellFaces& faces,
                             CvStdVector<CvNlibShellStatus>& status) {
    const CvNlibTopology topology(components);
    CvTopologyAnalyzer analyzer(topology);
    CvTopologyAnalyzer::ComponentMap componentOf;
    unsigned count = 0;
    long result = CvFindFaceComponents(components, analyzer, faces, componentOf, count);
    if (result != 1000)
        return result;
    if (count == 0)
        return 1001;
    if (count == 1)
        return AppendGroupStatus(analyzer, faces, status);
    CvStdVector<CvNlibShellFaces> groups;
    groups.resize(count);
    if (groups.IsOkay() != 1000)
        return 1002;
    for (const CvStdPair<unsigned, bool>& entry : faces) {
        const auto* found = componentOf.find(entry.first);
        result = cv_assert2(found != componentOf.end(), kCollectionSourceFile, __LINE__, 1005);
        if (result != 1000)
            return result;
        groups[found->second - 1].push_back(entry);
    }
    for (const CvNlibShellFaces& group : groups) {
        result = AppendGroupStatus(analyzer, group, status);
        if (result != 1000)
            return result;
    }
    return 1000;
}

long CalculateShellStatus(const CvNlibShellFaces& faces, const CvNlibSolidComponents& components,
                          bool& manifold, bool& closed) {
    CvStdVector<CvNlibShellStatus> status;
    const long result = CalculateManifoldStatus(components, faces, status);
    if (result != 1000)
        return result;
    if (status.size() > 1)
        return 2334;
    manifold = status[0].first;
    closed = status[0].second;
    return 1000;
}

long CheckForManifoldEdges(const CvNlibShell& shell, bool& manifold) {
    const CvNlibShellFaces& faces = shell.GetFaces();
    if (faces.size() == 0) {
        manifold = true;
        return 1000;
    }
    const CvNlibSolidComponents& components = shell.GetComponents();
    if (!AreFacesInStore(components, faces))
        return 1001;
    const CvNlibTopology topology(components);
    CvTopologyAnalyzer analyzer(topology);
    const long status = analyzer.BuildMaps(faces);
    bool closed = false;
    return status == 1000 ? analyzer.IsManifoldSolid(faces, manifold, closed) : status;
}
