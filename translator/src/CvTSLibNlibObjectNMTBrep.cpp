// Non-manifold object-model B-reps as one kit B-rep: each member B-rep and each face of the
// further shells converted apart with markup, then merged along the edges and vertices the
// markup shows to be the same object-model elements.

#include "CvNlibObjectToTSLib.h"

#include "CvNlibCollectionNMTBrep.h"
#include "CvPointerVectorGuard.h"
#include "CvStdMap.h"
#include "CvTSLibShared.h"
#include "CvTSLibShellConvertor.h"

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwLongAttribute.h"
#include "IwMerge.h"
#include "IwVertex.h"

#include <memory>

namespace {

// The angle within which the kit's merges take faces to meet smoothly (20 degrees).
constexpr double kMergeAngle = 0.34906585039886595;

// The markup identifier of element; 1001 when it carries none.
long MarkupOf(const IwAObject& element, long& identifier) {
    const auto* mark =
        static_cast<const IwLongAttribute*>(element.FindAttribute(kCvMarkupAttributeId));
    if (!mark)
        return 1001;
    identifier = mark->GetValue();
    return 1000;
}

// Relates each element of next's list to the element of accumulated's list with the same
// markup; elements whose markup accumulated does not hold are left alone.
template <class T>
long RelateByMarkup(const IwTA<T*>& accumulated, const IwTA<T*>& next,
                    IwTopologyIntersector& intersector) {
    CvStdMap<long, T*> byMarkup;
    for (unsigned long i = 0; i < accumulated.GetSize(); ++i) {
        long identifier = 0;
        if (const long status = MarkupOf(*accumulated[i], identifier); status != 1000)
            return status;
        byMarkup[identifier] = accumulated[i];
        if (const long status = byMarkup.IsOkay(); status != 1000)
            return status;
    }
    for (unsigned long i = 0; i < next.GetSize(); ++i) {
        long identifier = 0;
        if (const long status = MarkupOf(*next[i], identifier); status != 1000)
            return status;
        const auto* partner = byMarkup.find(identifier);
        if (partner == byMarkup.end())
            continue;
        if (const long status = intersector.Relate(partner->second, next[i]); status != IW_SUCCESS)
            return status;
    }
    return 1000;
}

// Joins next into accumulated in place, sharing the edges and vertices their markup matches.
long MarkupMerge(const IwContext& context, IwBrep*& accumulated, IwBrep* next) {
    IwMerge merge(context, accumulated, next, accumulated->GetTolerance(), kMergeAngle);
    IwTA<IwEdge*> edges[2];
    IwTA<IwVertex*> vertices[2];
    for (int i = 0; i < 2; ++i) {
        const IwBrep* brep = i == 0 ? accumulated : next;
        if (const long status = brep->GetEdges(edges[i]); status != IW_SUCCESS)
            return status;
        if (const long status = brep->GetVertices(vertices[i]); status != IW_SUCCESS)
            return status;
    }
    IwTopologyIntersector& intersector = merge.GetTopologyIntersector();
    if (const long status = RelateByMarkup(edges[0], edges[1], intersector); status != 1000)
        return status;
    if (const long status = RelateByMarkup(vertices[0], vertices[1], intersector); status != 1000)
        return status;
    return merge.NonManifoldBoolean(IW_BO_MERGE, accumulated);
}

// A copy of brep in context; 1002 (reported) when it cannot be made whole.
long CopyBrep(const IwContext& context, const IwBrep& brep, std::unique_ptr<IwBrep>& copy) {
    copy.reset(new (context) IwBrep(brep));
    if (!copy)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // A copy that ran out of memory is left empty.
    IwTA<IwFace*> faces;
    IwTA<IwFace*> copied;
    if (const long status = brep.GetFaces(faces); status != IW_SUCCESS)
        return status;
    if (const long status = copy->GetFaces(copied); status != IW_SUCCESS)
        return status;
    return copied.GetSize() == faces.GetSize() ? 1000 : 1002;
}

// Merges next into accumulated along their shared markup. When that fails, accumulated becomes
// the copy taken before the attempt and a copy of next is added beside it. next stays the
// caller's; the copies are released on every path.
long MergeIntoNMTBrep(const IwContext& context, IwBrep*& accumulated, IwBrep* next) {
    std::unique_ptr<IwBrep> accumulatedCopy;
    std::unique_ptr<IwBrep> nextCopy;
    if (const long status = CopyBrep(context, *accumulated, accumulatedCopy); status != 1000)
        return status;
    if (const long status = CopyBrep(context, *next, nextCopy); status != 1000)
        return status;
    if (MarkupMerge(context, accumulated, next) == 1000)
        return 1000;
    delete accumulated;
    accumulated = accumulatedCopy.release();
    IwMerge merge(context, accumulated, nextCopy.get(), accumulated->GetTolerance(), kMergeAngle);
    IwBrep* result = nullptr;
    return merge.PiecewiseMerge(nullptr, 1, 1, result);
}

// Takes every markup attribute off the elements.
template <class T> void RemoveMarkup(const IwTA<T*>& elements) {
    for (unsigned long i = 0; i < elements.GetSize(); ++i) {
        while (IwAttribute* mark = elements[i]->FindAttribute(kCvMarkupAttributeId))
            elements[i]->RemoveAttribute(mark, false);
    }
}

} // namespace

long CvNlibObjectToTSLib::ConvertMarkedUp(const CvNlibSolidComponents& components,
                                          const CvNlibBrep& brep, CvStdVector<IwBrep*>& pieces) {
    IwBrep* converted = nullptr;
    {
        CvTSLibShellConvertor convertor(*this, components);
        convertor.MarkupEdgesAndVertices();
        if (const long status = convertor.ConvertBrep(&brep, converted); status != 1000)
            return status;
    }
    std::unique_ptr<IwBrep> made(converted);
    if (const long status = made->ValidatePointers(); status != IW_SUCCESS)
        return status;
    pieces.push_back(made.get());
    if (const long status = pieces.IsOkay(); status != 1000)
        return status;
    made.release();
    return 1000;
}

long CvNlibObjectToTSLib::ConvertNMTBrep(const CvNlibNMTBrep* nmtBrep, IwBrep*& out) {
    if (!nmtBrep)
        return 1001;
    const CvNlibSolidComponents& components = nmtBrep->GetComponents();
    CvStdVector<IwBrep*> pieces;
    CvPointerVectorGuard<IwBrep> guard(pieces);
    for (const CvNlibBrep* member : nmtBrep->GetBreps()) {
        if (const long status = ConvertMarkedUp(components, *member, pieces); status != 1000)
            return status;
    }
    for (const CvStdPair<CvNlibShell*, bool>& shell : nmtBrep->GetNMTShells()) {
        for (const CvStdPair<unsigned, bool>& face : shell.first->GetFaces()) {
            CvNlibShellFaces list;
            list.push_back(face);
            if (const long status = list.IsOkay(); status != 1000)
                return status;
            const std::unique_ptr<CvNlibShell> single(
                new CvNlibShell(shell.first->GetComponents()));
            if (!single)
                return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
            if (const long status = single->SetFaces(list, true, false); status != 1000)
                return status;
            const std::unique_ptr<CvNlibBrep> sheet(new CvNlibBrep(shell.first->GetComponents()));
            if (!sheet)
                return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
            if (const long status = sheet->CreateOpenShell(*single); status != 1000)
                return status;
            if (const long status = ConvertMarkedUp(components, *sheet, pieces); status != 1000)
                return status;
        }
    }
    if (pieces.size() == 0)
        return 1001;
    std::unique_ptr<IwBrep> merged(pieces[0]);
    pieces[0] = nullptr;
    for (unsigned i = 1; i < pieces.size(); ++i) {
        IwBrep* accumulated = merged.release();
        const long status = MergeIntoNMTBrep(m_context, accumulated, pieces[i]);
        merged.reset(accumulated);
        delete pieces[i];
        pieces[i] = nullptr;
        if (status != 1000)
            return status;
    }
    if (const long status = merged->ValidatePointers(); status != IW_SUCCESS)
        return status;
    IwTA<IwEdge*> edges;
    IwTA<IwVertex*> vertices;
    if (const long status = merged->GetEdges(edges); status != IW_SUCCESS)
        return status;
    if (const long status = merged->GetVertices(vertices); status != IW_SUCCESS)
        return status;
    RemoveMarkup(edges);
    RemoveMarkup(vertices);
    out = merged.release();
    return 1000;
}

long CvNlibObjectToTSLib::ConvertNMTBrep(const CvNlibNMTBrep* nmtBrep, IwTopology*& out) {
    IwBrep* made = nullptr;
    if (const long status = ConvertNMTBrep(nmtBrep, made); status != 1000)
        return status;
    out = made;
    return 1000;
}
