/*
 * Reads a SAT file and hands its contents to an importer. The entry points all lead to
 * CvNlibSatReadInternal, which opens the input, parses it, counts the entities and then transfers
 * them; they differ in the importer, the logger and the form of the results. Status 1000 is
 * success, and the first other status ends the run and is returned.
 */
#include "CvNlibSat.h"

#include "CvAbstractMessageLogger.h"
#include "CvMessageLogger.h"
#include "CvNlibImporterInterface.h"
#include "CvNlibSatProcessor.h"
#include "CvNlibStack.h"
#include "CvSatFile.h"
#include "CvSatStandardASCIIInput.h"
#include "CvTranslationOptions.h"

namespace {

// Sends text immediately followed by the file name, as a stage message.
long SendStage(CvAbstractMessageLogger& logger, const char* text, const CvStdString& fileName) {
    CvStdString line(text);
    line += fileName;
    if (line.IsOkay() != 1000)
        return 1002;
    return logger.Send(CvSeverityBanner, line);
}

} // namespace

long CvNlibSatReadInternal(const CvStdString& fileName, CvSatFile& file, stacks* workspace,
                           CvNlibImporterInterface& importer, CvAbstractMessageLogger& logger,
                           const CvImportOptions& options, CvProgressTrackerInterface* tracker) {
    // The status of a message counts like that of a working step, so a logger that returns
    // something other than 1000 stops the import.
    long status = logger.Send(CvSeverityBanner, "CV SAT v1.0.6");
    if (status != 1000)
        return status;
    CvSatStandardASCIIInput input;
    // An input source in the options takes the place of the named file, and fileName then serves
    // only for the messages. A source that is present but null gives 1001.
    if (options.inputSource.IsDataPresent()) {
        CvLowLevelAsciiInput* source = options.inputSource.Get();
        status = source ? input.AttachInput(*source) : 1001;
    } else {
        status = input.Open(fileName);
    }
    // The conditions run from left to right and stop at the first failure, so a stage starts only
    // when those before it gave 1000, and status holds the code of the one that failed.
    if (status != 1000 || (status = SendStage(logger, "Reading ", fileName)) != 1000 ||
        (status = file.Read(input, &logger)) != 1000 ||
        (status = SendStage(logger, "Processing ", fileName)) != 1000)
        return status;
    // The processor works on the parsed file, so it is made only after Read has filled it.
    CvNlibSatProcessor processor(file, workspace, logger, tracker);
    unsigned counts[6] = {};
    // The importer gets the six counts, in the order CountAll fills them, before SendToInterface
    // passes it the entities.
    if ((status = processor.CountAll(counts[0], counts[1], counts[2], counts[3], counts[4],
                                     counts[5])) != 1000 ||
        (status = importer.PassEntityCounts(counts[0], counts[1], counts[2], counts[3], counts[4],
                                            counts[5])) != 1000 ||
        (status = SendStage(logger, "Transferring ", fileName)) != 1000 ||
        (status = processor.SendToInterface(importer)) != 1000)
        return status;
    return SendStage(logger, "Finished with ", fileName);
}

// A caller that passes a file still has the parsed data afterwards. With a null file a local one
// is used, which is gone when the call returns.
long CvNlibSatRead(const CvStdString& fileName, CvSatFile* file, stacks* workspace,
                   CvNlibImporterInterface& importer, CvAbstractMessageLogger& logger,
                   const CvImportOptions& options, CvProgressTrackerInterface* tracker) {
    if (file)
        return CvNlibSatReadInternal(fileName, *file, workspace, importer, logger, options,
                                     tracker);
    CvSatFile own;
    return CvNlibSatReadInternal(fileName, own, workspace, importer, logger, options, tracker);
}

namespace {

// The worker with a null file and a logger that discards everything, over importer.
long ReadQuietly(const char* fileName, stacks* workspace, const CvImportOptions& options,
                 CvNlibImporterInterface& importer, CvProgressTrackerInterface* tracker) {
    const CvStdString name(fileName);
    if (name.IsOkay() != 1000)
        return 1002;
    CvNullLogger logger;
    return CvNlibSatRead(name, nullptr, workspace, importer, logger, options, tracker);
}

} // namespace

long CvNlibSatRead(const char* fileName, stacks* workspace, const CvImportOptions& options,
                   double& tolerance, CvStdVector<CvNlibPoint*>& points,
                   CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                   CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                   CvStdVector<CvNlibBrep*>& breps, CvProgressTrackerInterface* tracker) {
    CvNlibSimpleImporter importer(tolerance, points, curves, surfaces, trimmedSurfaces, breps);
    return ReadQuietly(fileName, workspace, options, importer, tracker);
}

long CvNlibSatRead(const char* fileName, stacks* workspace, const CvImportOptions& options,
                   double& tolerance, CvStdVector<CvNlibPoint*>& points,
                   CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                   CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                   CvProgressTrackerInterface* tracker) {
    // Differs from the overload above only in that the importer gets no list for breps.
    CvNlibSimpleImporter importer(tolerance, points, curves, surfaces, trimmedSurfaces);
    return ReadQuietly(fileName, workspace, options, importer, tracker);
}

long CvNlibSatReadRaw(const char* fileName, stacks* workspace, long* pointCount, point** points,
                      long* curveCount, curve*** curves, long* surfaceCount, surface*** surfaces) {
    // The six output pointers are all required and are checked before a result is made.
    if (!pointCount || !points || !curveCount || !curves || !surfaceCount || !surfaces)
        return 1001;
    // The processor's geometry goes with this workspace; only the results are the caller's.
    CvNlibStack local;
    const CvStdString name(fileName);
    if (name.IsOkay() != 1000)
        return 1002;
    CvNullLogger logger;
    const CvImportOptions options;
    CvStdVector<point> pointList;
    CvStdVector<curve*> curveList;
    CvStdVector<surface*> surfaceList;
    CvNlibBaseNlibImporter importer(workspace, pointList, curveList, surfaceList);
    // Two workspaces are in play: the processor builds in the local one, while the importer was
    // given the caller's, where the results have to outlast this call.
    long status = CvNlibSatRead(name, nullptr, local(), importer, logger, options, nullptr);
    // Results are gathered in locals and passed on together at the end, so the caller's variables
    // keep their values on failure.
    long counts[3] = {};
    point* pointArray = nullptr;
    curve** curveArray = nullptr;
    surface** surfaceArray = nullptr;
    if (status != 1000 ||
        (status = importer.GetNlibStructures(counts[0], pointArray, counts[1], curveArray,
                                             counts[2], surfaceArray)) != 1000)
        return status;
    *pointCount = counts[0];
    *points = pointArray;
    *curveCount = counts[1];
    *curves = curveArray;
    *surfaceCount = counts[2];
    *surfaces = surfaceArray;
    return 1000;
}

// This is the C entry point, and the C++ overloads of the same name are told apart by their
// parameters. The cause of a failure is lost here: 1001 and 1002 both come back as 1.
extern "C" short CvNlibSatRead(const char* fileName, stacks* workspace, long* pointCount,
                               point** points, long* curveCount, curve*** curves,
                               long* surfaceCount, surface*** surfaces) {
    return CvNlibSatReadRaw(fileName, workspace, pointCount, points, curveCount, curves,
                            surfaceCount, surfaces) == 1000
               ? 0
               : 1;
}
