#pragma once

// What the solids share: growing their lists without losing what they hold (a vector whose
// growth fails drops its whole buffer, so a list that owns objects is grown in a copy and swapped
// in), deleting the objects they own, the union of the boxes of their parts, and the face
// components of a shell's faces.

#include "CvBoxFunctions.h"
#include "CvNlibCollectionShell.h"
#include "CvStdPair.h"
#include "CvStdVector.h"
#include "CvTopology.h"

#include <type_traits>

#include "nlib/records.h"

// Appends value to list: 1000, or 1002 with list as before.
template <class T> long CvAppendKeeping(CvStdVector<T>& list, const T& value) {
    if (list.IsOkay() != 1000)
        return 1002;
    // With room in the list, appending a value whose copy cannot fail (a pointer, or a value
    // without a check) fails only on the value's own check, which is made first.
    if constexpr (std::is_pointer_v<T> || !CvHasElementCheck<T>) {
        if (list.size() < list.capacity()) {
            if (CvCheckElement(value) != 1000)
                return 1002;
            list.push_back(value);
            return list.IsOkay();
        }
    }
    CvStdVector<T> grown(list);
    grown.push_back(value);
    if (grown.IsOkay() != 1000)
        return 1002;
    list.CvSwap(grown);
    return 1000;
}

// The union of the boxes boxOf(i, box) writes for i below count: all zeros for none; the first
// failing status.
template <class BoxOf> long CvUnionOfBoxes(unsigned count, BoxOf boxOf, minmaxbox& box) {
    box = minmaxbox{};
    for (unsigned i = 0; i < count; ++i) {
        minmaxbox part{};
        const long status = boxOf(i, i == 0 ? box : part);
        if (status != 1000)
            return status;
        if (i > 0)
            AccumlateBoxes(box, part);
    }
    return 1000;
}

// Deletes every object of list.
template <class T> void CvDeleteObjects(const CvStdVector<T*>& list) {
    if (list.IsOkay() != 1000)
        return;
    for (T* object : list)
        delete object;
}

// Deletes the first member of every pair of list.
template <class T, class B> void CvDeletePairedObjects(const CvStdVector<CvStdPair<T*, B>>& list) {
    if (list.IsOkay() != 1000)
        return;
    for (const CvStdPair<T*, B>& pair : list)
        delete pair.first;
}

// Builds the maps of analyzer (made over the view of components) for faces and numbers their
// edge-connected components; 1001 for a face the store lacks.
long CvFindFaceComponents(const CvNlibSolidComponents& components, CvTopologyAnalyzer& analyzer,
                          const CvNlibShellFaces& faces,
                          CvTopologyAnalyzer::ComponentMap& componentOf, unsigned& count);
