/*
 * Small helpers for surfaces, curves and index lists. The curve helpers leave no partial copy
 * behind when a step fails. The two index helpers belong together: the binary search in the second
 * relies on the ascending order, free of repeats, that the first produces.
 */
#include "CvNlibCollectionShared.h"
#include "CvNlibSurfaceWrappers.h"

#include "iwos_ErrorMessage.h"

#include <algorithm>

long ReportCollectionOutOfMemory(unsigned line) {
    iwos_ErrorMessage(1002, kCollectionSourceFile, line, nullptr);
    return 1002;
}

const CvNlibSurface* UnwrapSurface(const CvNlibSurface* s, bool& inverted) {
    inverted = false;
    while (s && (s->GetMinorType() == CvNlibSurfaceMinorInverted ||
                 s->GetMinorType() == CvNlibSurfaceMinorIgnoreParameterization)) {
        if (s->GetMinorType() == CvNlibSurfaceMinorInverted) {
            // Toggled rather than set, so two inversions cancel even with a parameter-ignoring
            // wrapper between them.
            inverted = !inverted;
            s = static_cast<const CvNlibInvertedSurface*>(s)->GetBaseSurface();
        } else {
            s = static_cast<const CvNlibIgnoreParameterizationSurface*>(s)->GetBaseSurface();
        }
    }
    return s;
}

void DeleteCurves(const CvStdVector<CvNlibCurve*>& curves) {
    // A list in its error state is not walked, so nothing in it is deleted.
    if (curves.IsOkay() != 1000)
        return;
    for (CvNlibCurve* c : curves)
        delete c;
}

long CopyCurvePair(const CvNlibCurve* a, const CvNlibCurve* b, CvNlibCurve*& copyA,
                   CvNlibCurve*& copyB) {
    copyA = nullptr;
    copyB = nullptr;
    if (a) {
        const long status = a->MakeCopy(copyA);
        if (status != 1000)
            return status;
    }
    if (b) {
        const long status = b->MakeCopy(copyB);
        if (status != 1000) {
            delete copyA;
            copyA = nullptr;
            return status;
        }
    }
    return 1000;
}

long SortAndDropRepeats(CvStdVector<unsigned>& indices) {
    if (indices.IsOkay() != 1000)
        return 1002;
    std::sort(indices.begin(), indices.end());
    // The distinct values are moved to the front and the tail is cut: 5, 2, 5 sorts to 2, 5, 5 and
    // keeps 2, 5.
    indices.resize(
        static_cast<unsigned>(std::unique(indices.begin(), indices.end()) - indices.begin()));
    return indices.IsOkay();
}

unsigned PositionIn(const CvStdVector<unsigned>& kept, unsigned index) {
    const unsigned* at = std::lower_bound(kept.begin(), kept.end(), index);
    // With kept 2, 5, 9, index 5 gives 1, while index 4 stops at 5, differs and comes back as 4.
    return at != kept.end() && *at == index ? static_cast<unsigned>(at - kept.begin()) : index;
}
