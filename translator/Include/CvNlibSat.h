#pragma once

// Reading a SAT text file into the object model. The worker parses the whole file and hands every
// object made from its first records to an importer; the other forms wrap it for callers that
// want vectors of objects, or raw NLib arrays through a C interface.

#include "CvStdString.h"
#include "CvStdVector.h"

#include "nlib/records.h"

class CvAbstractMessageLogger;
class CvImportOptions;
class CvNlibBrep;
class CvNlibCurve;
class CvNlibImporterInterface;
class CvNlibPoint;
class CvNlibSurface;
class CvNlibTrimmedSurface;
class CvProgressTrackerInterface;
class CvSatFile;

// The read driver once there is a file model to fill: banner, open (or the options' input
// source), parse, count, convert and hand over, with the stage messages in between.
long CvNlibSatReadInternal(const CvStdString& fileName, CvSatFile& file, stacks* workspace,
                           CvNlibImporterInterface& importer, CvAbstractMessageLogger& logger,
                           const CvImportOptions& options, CvProgressTrackerInterface* tracker);

// The worker. A null file makes a file model that lives for the call; a caller's file holds the
// parsed records afterwards. Everything made is handed to importer and deleted right after; the
// processor's NLib geometry is made in workspace. tracker may be null.
long CvNlibSatRead(const CvStdString& fileName, CvSatFile* file, stacks* workspace,
                   CvNlibImporterInterface& importer, CvAbstractMessageLogger& logger,
                   const CvImportOptions& options, CvProgressTrackerInterface* tracker);

// Copies of what the read hands over, appended to the caller's vectors, which own them; the
// tolerance the read passes is stored in tolerance. Without a B-rep vector B-reps arrive as their
// faces among the trimmed surfaces. Messages are discarded.
long CvNlibSatRead(const char* fileName, stacks* workspace, const CvImportOptions& options,
                   double& tolerance, CvStdVector<CvNlibPoint*>& points,
                   CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                   CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                   CvStdVector<CvNlibBrep*>& breps, CvProgressTrackerInterface* tracker);
long CvNlibSatRead(const char* fileName, stacks* workspace, const CvImportOptions& options,
                   double& tolerance, CvStdVector<CvNlibPoint*>& points,
                   CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                   CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                   CvProgressTrackerInterface* tracker);

// The points, curves and surfaces of the file as NLib arrays in the caller's workspace; all
// other geometry lives and dies in a workspace of the call's own. The out-arguments are written
// only on success; null ones give 1001.
long CvNlibSatReadRaw(const char* fileName, stacks* workspace, long* pointCount, point** points,
                      long* curveCount, curve*** curves, long* surfaceCount, surface*** surfaces);

// The same for C callers: 0 on success, 1 for any failure.
extern "C" short CvNlibSatRead(const char* fileName, stacks* workspace, long* pointCount,
                               point** points, long* curveCount, curve*** curves,
                               long* surfaceCount, surface*** surfaces);
