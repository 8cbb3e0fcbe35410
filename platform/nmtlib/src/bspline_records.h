#pragma once

// Reading and writing the NLib records of the kit's B-splines: checked views of their data,
// control points split into plain points and weights, and knot vectors as distinct values with
// multiplicities.

#include "IwAxis2Placement.h"
#include "IwNlibRecord.h"
#include "IwTA.h"
#include "IwVector.h"
#include "nlib/records.h"

#include <cmath>

namespace nmtlib {

// Highest derivative order NLib evaluates.
constexpr unsigned long kMaxDerivativeOrder = 16;

// The point in the kit's coordinates for a curve or surface of dimension dim (2: z is 0).
inline IwVector3d InDimension(const point& p, unsigned dim) {
    return {p.x, p.y, dim == 2 ? 0.0 : p.z};
}
inline point ToPoint(const IwVector3d& v) {
    return {v.x, v.y, v.z};
}
inline bool IsFinitePoint(const IwVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The data of a curve record that NLib accepts (finite, non-decreasing knots over a non-empty
// range); Read answers 1001 for any other record and leaves the view alone.
struct CurveView {
    short degree = 0;
    long maxPoint = -1;
    long maxKnot = -1;
    const hpoint* points = nullptr;
    const double* knots = nullptr;

    long Read(const curve* record);
    // The same for a record known to pass NLib's check: nothing is checked again.
    void ReadSound(const curve* record);
};

// The ends of the curve in view when it is of degree 1, unweighted at its ends, with finite first
// and last spans on which NLib's basis is exactly 1 at their ends: its first and last control
// points, which it passes through at the ends of its interval, exactly as evaluating it there
// gives them. False (and nothing set) for any other curve, which is evaluated there instead.
bool StraightEnds(const CurveView& view, point& start, point& end);

// The same for a surface record; the net is indexed [u][v].
struct SurfaceView {
    short degreeU = 0;
    short degreeV = 0;
    long maxPointU = -1;
    long maxPointV = -1;
    long maxKnotU = -1;
    long maxKnotV = -1;
    hpoint* const* net = nullptr;
    const double* knotsU = nullptr;
    const double* knotsV = nullptr;

    long Read(const surface* record);
    // The same for a kit surface's record, whose check is made once per change of it.
    long Read(const OwnedRecord<surface>& record);

private:
    void ReadSound(const surface* record);
};

// Sizes out for a curve of degree p with control points 0..n (storage from area) and hands out
// its control points and knots to be filled.
short SizeCurve(curve* out, short p, long n, stacks* area, hpoint*& points, double*& knots);

// The distinct values of knots[0..maxKnot] (non-decreasing) and their multiplicities.
long DistinctKnots(const double* knots, long maxKnot, IwTA<double>& values,
                   IwTA<unsigned long>* multiplicities);
// knots[i] repeated multiplicities[i] times, into out.
void ExpandKnots(const IwTA<double>& knots, const IwTA<unsigned long>& multiplicities, double* out);

// The plain points of count homogeneous control points in dimension dim, and their weights when
// weights is given. 1001 for a weight that is not positive.
long SplitWeights(const hpoint* points, long count, unsigned dim, IwTA<IwVector3d>& plain,
                  IwTA<double>* weights);
// Carries count homogeneous control points by placement after scaling their plain coordinates
// by scale (when given); the weights stay.
void TransformControlPoints(hpoint* points, long count, const IwAxis2Placement& placement,
                            const IwVector3d* scale);
// Homogeneous control points from plain points and weights (1 each when there are none).
void JoinWeights(const IwTA<IwVector3d>& plain, const IwTA<double>* weights, hpoint* out);

} // namespace nmtlib
