// A curve's data held in vectors while a routine reshapes it (knot insertion,
// extraction, reversal), and its writing back into a record.
#pragma once

#include "nlib/records.h"

#include <vector>

namespace nlib {

struct CurveData {
    short degree = 0;
    short dimension = 3;
    std::vector<hpoint> points;
    std::vector<double> knots;
};

// The data of a record that has passed checkCurve.
CurveData readCurve(const curve* c);

// Sizes out for the data (storage from ws) and copies it in; out may be the
// record the data was read from.
short writeCurve(const CurveData& data, curve* out, stacks* ws);

// The number of knots equal to u in a knot vector (which runs upwards).
int knotMultiplicity(const std::vector<double>& knots, double u);

// Inserts u times times (times plus the multiplicity of u at most the degree)
// without changing the curve; u must lie in the parameter range.
void insertKnot(CurveData& data, double u, int times);

// Whether the first p + 1 of the knots and the last p + 1 are the range's ends and no other knot
// is: the whole of such a curve is its own clamped piece.
bool clampedExactly(const double* knots, long knotCount, long pointCount, short degree);

// Whether a record that has passed checkCurve holds its Bezier segments already: clamped
// exactly, every interior knot at the degree or more.
bool inBezierForm(const curve* c);

// The piece of the curve between t0 < t1, clamped over [t0, t1]: values within a rounding
// margin of the range or of a knot are taken onto it. A status for values outside the range.
short cutCurve(const CurveData& data, double t0, double t1, CurveData& piece);

// Inserts every interior knot of a clamped curve up to the degree: the control points become
// those of its Bezier segments, in order, each p + 1 from every p-th point, sharing their ends.
void splitIntoBezierSegments(CurveData& data);

// The control points of every Bezier segment of a clamped curve, in order, segments sharing
// their end points.
std::vector<std::vector<hpoint>> bezierSegments(CurveData data);

// Raises a Bezier segment (homogeneous points) by one degree.
std::vector<hpoint> elevateBezier(const std::vector<hpoint>& q);

// The clamped curve of data raised to a degree not below its own, with the same shape and
// range; its Bezier segments meet at knots of full multiplicity.
CurveData raiseDegree(const CurveData& data, short degree);

} // namespace nlib
