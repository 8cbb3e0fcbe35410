#pragma once

// Reading an IGES file straight into kit objects: into a caller's receptacle, or into the
// caller's kit arrays through a simple receptacle. Every call builds its reader, adapter and
// receptacle for itself and destroys them before it returns; the objects that reach the
// receptacle or the arrays are the caller's. Any array may be null: objects of that kind are then
// not made. The tracker may be null. Each returns 1000, or the first other status met.

#include "IwContext.h"
#include "IwTA.h"
#include "IwVector.h"

class CvAbstractMessageLogger;
class CvHeaderInfo;
class CvIgesAITEPAHandler;
class CvIgesFile;
class CvImportOptions;
class CvProgressTrackerInterface;
class CvTSLibReceptacleInterface;
class IwAssemblyInstance;
class IwBrep;
class IwCurve;
class IwSurface;

// Into the caller's receptacle; an IGES receptacle may supply the file model and associativity
// handler to fill. Dependent curves and surfaces are left out; keepTransforms (non-zero) keeps an
// independent entity's transformation as an attribute instead of applying it.
long cviges_ReadIges(const IwContext& context, const char* fileName, int keepTransforms,
                     CvAbstractMessageLogger& logger, CvTSLibReceptacleInterface& receptacle,
                     CvProgressTrackerInterface* tracker);

// Into the arrays, emptied first, with the header filled and the assembly instances kept whole;
// the read switches come from the options. A summary line per kind of object goes to the logger.
long CvTSLibIgesRead(const IwContext& context, const char* fileName,
                     CvAbstractMessageLogger& logger, const CvImportOptions& options,
                     CvHeaderInfo& header, IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves,
                     IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* breps,
                     IwTA<IwAssemblyInstance*>* instances, CvProgressTrackerInterface* tracker);

// As above without an instance array (instances arrive as placed B-rep copies); the parsed file
// model and associativity data stay in file and handler for the caller.
long CvTSLibIgesRead(const IwContext& context, const char* fileName,
                     CvAbstractMessageLogger& logger, const CvImportOptions& options,
                     CvIgesFile& file, CvIgesAITEPAHandler& handler, CvHeaderInfo& header,
                     IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                     IwTA<IwBrep*>* breps, CvProgressTrackerInterface* tracker);

// Into the arrays, emptied first, with settings from the arguments: tolerance, when not null,
// replaces the file's; each integer switch is on only when it equals 1.
long CvTSLibIgesRead(const IwContext& context, const char* fileName,
                     CvAbstractMessageLogger& logger, double* tolerance, int keepTransforms,
                     CvHeaderInfo& header, IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves,
                     int independentCurvesOnly, IwTA<IwSurface*>* surfaces,
                     int independentSurfacesOnly, IwTA<IwBrep*>* breps, int surfacesAsBreps,
                     int mergeBreps, CvProgressTrackerInterface* tracker);

// The previous form with a header of its own.
long cviges_ReadIges(const IwContext& context, const char* fileName,
                     CvAbstractMessageLogger& logger, double* tolerance, int keepTransforms,
                     IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, int independentCurvesOnly,
                     IwTA<IwSurface*>* surfaces, int independentSurfacesOnly, IwTA<IwBrep*>* breps,
                     int surfacesAsBreps, int mergeBreps, CvProgressTrackerInterface* tracker);

// The previous form with the file's tolerance, transformations applied and no points.
long cviges_ReadIges(const IwContext& context, const char* fileName,
                     CvAbstractMessageLogger& logger, IwTA<IwCurve*>* curves,
                     int independentCurvesOnly, IwTA<IwSurface*>* surfaces,
                     int independentSurfacesOnly, IwTA<IwBrep*>* breps, int surfacesAsBreps,
                     int mergeBreps, CvProgressTrackerInterface* tracker);

// The previous form without messages.
long cviges_ReadIges(const IwContext& context, const char* fileName, IwTA<IwCurve*>* curves,
                     int independentCurvesOnly, IwTA<IwSurface*>* surfaces,
                     int independentSurfacesOnly, IwTA<IwBrep*>* breps, int surfacesAsBreps,
                     int mergeBreps, CvProgressTrackerInterface* tracker);
