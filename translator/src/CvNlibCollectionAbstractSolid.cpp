/*
 * Works on solids whose shells list faces by number in a component store. A solid's box is the
 * union of its shells' boxes, and its attributes are merged into trimmed surfaces made from it.
 * MoveOntoOwnStore goes before a change of geometry: it cuts the store down to the faces in use
 * and renumbers the shells' lists to match.
 */
#include "CvNlibCollectionShared.h"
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

long CvNlibAbstractSolid::MoveOntoOwnStore(const CvStdVector<CvNlibShell*>& shells) {
    CvStdVector<unsigned> kept;
    for (const CvNlibShell* shell : shells) {
        for (const CvStdPair<unsigned, bool>& face : shell->GetFaces())
            kept.push_back(face.first);
    }
    // Shells listing faces 5, 2 and 5, 9 give kept = 2, 5, 9, so face 5 becomes 1 in both lists
    // and face 9 becomes 2.
    long status = SortAndDropRepeats(kept);
    if (status != 1000)
        return status;
    // The shells' lists on the copy are made first, so that no failure leaves a shell half moved.
    CvStdVector<CvNlibShellFaces> renumbered;
    for (const CvNlibShell* shell : shells) {
        renumbered.push_back(shell->GetFaces());
        if ((status = renumbered.IsOkay()) != 1000)
            return status;
        for (CvStdPair<unsigned, bool>& face : renumbered.back())
            face.first = PositionIn(kept, face.first);
    }
    if ((status = m_components.MakeOwnCopyOf(kept)) != 1000)
        return status;
    // Lists and store must change together: a renumbered list read against the old store would
    // name other faces.
    for (unsigned i = 0; i < shells.size(); ++i) {
        shells[i]->SwapFaces(renumbered[i]);
        ShareComponents(*shells[i], m_components);
    }
    return 1000;
}
