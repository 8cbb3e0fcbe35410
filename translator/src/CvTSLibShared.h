#pragma once

// What the kit-side sources share: the names under which they report to the kit's error hook,
// the making of kit attributes, and the copying of identifiers into attributes.

#include "CvIdentifier.h"

#include "IwAttribute.h"
#include "IwBSplineSurface.h"

#include <utility>

// The names of the three kit-side components, as their reports give them.
inline constexpr const char* kTSLibGenericSourceFile = ".\\src\\CvTSLibGeneric";
inline constexpr const char* kTSLibNlibObjectSourceFile = ".\\src\\CvTSLibNlibObject";
inline constexpr const char* kTSLibTrimSourceFile = ".\\src\\CvTSLibTrim";

// Reports an allocation that failed at line of file to the kit's error hook; 1002.
long ReportTSLibOutOfMemory(const char* file, unsigned line);

// The object-model major type a carrier B-rep stands for, when it carries the object-kind marker.
bool FindObjectKind(const IwAObject& carrier, long& kind);

// Hands made, an object just allocated (null when the allocation failed), to out once fill
// (called with it) has given it its payload. A failed allocation (reported for file, 1002) or
// fill (its status) leaves nothing behind.
template <class T, class Out, class Fill>
long CvTSLibDeliver(T* made, Out*& out, Fill&& fill, const char* file) {
    if (!made)
        return ReportTSLibOutOfMemory(file, __LINE__);
    const long status = fill(*made);
    if (status != 1000) {
        delete made;
        return status;
    }
    out = made;
    return 1000;
}

// A kit B-spline surface in context holding a copy of record, an NLib surface NLib made. A copy
// that comes out empty found no storage: like a failed allocation, reported for file, 1002.
long CvTSLibNewBSplineSurface(const IwContext& context, const surface* record,
                              IwBSplineSurface*& out, const char* file);

// The lower of surface's continuities across its knot lines in u and in v; the kit's status.
long CvTSLibLowestContinuity(const IwSurface& surface, IwContinuityType& lowest);

// A kit attribute T made from args in context, given its payload by fill (CvTSLibDeliver).
template <class T, class Fill, class... Args>
long CvTSLibMakeAttribute(const IwContext& context, IwAttribute*& out, Fill&& fill,
                          Args&&... args) {
    return CvTSLibDeliver(new (context) T(std::forward<Args>(args)...), out, fill,
                          kTSLibGenericSourceFile);
}

// The fill of an object whose constructor gave it all it holds.
inline constexpr auto kTSLibNoPayload = [](const auto&) { return 1000L; };

// Gives holder (an attribute with SetId) a copy of id; nothing when id is null. 1000, or the
// status of the copy.
template <class Holder>
long CvTSLibCopyIdentifierInto(const CvAbstractIdentifier* id, Holder& holder) {
    if (!id)
        return 1000;
    CvAbstractIdentifier* copy = nullptr;
    const long status = id->MakeCopy(copy);
    if (status == 1000)
        holder.SetId(copy);
    return status;
}
