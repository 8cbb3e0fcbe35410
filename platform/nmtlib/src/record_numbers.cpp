/*
 * Flattens B-spline records into lists of doubles and compares such lists byte by byte. Both
 * append functions put degrees and highest indices ahead of knots and poles, and add nothing to
 * the list when they return false.
 */
#include "record_numbers.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace {

void Push(std::vector<double>& values, const hpoint& point) {
    values.insert(values.end(), {point.x, point.y, point.z, point.w});
}

} // namespace

bool nmtlib::AppendSurfaceNumbers(const IwSurface& surface, std::vector<double>& values) {
    // Derived kinds pass this cast, so the hash of the real type goes in front of the record to
    // tell them apart.
    const auto* bspline = dynamic_cast<const IwBSplineSurface*>(&surface);
    const ::surface* net = bspline ? bspline->GetGwNurbPointer() : nullptr;
    if (!net)
        return false;
    // The kit reads the surface through its record alone; its kind is kept all the same.
    values.insert(values.end(),
                  {std::bit_cast<double>(static_cast<std::uint64_t>(typeid(surface).hash_code())),
                   double(net->degreeU), double(net->degreeV), double(net->maxPointU),
                   double(net->maxPointV), double(net->maxKnotU), double(net->maxKnotV)});
    // maxKnotU is the highest index, not a count, hence the + 1 here and the <= in the pole loops.
    values.insert(values.end(), net->knotsU, net->knotsU + net->maxKnotU + 1);
    values.insert(values.end(), net->knotsV, net->knotsV + net->maxKnotV + 1);
    for (long i = 0; i <= net->maxPointU; ++i)
        for (long j = 0; j <= net->maxPointV; ++j)
            Push(values, net->net[i][j]);
    return true;
}

bool nmtlib::AppendCurveNumbers(const IwCurve& curve, std::vector<double>& values) {
    // An exact type match: a class derived from IwBSplineCurve is turned away.
    const ::curve* path = typeid(curve) == typeid(IwBSplineCurve)
                              ? static_cast<const IwBSplineCurve&>(curve).GetGwNurbPointer()
                              : nullptr;
    if (!path)
        return false;
    values.insert(values.end(),
                  {double(curve.GetDim()), double(path->degree), double(path->dimension),
                   double(path->maxPoint), double(path->maxKnot)});
    values.insert(values.end(), path->knots, path->knots + path->maxKnot + 1);
    for (long i = 0; i <= path->maxPoint; ++i)
        Push(values, path->points[i]);
    return true;
}

bool nmtlib::SameNumbers(const std::vector<double>& a, const std::vector<double>& b) {
    // Bytes, not ==: 0.0 and -0.0 differ, and a NaN pattern, which the hash's bits may form,
    // matches itself.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}
