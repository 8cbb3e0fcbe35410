#pragma once

// Writing kit objects as a SAT text file: each kit object is converted into the object model and
// becomes records of an in-memory SAT file, which is then written through a temporary file beside
// the target, so that a failed export or write leaves an existing file as it was.

#include "IwTA.h"

class CvAbstractMessageLogger;
class CvExportOptions;
class CvHeaderInfo;
class CvProgressTrackerInterface;
class IwAssemblyInstance;
class IwBrep;
class IwCurve;
class IwSurface;
class IwVector3d;

// Every array may be null (nothing of that kind). Each surface is written as a one-face B-rep
// over its natural domain, made on a copy in the kit context of the first surface, ahead of the
// B-reps; each trimmed surface's faces as one-face B-reps. The model tolerance comes from the
// options, else from the B-reps and instances (0.00001 when they give none); the SAT version
// from the options (500 when absent). The tracker may be null. 1000, or the first failing
// status: 1001 for no file name or a null surface, 2202 for a surface that makes no face and
// 1002 for a B-rep that cannot be allocated (both reported to the kit's error hook), 2004 for a
// file that cannot be written.
long CvTSLibSatWrite(const char* fileName, CvAbstractMessageLogger& logger,
                     const CvExportOptions& options, CvHeaderInfo& header, IwTA<IwVector3d>* points,
                     IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                     IwTA<IwBrep*>* trimmedSurfaces, IwTA<IwBrep*>* breps,
                     IwTA<IwAssemblyInstance*>* instances, CvProgressTrackerInterface* tracker);
