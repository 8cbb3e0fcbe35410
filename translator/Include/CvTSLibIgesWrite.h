#pragma once

// Writing kit objects as an IGES file: each kit object is converted into the object model and
// becomes entities of an in-memory IGES file model, which is then written through a temporary
// file beside the target, so that a failed export or write leaves an existing file as it was.
// Every array may be null (nothing of that kind); the trimmed surfaces are single-face B-reps
// written as trimmed surfaces. The tracker may be null. Each returns 1000, or the first failing
// status: 1001 for no file name, 2004 for a file that cannot be written.

#include "IwTA.h"

class CvAbstractMessageLogger;
class CvExportOptions;
class CvHeaderInfo;
class CvNlibIgesCreator;
class CvProgressTrackerInterface;
class IwAssemblyInstance;
class IwBrep;
class IwCurve;
class IwSurface;
class IwVector3d;

// Gives creator the options' loop switches (model-space or parameter-space loops only), those
// present, as the IGES write below does.
void CvTSLibSetIgesLoopSwitches(const CvExportOptions& options, CvNlibIgesCreator& creator);

// The model tolerance comes from the options, else from the B-reps and instances (0.00001 when
// they give none); the options' loop switches go to the IGES creator.
long CvTSLibIgesWrite(const char* fileName, CvAbstractMessageLogger& logger,
                      const CvExportOptions& options, const CvHeaderInfo& header,
                      IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                      IwTA<IwBrep*>* trimmedSurfaces, IwTA<IwBrep*>* breps,
                      IwTA<IwAssemblyInstance*>* instances, CvProgressTrackerInterface* tracker);
// With default options and no instances.
long CvTSLibIgesWrite(const char* fileName, CvAbstractMessageLogger& logger,
                      const CvHeaderInfo& header, IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves,
                      IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* trimmedSurfaces,
                      IwTA<IwBrep*>* breps, CvProgressTrackerInterface* tracker);
// With default options, an empty header and no instances.
long cviges_WriteIges(const char* fileName, CvAbstractMessageLogger& logger,
                      IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                      IwTA<IwBrep*>* trimmedSurfaces, IwTA<IwBrep*>* breps,
                      CvProgressTrackerInterface* tracker);
// The same without points.
long cviges_WriteIges(const char* fileName, CvAbstractMessageLogger& logger, IwTA<IwCurve*>* curves,
                      IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* trimmedSurfaces,
                      IwTA<IwBrep*>* breps, CvProgressTrackerInterface* tracker);
// The same with no messages.
long cviges_WriteIges(const char* fileName, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                      IwTA<IwBrep*>* trimmedSurfaces, IwTA<IwBrep*>* breps,
                      CvProgressTrackerInterface* tracker);
