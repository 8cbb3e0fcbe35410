#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionSolidHelpers.h"

long CvNlibAbstractSolid::GetMinMaxBox(minmaxbox& box) const {
    CvStdVector<const CvNlibShell*> shells;
    const long status = GetShells(shells);
    if (status != 1000)
        return status;
    return CvUnionOfBoxes(
        shells.size(), [&](unsigned i, minmaxbox& b) { return shells[i]->GetMinMaxBox(b); }, box);
}

long CvNlibAbstractSolid::MergeAttributesInto(CvNlibTrimmedSurface& surface) const {
    CvNlibAttribute* merged = nullptr;
    const long status =
        MergeAttributeLists(GetFirstAttribute(), surface.GetFirstAttribute(), false, merged);
    if (status == 1000)
        surface.ResetAttributes(merged);
    return status;
}
