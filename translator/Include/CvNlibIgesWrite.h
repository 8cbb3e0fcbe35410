#pragma once

// Writing IGES files from object-model objects or raw NLib arrays: the objects become the
// entities of an in-memory IGES file model, which is then written through a temporary file, so
// that a failed export or write leaves an existing file of that name as it was.

#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

class CvIgesFile;
class CvNlibBrep;
class CvNlibCurve;
class CvNlibPoint;
class CvNlibSurface;
class CvNlibTrimmedSurface;
class CvProgressTrackerInterface;

// Writes a filled file model as IGES text to fileName through a temporary file beside it: 1000;
// 2004 for a file that cannot be written; 1002 for a name in its error state.
long CvWriteIgesFile(const char* fileName, CvIgesFile& file);

// Every point, curve, surface, trimmed surface and B-rep, in that order, at the model tolerance.
// The status of the export or of the write; 2004 for a file that cannot be written. The tracker
// may be null.
long CvNlibIgesWrite(const char* fileName, double tolerance,
                     const CvStdVector<CvNlibPoint*>& points,
                     const CvStdVector<CvNlibCurve*>& curves,
                     const CvStdVector<CvNlibSurface*>& surfaces,
                     const CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                     const CvStdVector<CvNlibBrep*>& breps, CvProgressTrackerInterface* tracker);
// The same without B-reps.
long CvNlibIgesWrite(const char* fileName, double tolerance,
                     const CvStdVector<CvNlibPoint*>& points,
                     const CvStdVector<CvNlibCurve*>& curves,
                     const CvStdVector<CvNlibSurface*>& surfaces,
                     const CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                     CvProgressTrackerInterface* tracker);
// Raw NLib points, curves and surfaces; the status.
long CvNlibIgesWriteRaw(const char* fileName, double tolerance, long pointCount, point* points,
                        long curveCount, curve** curves, long surfaceCount, surface** surfaces);
// The plain export of CvNlibIgesWriteRaw: 0 when the file was written, 1 otherwise.
extern "C" std::int16_t CvNlibIgesWrite(const char* fileName, double tolerance, long pointCount,
                                        point* points, long curveCount, curve** curves,
                                        long surfaceCount, surface** surfaces);
