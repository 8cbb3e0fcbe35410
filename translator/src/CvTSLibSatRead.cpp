// Reading a SAT file into kit objects: the object-model reader hands each object to the importer
// adapter, which converts it and passes it to the receptacle.

#include "CvTSLibSatRead.h"

#include "CvHeaderInfo.h"
#include "CvMessageLogger.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvNlibToTSLib.h"
#include "CvStdString.h"
#include "CvTSLibReceptacle.h"
#include "CvTranslationOptions.h"

namespace {

// Runs the read of fileName, filling file when it is not null, through the adapter into
// receptacle, between the adapter's option and count reports.
long ReadSatInto(const IwContext& context, const char* fileName, CvAbstractMessageLogger& logger,
                 const CvImportOptions& options, CvTSLibReceptacleInterface& receptacle,
                 CvSatFile* file, CvProgressTrackerInterface* tracker) {
    const CvStdString name(fileName);
    if (name.IsOkay() != 1000)
        return 1002;
    CvNlibImporterToTSLibReceptacle adapter(context, logger, receptacle);
    long status = adapter.ReportOptions();
    if (status != 1000)
        return status;
    CvNlibStack workspace;
    status = CvNlibSatRead(name, file, workspace(), adapter, logger, options, tracker);
    if (status != 1000)
        return status;
    return adapter.ReportCounts();
}

} // namespace

long CvTSLibSatRead(const IwContext& context, const char* fileName, CvAbstractMessageLogger& logger,
                    const CvImportOptions& options, CvTSLibReceptacleInterface& receptacle,
                    CvProgressTrackerInterface* tracker) {
    CvSatFile* file = nullptr;
    // Only a receptacle that really is a SAT receptacle is asked for the file model, whatever
    // type it claims.
    if (receptacle.GetReceptacleType() == CvTranslatorSat) {
        if (const auto* sat = dynamic_cast<const CvTSLibSatReceptacleInterface*>(&receptacle))
            file = sat->ShouldFillThisSatFile();
    }
    return ReadSatInto(context, fileName, logger, options, receptacle, file, tracker);
}

long CvTSLibSatRead(const IwContext& context, const char* fileName, CvAbstractMessageLogger& logger,
                    const CvImportOptions& options, CvHeaderInfo& header, IwTA<IwVector3d>* points,
                    IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* breps,
                    IwTA<IwAssemblyInstance*>* instances, CvProgressTrackerInterface* tracker) {
    CvTSLibSimpleReceptacle receptacle(options, header, points, curves, surfaces, breps, instances);
    return ReadSatInto(context, fileName, logger, options, receptacle, nullptr, tracker);
}

long CvTSLibSatRead(const IwContext& context, const char* fileName, CvAbstractMessageLogger& logger,
                    const CvImportOptions& options, CvSatFile& file, CvHeaderInfo& header,
                    IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                    IwTA<IwBrep*>* breps, CvProgressTrackerInterface* tracker) {
    CvTSLibSimpleReceptacle receptacle(options, header, points, curves, surfaces, breps, nullptr);
    return ReadSatInto(context, fileName, logger, options, receptacle, &file, tracker);
}

long CvTSLibSatRead(const IwContext& context, const char* fileName, CvHeaderInfo& header,
                    IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                    IwTA<IwBrep*>* breps, int surfacesAsBreps, int mergeBreps,
                    CvProgressTrackerInterface* tracker) {
    CvTSLibSimpleReceptacle receptacle(nullptr, surfacesAsBreps == 1, mergeBreps == 1, header,
                                       points, curves, surfaces, breps);
    CvNullLogger logger;
    const CvImportOptions options;
    return CvTSLibSatRead(context, fileName, logger, options, receptacle, tracker);
}
