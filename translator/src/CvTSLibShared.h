#pragma once

// What the kit-side sources share: the names under which they report to the kit's error hook,
// the making of kit attributes, and the copying of identifiers into attributes.

#include "CvIdentifier.h"
#include "CvNlibSurface.h"

#include "IwAttribute.h"
#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwBrep.h"

#include <utility>

// The names of the three kit-side components, as their reports give them.
inline constexpr const char* kTSLibGenericSourceFile = ".\\src\\CvTSLibGeneric";
inline constexpr const char* kTSLibNlibObjectSourceFile = ".\\src\\CvTSLibNlibObject";
inline constexpr const char* kTSLibTrimSourceFile = ".\\src\\CvTSLibTrim";

// The points at the ends of curve's natural interval.
inline long CvTSLibCurveEnds(const IwBSplineCurve& curve, IwVector3d& start, IwVector3d& end) {
    double t0 = 0.0;
    double t1 = 0.0;
    return curve.GetEnds(start, t0, end, t1);
}

// The parameter point (u, v, 0) of the point of kitSurface nearest to p, solved over the natural
// domain within tol; 1001 when there is none, or the solver's failure.
long ProjectPointOntoSurface(const IwVector3d& p, const IwSurface& kitSurface, double tol,
                             IwVector3d& uv);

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

// The surface an inversion wraps (inverted true), or source itself; 1005 (a continuing
// assertion) unless that surface is of kind expected.
long CvTSLibUnwrapInversion(const CvNlibSurface* source, CvNlibSurfaceMinorType expected,
                            const CvNlibSurface*& surface, bool& inverted);

// A face of brep over the whole of surface, which it takes on success. The kit's refusal (1001)
// becomes 2202, reported as "Could not make IwFace(s)"; every failure is reported to the kit's
// error hook.
long CvTSLibCreateFace(IwBrep& brep, IwSurface* surface, IwFace*& face);

// A kit attribute T made from args in context, given its payload by fill (CvTSLibDeliver).
template <class T, class Fill, class... Args>
long CvTSLibMakeAttribute(const IwContext& context, IwAttribute*& out, Fill&& fill,
                          Args&&... args) {
    return CvTSLibDeliver(new (context) T(std::forward<Args>(args)...), out, fill,
                          kTSLibGenericSourceFile);
}

// Kit objects deleted with the list; an entry set to null has been handed on.
template <class T> struct CvTSLibKitList {
    CvTSLibKitList() = default;
    CvTSLibKitList(const CvTSLibKitList&) = delete;
    CvTSLibKitList& operator=(const CvTSLibKitList&) = delete;
    ~CvTSLibKitList() {
        for (unsigned long i = 0; i < items.GetSize(); ++i)
            delete items[i];
    }

    IwTA<T*> items;
};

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
