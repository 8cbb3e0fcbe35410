#pragma once

// The front door of IGES import: read a file model, process every entity and hand each finished
// object, named by its DE number and the DE numbers of the collections holding it, to the
// caller's importer; or only count what such a read would deliver.
//
// The read switches: skipDependentCurves and skipDependentSurfaces keep curves and surfaces that
// are not independent geometry from the top level; storeTransforms attaches the transformation
// of independent geometry as a property instead of applying it.

#include "CvCommon.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

class CvAbstractMessageLogger;
class CvIgesAITEPAHandler;
class CvIgesFile;
class CvNlibBrep;
class CvNlibCurve;
class CvNlibIges;
class CvNlibImporterInterface;
class CvNlibPoint;
class CvNlibSurface;
class CvNlibTrimmedSurface;
class CvProgressTrackerInterface;

// The main form. A null file model or handler is replaced by one made for the call (the caller's
// keep what the read put in them). The first status other than 1000 ends the read.
long CvNlibIgesRead(const CvStdString& fileName, CvIgesFile* file, CvIgesAITEPAHandler* handler,
                    bool skipDependentCurves, bool skipDependentSurfaces, bool storeTransforms,
                    stacks* workspace, CvNlibImporterInterface& importer,
                    CvAbstractMessageLogger& logger, CvProgressTrackerInterface* tracker);
// The same in a workspace of its own, closed on every path.
long CvNlibIgesRead(const CvStdString& fileName, CvIgesFile* file, CvIgesAITEPAHandler* handler,
                    bool skipDependentCurves, bool skipDependentSurfaces, bool storeTransforms,
                    CvNlibImporterInterface& importer, CvAbstractMessageLogger& logger,
                    CvProgressTrackerInterface* tracker);
// The own-workspace form with both skip switches set.
long CvNlibIgesRead(const CvStdString& fileName, CvIgesFile* file, CvIgesAITEPAHandler* handler,
                    bool storeTransforms, CvNlibImporterInterface& importer,
                    CvAbstractMessageLogger& logger, CvProgressTrackerInterface* tracker);
// Copies of the independent objects into the caller's vectors (which own them), without
// messages; the file's tolerance into tolerance. B-reps arrive as their faces.
long CvNlibIgesRead(const char* fileName, stacks* workspace, bool storeTransforms,
                    double& tolerance, CvStdVector<CvNlibPoint*>& points,
                    CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                    CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                    CvProgressTrackerInterface* tracker);
// The same with the B-reps kept whole.
long CvNlibIgesRead(const char* fileName, stacks* workspace, bool storeTransforms,
                    double& tolerance, CvStdVector<CvNlibPoint*>& points,
                    CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                    CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                    CvStdVector<CvNlibBrep*>& breps, CvProgressTrackerInterface* tracker);

// What the objects of an IGES context, transferred with both skip switches set, would deliver;
// the counts start at 0.
long CvNlibIgesCount(const CvNlibIges& context, CvAbstractMessageLogger& logger, unsigned& points,
                     unsigned& curves, unsigned& surfaces, unsigned& trimmedSurfaces,
                     unsigned& breps, unsigned& brepFaces);

// The plain export: every object of the file as raw NLib points, curves and surfaces in arrays
// of the caller's workspace, converted at the file's tolerance (stored through tolerance when it
// is not null). 0 when the read succeeded, 1 otherwise.
extern "C" std::int16_t CvNlibIgesRead(const char* fileName, stacks* workspace, double* tolerance,
                                       long* pointCount, point** points, long* curveCount,
                                       curve*** curves, long* surfaceCount, surface*** surfaces);
