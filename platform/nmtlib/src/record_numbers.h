#pragma once

// The numbers of a kit object's NLib record, in order, for memories of work done on it that
// must answer only for the very same geometry: two objects whose numbers match bit for bit give
// the same answers.

#include <vector>

class IwCurve;
class IwSurface;

namespace nmtlib {

// Appends the kind and the record of surface to values; false when the surface is not a B-spline
// surface with a record.
bool AppendSurfaceNumbers(const IwSurface& surface, std::vector<double>& values);
// The same for a curve that is a plain B-spline curve.
bool AppendCurveNumbers(const IwCurve& curve, std::vector<double>& values);

// Whether two lists of numbers match bit for bit.
bool SameNumbers(const std::vector<double>& a, const std::vector<double>& b);

} // namespace nmtlib
