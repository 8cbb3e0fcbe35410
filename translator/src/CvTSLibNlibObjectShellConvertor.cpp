// The shell convertor's whole conversion: working tolerance, records, edge-use pairing, the kit
// topology built from the records and the healing pipeline over it.

#include "CvTSLibShellConvertor.h"

#include "CvCommon.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibObjectToTSLib.h"
#include "CvPointerVectorGuard.h"
#include "CvTSLibShared.h"
#include "CvTSLibTrimmingTools.h"

#include "IwAttribute.h"
#include "IwBrep.h"
#include "IwBrepData.h"
#include "IwFace.h"
#include "nlib/geometry.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The largest working tolerance, relative to the diagonal of the B-rep's box.
constexpr double kToleranceToDiagonal = 0.001;

// Per edge-use record, the solid region its face bounds and whether its upward use (the record's)
// faces out of the solid, as it does where the face-use record's sense is true; only faces in one
// solid region are placed.
struct SolidSides {
    IwTA<unsigned long> region;
    IwTA<unsigned char> upwardOutside;
};

long FindSolidSides(const IwBrepData& data, SolidSides& sides) {
    const unsigned long none = IW_NO_RECORD;
    IwTA<unsigned long> faceOfLoop;
    IwTA<unsigned long> regionOfFace;
    IwTA<unsigned char> senseOfFace;
    long status = faceOfLoop.ReSize(data.loops.GetSize(), none);
    if (status == IW_SUCCESS)
        status = regionOfFace.ReSize(data.faces.GetSize(), none);
    if (status == IW_SUCCESS)
        status = senseOfFace.ReSize(data.faces.GetSize(), 1);
    if (status == IW_SUCCESS)
        status = sides.region.ReSize(data.edgeuses.GetSize(), none);
    if (status == IW_SUCCESS)
        status = sides.upwardOutside.ReSize(data.edgeuses.GetSize(), 0);
    if (status != IW_SUCCESS)
        return status;
    for (unsigned long f = 0; f < data.faces.GetSize(); ++f)
        for (unsigned long l = 0; l < data.faces[f].numLoops; ++l)
            if (data.faces[f].firstLoop + l < faceOfLoop.GetSize())
                faceOfLoop[data.faces[f].firstLoop + l] = f;
    for (unsigned long r = data.firstRegion; r < data.firstRegion + data.numRegions; ++r) {
        const IwRegionData& region = data.regions[r];
        for (unsigned long s = region.firstShell; s < region.firstShell + region.numShells; ++s)
            for (unsigned long u = 0; u < data.shells[s].numFaceuses; ++u) {
                const IwFaceuseData& use = data.faceuses[data.shells[s].firstFaceuse + u];
                if (use.face >= regionOfFace.GetSize())
                    return 1001;
                regionOfFace[use.face] = regionOfFace[use.face] == none ? r : none - 1;
                senseOfFace[use.face] = use.sense;
            }
    }
    for (unsigned long u = 0; u < data.edgeuses.GetSize(); ++u) {
        const IwEUData& use = data.edgeuses[u];
        const unsigned long face = use.loop < faceOfLoop.GetSize() ? faceOfLoop[use.loop] : none;
        if (face == none || regionOfFace[face] >= none - 1)
            continue;
        sides.region[u] = regionOfFace[face];
        sides.upwardOutside[u] = senseOfFace[face];
    }
    return 1000;
}

// The cycle round an edge enters a use's pair by its mate when the use runs the edge as the
// edge's last use in edge-use order does, by the use itself otherwise, and leaves it by the other.
bool EntersByMate(const IwBrepData& data, unsigned long use, unsigned long last) {
    return data.edgeuses[use].sense == data.edgeuses[last].sense;
}

// Where solids touch along an edge, the uses of each solid's two faces go next to each other in
// the cycle round the edge, the one leaving its pair on the solid's side first: the sides facing
// each solid become radial partners, and those outside meet between the pairs.
void OrderBySolid(const IwBrepData& data, const SolidSides& sides, unsigned long* first,
                  unsigned long* end) {
    const unsigned long last = *std::max_element(first, end);
    // Leaving by the use itself, the pair is left on the upward side.
    const auto leavesInside = [&](unsigned long use) {
        return EntersByMate(data, use, last) != (sides.upwardOutside[use] != 0);
    };
    std::stable_sort(first, end, [&](unsigned long a, unsigned long b) {
        if (sides.region[a] != sides.region[b])
            return sides.region[a] < sides.region[b];
        return leavesInside(a) && !leavesInside(b);
    });
}

// The links of the uses of each edge joined in one cycle round the edge: a use alone is its own
// radial partner; each further use is the radial partner of the one before it, running with it
// or against it. The uses go in edge-use order. Only solids may meet at an edge more than twice
// (solids touching along edges); their uses go solid by solid.
long PairEdgeuses(IwBrepData& data) {
    const unsigned long edgeCount = data.edges.GetSize();
    // The uses of edge e are around[first[e]] .. around[first[e + 1] - 1], in edge-use order.
    IwTA<unsigned long> first;
    IwTA<unsigned long> around;
    if (const long status = first.ReSize(edgeCount + 1, 0); status != IW_SUCCESS)
        return status;
    for (unsigned long u = 0; u < data.edgeuses.GetSize(); ++u) {
        const IwEUData& use = data.edgeuses[u];
        if (use.kind != IW_EU_EDGE)
            continue;
        if (use.element >= edgeCount)
            return 1001;
        ++first[use.element + 1];
    }
    for (unsigned long e = 0; e < edgeCount; ++e)
        first[e + 1] += first[e];
    if (const long status = around.ReSize(first[edgeCount], 0); status != IW_SUCCESS)
        return status;
    IwTA<unsigned long> placed;
    if (const long status = placed.ReSize(edgeCount, 0); status != IW_SUCCESS)
        return status;
    for (unsigned long u = 0; u < data.edgeuses.GetSize(); ++u)
        if (data.edgeuses[u].kind == IW_EU_EDGE) {
            const unsigned long e = data.edgeuses[u].element;
            around[first[e] + placed[e]++] = u;
        }
    SolidSides sides;
    for (unsigned long e = 0; e < edgeCount; ++e) {
        if (first[e + 1] - first[e] <= 2)
            continue;
        if (!data.solid)
            return 1001;
        if (sides.region.IsEmpty())
            if (const long status = FindSolidSides(data, sides); status != 1000)
                return status;
        OrderBySolid(data, sides, around.GetData() + first[e], around.GetData() + first[e + 1]);
    }
    for (unsigned long e = 0; e < edgeCount; ++e) {
        const unsigned long count = first[e + 1] - first[e];
        if (count == 0)
            continue;
        const unsigned long* uses = around.GetData() + first[e];
        const unsigned long last = *std::max_element(uses, uses + count);
        data.edges[e].firstEdgeuse = uses[0];
        for (unsigned long i = 0; i < count; ++i) {
            const unsigned long use = uses[i];
            const unsigned long after = uses[(i + 1) % count];
            const long next = EntersByMate(data, after, last) ? ~static_cast<long>(after)
                                                              : static_cast<long>(after);
            IwEUData& record = data.edgeuses[use];
            const bool byMate = EntersByMate(data, use, last);
            record.partners[0] = byMate ? next : ~static_cast<long>(use);
            record.partners[1] = byMate ? static_cast<long>(use) : next;
        }
    }
    return 1000;
}

// The converter's 3D tolerance, lowered to a thousandth of the diagonal of brep's box.
long WorkingTolerance(const CvNlibBrep& brep, double tolerance, double& working) {
    minmaxbox box{};
    if (const long status = brep.GetMinMaxBox(box); status != 1000)
        return status;
    double diagonal = 0.0;
    if (G_boxdia(&box, &diagonal) != 0)
        return 1001;
    working = std::min(tolerance, kToleranceToDiagonal * diagonal);
    return 1000;
}

} // namespace

CvTSLibShellConvertor::CvTSLibShellConvertor(CvNlibObjectToTSLib& converter,
                                             const CvNlibSolidComponents& components)
    : m_converter(converter), m_components(components),
      m_data(new (converter.GetContext()) IwBrepData(true)) {}

CvTSLibShellConvertor::~CvTSLibShellConvertor() {
    delete m_data;
    for (unsigned long i = 0; i < m_attributes.GetSize(); ++i)
        delete m_attributes[i];
}

long CvTSLibShellConvertor::ConvertBrep(const CvNlibBrep* brep, IwBrep*& out) {
    if (!m_data)
        return 1002;
    if (!brep)
        return 1001;
    if (brep->CountFaces() == 1 && m_components.GetNumberLoops() == 0)
        return ConvertSingleFace(brep, out);
    if (const long status =
            WorkingTolerance(*brep, m_converter.Get3dTolerance(), m_data->tolerance);
        status != 1000)
        return status;
    m_data->firstRegion = m_data->regions.GetSize();
    m_data->numRegions = 0;
    m_data->solid = !brep->IsOpenShell();
    if (const long status = JoinLoopVertices(*brep); status != 1000)
        return status;
    if (const long status = ConvertBrep(brep); status != 1000)
        return status;
    if (const long status = PairEdgeuses(*m_data); status != 1000)
        return status;
    return BuildAndHeal(brep, out);
}

long CvTSLibShellConvertor::BuildAndHeal(const CvNlibBrep* brep, IwBrep*& out) {
    const IwContext& context = m_converter.GetContext();
    const double tolerance = m_data->tolerance;
    std::unique_ptr<IwBrep> made(new (context) IwBrep(tolerance));
    if (!made)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    if (const long status = made->MakeTopologyFromData(*m_data, m_attributes, 0, 1);
        status != IW_SUCCESS)
        return HealingFailed("the kit could not build its topology", 0, status);
    // The records hold a use's trim curve only where it runs along the edge: the split is told so,
    // and the faces it leaves as they are (those without seams among them) keep their curves
    // rather than have their edges dropped again.
    IwTA<IwFace*> newFaces;
    if (const long status =
            CvTSLibTrimmingTools::SplitAtSeams(context, tolerance, made.get(), newFaces, 0, true);
        status != 1000)
        return HealingFailed("its faces could not be split at their seams", 0, status);
    if (const long status = CvTSLibTrimmingTools::SplitAtPoles(context, tolerance, made.get());
        status != 1000)
        return HealingFailed("its edges could not be split at poles", 0, status);
    IwTA<IwFace*> faces;
    if (const long status = made->GetFaces(faces); status != IW_SUCCESS)
        return status;
    for (unsigned long i = 0; i < faces.GetSize(); ++i) {
        int changed = 0;
        if (const long status = CvTSLibTrimmingTools::CreateUVTrimCurvesRaisingTolerances(
                faces[i], m_raises);
            status != 1000)
            return HealingFailed("its parameter-space curves could not be made", i + 1, status);
        if (const long status = CvTSLibTrimmingTools::FixMisplacedEdgeOnSeam(faces[i], changed);
            status != 1000)
            return HealingFailed("its seam edges could not be repaired", i + 1, status);
        if (const long status =
                CvTSLibTrimmingTools::CloseLoopGapsAtVertices(faces[i], tolerance, changed);
            status != 1000)
            return HealingFailed("the gaps in its loops could not be closed", i + 1, status);
        if (const long status = CvTSLibTrimmingTools::FixTrimLoopOrder(*faces[i], changed);
            status != 1000)
            return HealingFailed("its loops could not be put in order", i + 1, status);
    }
    faces.RemoveAll();
    if (const long status = made->GetFaces(faces); status != IW_SUCCESS)
        return status;
    for (unsigned long i = 0; i < faces.GetSize(); ++i)
        if (const long status = CvTSLibTrimmingTools::CheckFace(*faces[i], tolerance);
            status != 1000)
            return HealingFailed("its loops fail their checks", i + 1, status);
    if (const long status = CvTSLibTrimmingTools::LowerUnneededEdgeTolerances(made.get());
        status != 1000)
        return status;
    if (const long status = CvTSLibTrimmingTools::AdjustBrepTolerance(made.get()); status != 1000)
        return HealingFailed("its tolerance could not be adjusted", 0, status);
    if (const long status = made->ValidatePointers(); status != IW_SUCCESS)
        return HealingFailed("its topology does not hold together", 0, status);
    if (const long status = m_converter.ConvertAttributes(brep, made.get()); status != 1000)
        return status;
    if (const long status = ReportToleranceRaises(); status != 1000)
        return status;
    out = made.release();
    return 1000;
}

long CvTSLibShellConvertor::ReportToleranceRaises() {
    if (m_raises.edges == 0)
        return 1000;
    char text[200];
    std::snprintf(text, sizeof text,
                  "Edge tolerances raised for the B-rep to hold together: %lu edge%s, the largest "
                  "to %g, %.3g times what the file gives there",
                  m_raises.edges, m_raises.edges == 1 ? "" : "s", m_raises.largest,
                  m_raises.largestRatio);
    return m_converter.GetLogger().Send(CvSeverityWarning, text);
}

long CvTSLibShellConvertor::HealingFailed(const char* what, unsigned long face, long status) {
    if (status == 1002)
        return status;
    std::string text = "The B-rep cannot be made: ";
    if (face > 0)
        text += "face " + std::to_string(face) + ": ";
    text += what;
    const long sent = m_converter.GetLogger().Send(CvSeverityInfo, text.c_str());
    return sent != 1000 ? sent : status;
}

long CvTSLibShellConvertor::ConvertSingleFace(const CvNlibBrep* brep, IwBrep*& out) {
    CvStdVector<CvNlibTrimmedSurface*> surfaces;
    const CvPointerVectorGuard<CvNlibTrimmedSurface> guard(surfaces);
    if (const long status = brep->MakeTrimmedSurfaces(surfaces); status != 1000)
        return status;
    if (const long status =
            cv_assert2(surfaces.size() == 1, kTSLibNlibObjectSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    return m_converter.ConvertTrimmedSurface(surfaces[0], out);
}
