#pragma once

// Writing SAT text files from object-model objects or raw NLib arrays: the objects become the
// records of an in-memory SAT file, which is then written through a temporary file, so that a
// failed export or write leaves an existing file of that name as it was.

#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

class CvExportOptions;
class CvNlibBrep;
class CvNlibCurve;
class CvNlibPoint;
class CvNlibSurface;
class CvNlibTrimmedSurface;
class CvProgressTrackerInterface;
class CvSatFile;

// The SAT version the options ask for; 500 when they give none.
unsigned CvSatVersion(const CvExportOptions& options);
// Writes a filled file model as SAT text to fileName through a temporary file beside it: 1000;
// 2004 for a file that cannot be written; 1002 for a name in its error state.
long CvWriteSatFile(const char* fileName, const CvSatFile& file);

// At the options' SAT version: every point, every curve as a wire
// body, every surface, every trimmed surface as a one-face body, every B-rep. The status of the
// export or of the write; 2004 for a file that cannot be written. The tracker may be null.
long CvNlibSatWrite(const char* fileName, double tolerance, const CvExportOptions& options,
                    const CvStdVector<CvNlibPoint*>& points,
                    const CvStdVector<CvNlibCurve*>& curves,
                    const CvStdVector<CvNlibSurface*>& surfaces,
                    const CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                    const CvStdVector<CvNlibBrep*>& breps, CvProgressTrackerInterface* tracker);
// The same with default options and no B-reps.
long CvNlibSatWrite(const char* fileName, double tolerance, const CvStdVector<CvNlibPoint*>& points,
                    const CvStdVector<CvNlibCurve*>& curves,
                    const CvStdVector<CvNlibSurface*>& surfaces,
                    const CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                    CvProgressTrackerInterface* tracker);
// At version 500, each curve as a curve record outside any body: 0 when the file was written,
// 1 otherwise.
extern "C" std::int16_t CvNlibSatWrite(const char* fileName, double tolerance, long pointCount,
                                       point* points, long curveCount, curve** curves,
                                       long surfaceCount, surface** surfaces);
