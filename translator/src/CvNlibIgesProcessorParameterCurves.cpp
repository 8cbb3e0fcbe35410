// Which surface the parameter-space curves of a file lie on: a composite curve read as the
// parameter-space curve of a trimmed surface is oriented knowing the periods of that surface,
// before any entity that bounds the surface is read.

#include "CvIgesParameterValues.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibSurface.h"

#include <algorithm>

namespace {

constexpr int kBoundaryType = 141;
constexpr int kCurveOnSurfaceType = 142;

using CurveOnSurface = CvStdPair<unsigned, unsigned>;

// Whether an entity of type is a surface that may close on itself. Planes never do, and an
// entity of any other type (a trimmed surface named in place of its surface, say) may itself be
// bounded by the curve that asks for it.
bool MayClose(int type) {
    constexpr int kPlaneType = 190;
    return CvIsIgesSurfaceType(type) && type != kPlaneType;
}

// Appends (curve, surface) when both are given.
long AddCurveOnSurface(CvStdVector<CurveOnSurface>& found, unsigned curve, unsigned surface) {
    if (curve == 0 || surface == 0)
        return 1000;
    found.push_back(CurveOnSurface(curve, surface));
    return found.IsOkay();
}

// The parameter-space curves of a boundary on its surface: after TYPE (0 when it has none), PREF,
// SPTR and N come, per curve, CRVPT, SENSE, K and K parameter-space curve pointers.
long AddBoundaryCurves(const CvFreeFormattedData& record, CvStdVector<CurveOnSurface>& found) {
    if (PositiveAt(record, 1) == 0)
        return 1000;
    const unsigned surface = PositiveAt(record, 3);
    const unsigned count = PositiveAt(record, 4);
    unsigned at = 5;
    for (unsigned i = 0; i < count && at + 2 < record.Size(); ++i) {
        const unsigned curves = PositiveAt(record, at + 2);
        at += 3;
        for (unsigned k = 0; k < curves && at < record.Size(); ++k, ++at) {
            const long status = AddCurveOnSurface(found, PositiveAt(record, at), surface);
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

} // namespace

long CvNlibIges::FindParameterCurves() {
    m_parameterCurvesFound = true;
    CvStdVector<CurveOnSurface> found;
    for (const auto& pair : m_file.GetDirectorySection()) {
        const int type = pair.second->entityType;
        if ((type != kBoundaryType && type != kCurveOnSurfaceType) ||
            !ParametersPresent(pair.first))
            continue;
        const CvFreeFormattedData& record = GetParameters(pair.first);
        // A curve on a surface: CRTN, SPTR, BPTR (its parameter-space curve), CPTR, PREF.
        const long status =
            type == kCurveOnSurfaceType
                ? AddCurveOnSurface(found, PositiveAt(record, 3), PositiveAt(record, 2))
                : AddBoundaryCurves(record, found);
        if (status != 1000)
            return status;
    }
    std::sort(found.begin(), found.end());
    // One pair per curve; a curve on two surfaces keeps neither.
    CvStdVector<CurveOnSurface> curves;
    for (const CurveOnSurface& c : found) {
        if (curves.size() > 0 && curves.back().first == c.first) {
            if (curves.back().second != c.second)
                curves.back().second = 0;
            continue;
        }
        curves.push_back(c);
        if (const long status = curves.IsOkay(); status != 1000)
            return status;
    }
    m_parameterCurves.CvSwap(curves);
    return 1000;
}

long CvNlibIges::FindParameterSpaceSurface(unsigned de, unsigned& surfaceDe) {
    surfaceDe = 0;
    if (!m_parameterCurvesFound) {
        if (const long status = FindParameterCurves(); status != 1000)
            return status;
    }
    const CvStdVector<CurveOnSurface>& curves = m_parameterCurves;
    const CurveOnSurface* last = curves.end();
    const CurveOnSurface* at = std::lower_bound(curves.begin(), last, CurveOnSurface(de, 0));
    if (at != last && at->first == de)
        surfaceDe = at->second;
    return 1000;
}

long CvNlibIgesProcessor::GetParameterSpaceSurface(unsigned surfaceDe,
                                                   const CvNlibSurface*& surface) {
    surface = nullptr;
    if (surfaceDe == 0 || !m_context->DirectoryPresent(surfaceDe) ||
        m_context->GetState(surfaceDe) == CvNlibIges::kInProgress)
        return 1000;
    const CvIgesDirectoryEntry& entry = m_context->GetDirectory(surfaceDe);
    if (!MayClose(entry.entityType))
        return 1000;
    // Not counted as used: the entities that bound the surface use it, when they are read.
    const long status = m_context->Process(surfaceDe, entry);
    CvNlibObject* object = nullptr;
    if (status != 1000 || m_context->GetObjectNoProcess(surfaceDe, object) != 1000 || !object ||
        object->GetMajorType() != CvNlibMajorSurface)
        return status == 1002 ? status : 1000;
    surface = static_cast<const CvNlibSurface*>(object);
    return 1000;
}
