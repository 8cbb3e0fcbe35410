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

#include <memory>
#include <string>

namespace {

// The largest working tolerance, relative to the diagonal of the B-rep's box.
constexpr double kToleranceToDiagonal = 0.001;

// The links of the uses of each edge: a use alone is its own radial partner; of two uses, each
// is the other's radial partner, running with it or against it.
long PairEdgeuses(IwBrepData& data) {
    const unsigned long edgeCount = data.edges.GetSize();
    // Per edge, its first two uses in edge-use order and how many it has.
    struct Uses {
        unsigned long first = 0;
        unsigned long second = 0;
        unsigned count = 0;
    };
    IwTA<Uses> uses;
    if (const long status = uses.ReSize(edgeCount); status != IW_SUCCESS)
        return status;
    for (unsigned long u = 0; u < data.edgeuses.GetSize(); ++u) {
        const IwEUData& use = data.edgeuses[u];
        if (use.kind != IW_EU_EDGE)
            continue;
        if (use.element >= edgeCount)
            return 1001;
        Uses& edge = uses[use.element];
        if (edge.count == 0)
            edge.first = u;
        else if (edge.count == 1)
            edge.second = u;
        else
            return 1001;
        ++edge.count;
    }
    const auto link = [](unsigned long use) { return static_cast<long>(use); };
    const auto mate = [](unsigned long use) { return ~static_cast<long>(use); };
    for (unsigned long e = 0; e < edgeCount; ++e) {
        const Uses& edge = uses[e];
        if (edge.count == 0)
            continue;
        IwEUData& u1 = data.edgeuses[edge.first];
        data.edges[e].firstEdgeuse = edge.first;
        if (edge.count == 1) {
            u1.partners[0] = mate(edge.first);
            u1.partners[1] = link(edge.first);
            continue;
        }
        IwEUData& u2 = data.edgeuses[edge.second];
        if (u1.sense == u2.sense) {
            u1.partners[0] = mate(edge.second);
            u1.partners[1] = link(edge.first);
            u2.partners[0] = mate(edge.first);
            u2.partners[1] = link(edge.second);
        } else {
            u1.partners[0] = mate(edge.first);
            u1.partners[1] = mate(edge.second);
            u2.partners[0] = link(edge.first);
            u2.partners[1] = link(edge.second);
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
    IwTA<IwFace*> newFaces;
    if (const long status =
            CvTSLibTrimmingTools::SplitAtSeams(context, tolerance, made.get(), newFaces, 0);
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
        if (const long status = CvTSLibTrimmingTools::CreateUVTrimCurves(faces[i]); status != 1000)
            return HealingFailed("its parameter-space curves could not be made", i + 1, status);
        if (const long status = CvTSLibTrimmingTools::FixMisplacedEdgeOnSeam(faces[i], changed);
            status != 1000)
            return HealingFailed("its seam edges could not be repaired", i + 1, status);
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
    if (const long status = CvTSLibTrimmingTools::AdjustBrepTolerance(made.get()); status != 1000)
        return HealingFailed("its tolerance could not be adjusted", 0, status);
    if (const long status = made->ValidatePointers(); status != IW_SUCCESS)
        return HealingFailed("its topology does not hold together", 0, status);
    if (const long status = m_converter.ConvertAttributes(brep, made.get()); status != 1000)
        return status;
    out = made.release();
    return 1000;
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
