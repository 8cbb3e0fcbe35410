/*
 * Exports geometry to an IGES file in two stages: a CvIgesFile model is filled in memory through a
 * CvNlibIgesCreator, then written through a temporary file. The public overloads for wrapped
 * objects and for raw nlib arrays meet in ExportAndWrite and differ in the CvNlibExport call they
 * hand it. When the export does not return 1000, its status goes back to the caller and no writing
 * is started.
 */
#include "CvNlibIgesWrite.h"

#include "CvBlockFileStream.h"
#include "CvIgesFile.h"
#include "CvIgesWriter.h"
#include "CvMessageLogger.h"
#include "CvNlibExporterInterface.h"
#include "CvNlibIgesCreator.h"
#include "CvTemporaryFile.h"

long CvWriteIgesFile(const char* fileName, CvIgesFile& file) {
    // Copying the name can fail, so the string's own status is tested before it is used as a path.
    const CvStdString target(fileName);
    const long status = target.IsOkay();
    if (status != 1000)
        return status;
    return CvWriteThroughTemporaryFile(target, [&file](const CvStdString& path) -> long {
        // The file is new and empty: opened without emptying it, so that the file system does
        // not write it out to disk when it is closed.
        CvBlockFileStream stream(path.c_str());
        if (!stream)
            return 2004;
        CvNullLogger logger;
        // The stream is closed whatever Write returned, and a failing Close counts only after a
        // successful Write, so the earlier error survives: 1002 from Write stays 1002, while 1000
        // becomes 2004.
        long written = CvIgesFileWriter(file, stream, logger).Write();
        if (!stream.Close() && written == 1000)
            written = 2004;
        return written;
    });
}

namespace {

// Runs export over a new file model and creator, then writes the model when it succeeded.
template <class Export> long ExportAndWrite(const char* fileName, double tolerance, Export run) {
    // Tested before run, since the exports receive the name too.
    if (!fileName)
        return 1001;
    CvIgesFile file;
    // The creator works on file, which is declared first and therefore outlives it.
    CvNlibIgesCreator creator(file, tolerance);
    const long status = run(creator);
    return status == 1000 ? CvWriteIgesFile(fileName, file) : status;
}

} // namespace

long CvNlibIgesWrite(const char* fileName, double tolerance,
                     const CvStdVector<CvNlibPoint*>& points,
                     const CvStdVector<CvNlibCurve*>& curves,
                     const CvStdVector<CvNlibSurface*>& surfaces,
                     const CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                     const CvStdVector<CvNlibBrep*>& breps, CvProgressTrackerInterface* tracker) {
    // Capturing by reference is sound because ExportAndWrite calls the lambda before it returns.
    return ExportAndWrite(fileName, tolerance, [&](CvNlibIgesCreator& creator) {
        return CvNlibExport(creator, fileName, points, curves, surfaces, trimmedSurfaces, breps,
                            tracker);
    });
}

long CvNlibIgesWrite(const char* fileName, double tolerance,
                     const CvStdVector<CvNlibPoint*>& points,
                     const CvStdVector<CvNlibCurve*>& curves,
                     const CvStdVector<CvNlibSurface*>& surfaces,
                     const CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                     CvProgressTrackerInterface* tracker) {
    // The empty B-rep list is a temporary that lives until the forwarded call has returned.
    return CvNlibIgesWrite(fileName, tolerance, points, curves, surfaces, trimmedSurfaces,
                           CvStdVector<CvNlibBrep*>(), tracker);
}

long CvNlibIgesWriteRaw(const char* fileName, double tolerance, long pointCount, point* points,
                        long curveCount, curve** curves, long surfaceCount, surface** surfaces) {
    return ExportAndWrite(fileName, tolerance, [&](CvNlibIgesCreator& creator) {
        return CvNlibExport(creator, fileName, pointCount, points, curveCount, curves, surfaceCount,
                            surfaces);
    });
}

std::int16_t CvNlibIgesWrite(const char* fileName, double tolerance, long pointCount, point* points,
                             long curveCount, curve** curves, long surfaceCount,
                             surface** surfaces) {
    // Reduces the status to 0 for success and 1 for any failure: 1001 and 2004 both come back as
    // 1. Callers that need the reason use CvNlibIgesWriteRaw.
    return CvNlibIgesWriteRaw(fileName, tolerance, pointCount, points, curveCount, curves,
                              surfaceCount, surfaces) == 1000
               ? 0
               : 1;
}
