#pragma once

// What the trimming and solid components share: the name under which they report to the error
// hook, the report of a failed allocation, and the sorted index lists that pick parts of a store.

#include "CvNlibCurve.h"
#include "CvStdVector.h"

// The name under which the collection sources report to the error hook.
inline constexpr const char* kCollectionSourceFile = ".\\src\\CvNlibCollection";

// Reports out of memory at line to the error hook; 1002.
long ReportCollectionOutOfMemory(unsigned line);

// Appends points of c: spans + 1 per evaluable curve (ten by default), both ends included, evenly
// in its parameter, and for a NURBS curve also at its knots repeated degree times or more, where
// it may turn a corner; chains member by member, reparameterized and model-space trimmed curves
// through their base. Where pieces is given, the position in samples where each evaluable
// curve's points start is appended to it: between those positions the points lie on one
// continuous curve.
long SampleCurve(const CvNlibCurve* c, CvStdVector<point>& samples, int spans = 9,
                 CvStdVector<unsigned>* pieces = nullptr);

// Appends the parameters strictly inside the NURBS curve c's range, in order, at which a knot
// repeats degree times or more: there the curve may turn a corner, or keep its direction and
// change its speed. 1001 where c cannot be read.
long CvRepeatedKnots(const curve* c, CvStdVector<double>& knots);

class CvNlibSurface;

// The surface inside any inverted and parameter-ignoring wrappers round s (null for null), and
// whether an odd number of them invert it: the face's normal then points against the surface's.
const CvNlibSurface* UnwrapSurface(const CvNlibSurface* s, bool& inverted);

// Deletes the curves of a list; null entries are skipped.
void DeleteCurves(const CvStdVector<CvNlibCurve*>& curves);

// Copies of the curves a and b (either may be null, giving a null copy): 1000, or the first
// failing status with neither copy left over.
long CopyCurvePair(const CvNlibCurve* a, const CvNlibCurve* b, CvNlibCurve*& copyA,
                   CvNlibCurve*& copyB);

// Sorts indices ascending and drops the repeats: 1000, or 1002 for a list in its error state.
long SortAndDropRepeats(CvStdVector<unsigned>& indices);

// The position of index in kept (ascending): the index of a part in a copy that keeps the parts
// of kept. An index that kept lacks is given back as it is.
unsigned PositionIn(const CvStdVector<unsigned>& kept, unsigned index);
