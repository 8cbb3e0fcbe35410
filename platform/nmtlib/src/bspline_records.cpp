#include "bspline_records.h"

#include "nlib/access.h"
#include "nlib/errors.h"
#include "transform_geometry.h"

#include <cmath>

namespace nmtlib {

long CurveView::Read(const curve* record) {
    if (U_curpar(record, nullptr, nullptr) != NLIB_OK)
        return IW_ERR_GENERAL;
    ReadSound(record);
    return IW_SUCCESS;
}

void CurveView::ReadSound(const curve* record) {
    // The record has passed NLib's check, so its fields are read as they stand: going through
    // NLib's accessor would only check its shape again, on every read of every kit curve.
    degree = record->degree;
    maxPoint = record->maxPoint;
    maxKnot = record->maxKnot;
    points = record->points;
    knots = record->knots;
}

namespace {

// Whether NLib's basis over a span of this length is exactly 1 at its ends: it divides by the
// length and multiplies back, which rounds to 1 for most lengths but not for all.
bool WholeAtEnds(double low, double high) {
    const double length = high - low;
    return length > 0.0 && length * (1.0 / length) == 1.0;
}

// The end point of a straight curve whose basis is exactly 1 there and 0 at its neighbour, summed
// as NLib's evaluation sums it from zero: a negative zero comes out positive, and a neighbour
// that is not finite spoils the sum. False when the sum is not a finite, unweighted point.
bool SummedEnd(const hpoint& end, const hpoint& neighbour, point& sum) {
    const double w = (end.w + 0.0) + 0.0 * neighbour.w;
    sum = {(end.x + 0.0) + 0.0 * neighbour.x, (end.y + 0.0) + 0.0 * neighbour.y,
           (end.z + 0.0) + 0.0 * neighbour.z};
    return w == 1.0 && std::isfinite(sum.x) && std::isfinite(sum.y) && std::isfinite(sum.z);
}

} // namespace

bool StraightEnds(const CurveView& view, point& start, point& end) {
    if (view.degree != 1 || view.maxPoint < 1)
        return false;
    const long last = view.maxPoint;
    point first{};
    point final{};
    if (!WholeAtEnds(view.knots[1], view.knots[2]) ||
        !WholeAtEnds(view.knots[last], view.knots[last + 1]) ||
        !SummedEnd(view.points[0], view.points[1], first) ||
        !SummedEnd(view.points[last], view.points[last - 1], final))
        return false;
    start = first;
    end = final;
    return true;
}

long SurfaceView::Read(const OwnedRecord<surface>& record) {
    if (record.Check() != NLIB_OK)
        return Read(record.get());
    ReadSound(record.get());
    return IW_SUCCESS;
}

long SurfaceView::Read(const surface* record) {
    if (U_surpar(record, nullptr, nullptr, nullptr, nullptr) != NLIB_OK)
        return IW_ERR_GENERAL;
    ReadSound(record);
    return IW_SUCCESS;
}

void SurfaceView::ReadSound(const surface* record) {
    // As for curves: a record that passed NLib's check is read without checking it again.
    degreeU = record->degreeU;
    degreeV = record->degreeV;
    maxPointU = record->maxPointU;
    maxPointV = record->maxPointV;
    maxKnotU = record->maxKnotU;
    maxKnotV = record->maxKnotV;
    net = record->net;
    knotsU = record->knotsU;
    knotsV = record->knotsV;
}

short SizeCurve(curve* out, short p, long n, stacks* area, hpoint*& points, double*& knots) {
    if (const short status = U_curchk(out, p, n, n + p + 1, "IwBSplineCurve", area);
        status != NLIB_OK)
        return status;
    return U_curbre(out, nullptr, &points, nullptr, nullptr, &knots);
}

long DistinctKnots(const double* knots, long maxKnot, IwTA<double>& values,
                   IwTA<unsigned long>* multiplicities) {
    unsigned long count = 0;
    for (long i = 0; i <= maxKnot; ++i)
        if (i == 0 || knots[i] != knots[i - 1])
            ++count;
    IwTA<double> distinct;
    IwTA<unsigned long> counts;
    if (const long status = distinct.SetCapacity(count); status != IW_SUCCESS)
        return status;
    if (multiplicities != nullptr)
        if (const long status = counts.SetCapacity(count); status != IW_SUCCESS)
            return status;
    // Both arrays have their room: adding cannot fail.
    for (long i = 0; i <= maxKnot; ++i) {
        const bool repeated = i > 0 && knots[i] == knots[i - 1];
        if (!repeated)
            distinct.Add(knots[i]);
        if (multiplicities != nullptr) {
            if (repeated)
                ++counts[counts.GetSize() - 1];
            else
                counts.Add(1);
        }
    }
    values = std::move(distinct);
    if (multiplicities != nullptr)
        *multiplicities = std::move(counts);
    return IW_SUCCESS;
}

void ExpandKnots(const IwTA<double>& knots, const IwTA<unsigned long>& multiplicities,
                 double* out) {
    for (unsigned long i = 0; i < knots.GetSize(); ++i)
        for (unsigned long j = 0; j < multiplicities[i]; ++j)
            *out++ = knots[i];
}

long SplitWeights(const hpoint* points, long count, unsigned dim, IwTA<IwVector3d>& plain,
                  IwTA<double>* weights) {
    IwTA<IwVector3d> located;
    IwTA<double> weightList;
    for (long i = 0; i < count; ++i) {
        const hpoint& h = points[i];
        if (!(h.w > 0.0))
            return IW_ERR_GENERAL;
        if (const long status = located.Add(InDimension({h.x / h.w, h.y / h.w, h.z / h.w}, dim));
            status != IW_SUCCESS)
            return status;
        if (weights != nullptr)
            if (const long status = weightList.Add(h.w); status != IW_SUCCESS)
                return status;
    }
    plain = std::move(located);
    if (weights != nullptr)
        *weights = std::move(weightList);
    return IW_SUCCESS;
}

void JoinWeights(const IwTA<IwVector3d>& plain, const IwTA<double>* weights, hpoint* out) {
    for (unsigned long i = 0; i < plain.GetSize(); ++i) {
        const double w = weights != nullptr ? (*weights)[i] : 1.0;
        out[i] = {plain[i].x * w, plain[i].y * w, plain[i].z * w, w};
    }
}

void TransformControlPoints(hpoint* points, long count, const IwAxis2Placement& placement,
                            const IwVector3d* scale) {
    for (long i = 0; i < count; ++i) {
        hpoint& h = points[i];
        const IwVector3d moved =
            TransformedPoint(placement, scale, IwVector3d(h.x / h.w, h.y / h.w, h.z / h.w));
        h = {moved.x * h.w, moved.y * h.w, moved.z * h.w, h.w};
    }
}

} // namespace nmtlib
