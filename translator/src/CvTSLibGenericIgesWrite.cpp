/*
 * Writes kit objects to an IGES file in two stages: the generic export fills an in-memory file
 * model through a creator, and that model is then written to disk. The tolerance is settled first,
 * because the creator is built with it, and the loop switches are set before any object passes
 * through. The shorter overloads end in the full one, filling in default options, an empty header,
 * null arrays or a null logger.
 */
#include "CvTSLibIgesWrite.h"

#include "CvHeaderInfo.h"
#include "CvIgesFile.h"
#include "CvLargePageHeap.h"
#include "CvMessageLogger.h"
#include "CvNlibIgesCreator.h"
#include "CvNlibIgesWrite.h"
#include "CvTSLibExporter.h"
#include "CvTSLibTolerance.h"
#include "CvTranslationOptions.h"

// An option without data leaves the creator's own setting alone instead of forcing it to false.
// The two switches are handled independently, and nothing here stops both from being set.
void CvTSLibSetIgesLoopSwitches(const CvExportOptions& options, CvNlibIgesCreator& creator) {
    if (options.modelSpaceLoopsOnly.IsDataPresent())
        creator.SetModelSpaceLoopsOnly(options.modelSpaceLoopsOnly.Get());
    if (options.parameterSpaceLoopsOnly.IsDataPresent())
        creator.SetParameterSpaceLoopsOnly(options.parameterSpaceLoopsOnly.Get());
}

// The IGES writer reports through its status alone; the logger is the callers' common argument.
long CvTSLibIgesWrite(const char* fileName, CvAbstractMessageLogger&,
                      const CvExportOptions& options, const CvHeaderInfo& header,
                      IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                      IwTA<IwBrep*>* trimmedSurfaces, IwTA<IwBrep*>* breps,
                      IwTA<IwAssemblyInstance*>* instances, CvProgressTrackerInterface* tracker) {
    // A null name is refused before any tolerance search or conversion is done.
    if (!fileName)
        return 1001;
    // Only a starting value: FindTolerance supplies the one used, and its failure ends the write
    // before anything is built.
    double tolerance = 0.0;
    long status = FindTolerance(options, trimmedSurfaces, breps, instances,
                                kTSLibDefaultWriteTolerance, tolerance);
    if (status != 1000)
        return status;
    // A large B-rep becomes a great many small objects (its object-model copy, then its
    // entities), all of them fresh memory.
    const CvLargePageHeap largePages;
    // Locals are destroyed in reverse order, so the creator goes first, then the file model it was
    // built on, and largePages last. Keep this order, since the model's memory is allocated while
    // largePages is in force.
    CvIgesFile file;
    CvNlibIgesCreator creator(file, tolerance);
    CvTSLibSetIgesLoopSwitches(options, creator);
    status = CvTSLibExport(creator, fileName, header, points, curves, surfaces, trimmedSurfaces,
                           breps, instances, tracker);
    // The model is written only after a complete export, so a failure on any object never reaches
    // CvWriteIgesFile and its status is returned unchanged.
    return status == 1000 ? CvWriteIgesFile(fileName, file) : status;
}

long CvTSLibIgesWrite(const char* fileName, CvAbstractMessageLogger& logger,
                      const CvHeaderInfo& header, IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves,
                      IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* trimmedSurfaces,
                      IwTA<IwBrep*>* breps, CvProgressTrackerInterface* tracker) {
    // Default options and no instances; the export counts a null array as empty.
    return CvTSLibIgesWrite(fileName, logger, CvExportOptions(), header, points, curves, surfaces,
                            trimmedSurfaces, breps, nullptr, tracker);
}

long cviges_WriteIges(const char* fileName, CvAbstractMessageLogger& logger,
                      IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                      IwTA<IwBrep*>* trimmedSurfaces, IwTA<IwBrep*>* breps,
                      CvProgressTrackerInterface* tracker) {
    // The temporary header lives until the full call returns, so passing it by reference holds for
    // the whole write.
    return CvTSLibIgesWrite(fileName, logger, CvHeaderInfo(), points, curves, surfaces,
                            trimmedSurfaces, breps, tracker);
}

long cviges_WriteIges(const char* fileName, CvAbstractMessageLogger& logger, IwTA<IwCurve*>* curves,
                      IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* trimmedSurfaces,
                      IwTA<IwBrep*>* breps, CvProgressTrackerInterface* tracker) {
    // The null stands for the points array and also selects the overload that takes one.
    return cviges_WriteIges(fileName, logger, nullptr, curves, surfaces, trimmedSurfaces, breps,
                            tracker);
}

long cviges_WriteIges(const char* fileName, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                      IwTA<IwBrep*>* trimmedSurfaces, IwTA<IwBrep*>* breps,
                      CvProgressTrackerInterface* tracker) {
    // The writing functions take a logger by reference, so a caller without one gets this local
    // instance for the length of the call.
    CvNullLogger logger;
    return cviges_WriteIges(fileName, logger, curves, surfaces, trimmedSurfaces, breps, tracker);
}
