#pragma once

// What the converter's curve sources share: handing a freshly made kit curve over with the
// attributes of the object-model curve it stands for, and turning NLib curves into kit B-splines.

#include "CvNlibObjectToTSLib.h"
#include "CvTSLibShared.h"

#include "IwNlibRecord.h"

#include "nlib/records.h"

#include <memory>

// A copy of the closed curve run from tA round past its end to tB (tA equal to tB: once round,
// starting and ending at tA).
long CvTSLibJoinRoundClosedCurve(const IwContext& context, const IwBSplineCurve& closed, double tA,
                                 double tB, std::unique_ptr<IwBSplineCurve>& joined);

// Appends made to out; a list in its error state deletes made and gives 1002.
template <class T, class U> long CvTSLibAppendCurve(T* made, CvStdVector<U*>& out) {
    out.push_back(made);
    if (out.IsOkay() == 1000)
        return 1000;
    delete made;
    return 1002;
}

// Gives made (null when its allocation failed: 1002, reported) the attributes of from and hands it
// to out; a failure deletes made.
template <class T>
long CvTSLibAttributeCurve(CvNlibObjectToTSLib& converter, T* made, const CvNlibObject* from,
                           T*& out) {
    return CvTSLibDeliver(
        made, out, [&](T& c) { return converter.ConvertAttributes(from, &c); },
        kTSLibNlibObjectSourceFile);
}

// The same, appended to out.
template <class T, class U>
long CvTSLibHandOverCurve(CvNlibObjectToTSLib& converter, T* made, const CvNlibObject* from,
                          CvStdVector<U*>& out) {
    T* attributed = nullptr;
    if (const long status = CvTSLibAttributeCurve(converter, made, from, attributed);
        status != 1000)
        return status;
    return CvTSLibAppendCurve(attributed, out);
}

// A kit B-spline of dimension dim (2 when dim is 2, else 3) from a copy of the NLib curve, made
// two- or three-dimensional to match, carrying from's attributes (none for a null from); 1001
// for a record NLib refuses.
long CvTSLibMakeKitCurve(CvNlibObjectToTSLib& converter, unsigned dim, const curve* nlibCurve,
                         const CvNlibObject* from, IwBSplineCurve*& out);
// The same for an NLib curve whose storage lies in area, which the kit curve takes over instead
// of copying the record.
long CvTSLibMakeKitCurve(CvNlibObjectToTSLib& converter, unsigned dim, nmtlib::NlibArea&& area,
                         const curve* nlibCurve, const CvNlibObject* from, IwBSplineCurve*& out);
