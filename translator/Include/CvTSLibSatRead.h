#pragma once

// Reading a SAT file straight into kit objects: into a caller's receptacle, or appended to the
// caller's kit arrays through a simple receptacle (the arrays are not emptied). Every call builds
// its reader, adapter, receptacle and NLib workspace for itself and destroys them before it
// returns; the objects that reach the receptacle or the arrays are the caller's. Any array may be
// null: objects of that kind are then not made. The tracker may be null. The options' input
// source, when present, is read instead of the named file. Each returns 1000, or the first other
// status met.

#include "IwContext.h"
#include "IwTA.h"
#include "IwVector.h"

class CvAbstractMessageLogger;
class CvHeaderInfo;
class CvImportOptions;
class CvProgressTrackerInterface;
class CvSatFile;
class CvTSLibReceptacleInterface;
class IwAssemblyInstance;
class IwBrep;
class IwCurve;
class IwSurface;

// Into the caller's receptacle; a SAT receptacle may supply the file model to fill.
long CvTSLibSatRead(const IwContext& context, const char* fileName, CvAbstractMessageLogger& logger,
                    const CvImportOptions& options, CvTSLibReceptacleInterface& receptacle,
                    CvProgressTrackerInterface* tracker);

// Into the arrays, with the header filled and the assembly instances kept whole.
long CvTSLibSatRead(const IwContext& context, const char* fileName, CvAbstractMessageLogger& logger,
                    const CvImportOptions& options, CvHeaderInfo& header, IwTA<IwVector3d>* points,
                    IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* breps,
                    IwTA<IwAssemblyInstance*>* instances, CvProgressTrackerInterface* tracker);

// As above without an instance array (instances arrive as placed B-rep copies); the parsed file
// model stays in file for the caller.
long CvTSLibSatRead(const IwContext& context, const char* fileName, CvAbstractMessageLogger& logger,
                    const CvImportOptions& options, CvSatFile& file, CvHeaderInfo& header,
                    IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                    IwTA<IwBrep*>* breps, CvProgressTrackerInterface* tracker);

// Into the arrays without messages or options; each integer switch is on only when it equals 1.
long CvTSLibSatRead(const IwContext& context, const char* fileName, CvHeaderInfo& header,
                    IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                    IwTA<IwBrep*>* breps, int surfacesAsBreps, int mergeBreps,
                    CvProgressTrackerInterface* tracker);
