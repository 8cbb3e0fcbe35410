/*
 * Exports NLib geometry and B-reps as a SAT text file in two stages. CvNlibExport first drives a
 * CvNlibSatCreator that fills a CvSatFile in memory; only when that gives 1000 does CvWriteSatFile
 * put the records on disk. The C++ entry points hand back the status of the stage that failed,
 * while the extern "C" one reduces it to 0 or 1.
 */
#include "CvNlibSatWrite.h"

#include "CvLargePageHeap.h"
#include "CvNlibSatCreator.h"
#include "CvSatFile.h"
#include "CvSatStandardASCIIOutput.h"
#include "CvTemporaryFile.h"
#include "CvTranslationOptions.h"

namespace {

constexpr unsigned kDefaultSatVersion = 500;

} // namespace

// A version present in the options wins, whatever its value; 500 stands in only when none was
// given.
unsigned CvSatVersion(const CvExportOptions& options) {
    return options.satVersion.IsDataPresent() ? static_cast<unsigned>(options.satVersion.Get())
                                              : kDefaultSatVersion;
}

long CvWriteSatFile(const char* fileName, const CvSatFile& file) {
    const CvStdString target(fileName);
    // The copied name has a status of its own, so a copy that failed is reported before a path is
    // made from it.
    const long status = target.IsOkay();
    if (status != 1000)
        return status;
    // The lambda opens the path it is handed, not target, and its status goes back through the
    // helper.
    return CvWriteThroughTemporaryFile(target, [&file](const CvStdString& path) -> long {
        CvSatStandardASCIIOutput output;
        const long opened = output.Open(path);
        if (opened != 1000)
            return opened;
        const long status = file.Write(output);
        // The output is closed even after a failed write, and the first failure is the one
        // reported: a write of 1001 and a close of 1000 give 1001, a write of 1000 and a close of
        // 1005 give 1005.
        const long closed = output.Close();
        return status == 1000 ? closed : status;
    });
}

long CvNlibSatWrite(const char* fileName, double tolerance, const CvExportOptions& options,
                    const CvStdVector<CvNlibPoint*>& points,
                    const CvStdVector<CvNlibCurve*>& curves,
                    const CvStdVector<CvNlibSurface*>& surfaces,
                    const CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                    const CvStdVector<CvNlibBrep*>& breps, CvProgressTrackerInterface* tracker) {
    if (!fileName)
        return 1001;
    // The records of a large body are a great many small objects, all of them fresh memory.
    const CvLargePageHeap largePages;
    // The creator keeps a reference to file, so file is declared first and outlives it.
    CvSatFile file;
    CvNlibSatCreator creator(file, tolerance, CvSatVersion(options));
    const long status =
        CvNlibExport(creator, fileName, points, curves, surfaces, trimmedSurfaces, breps, tracker);
    return status == 1000 ? CvWriteSatFile(fileName, file) : status;
}

long CvNlibSatWrite(const char* fileName, double tolerance, const CvStdVector<CvNlibPoint*>& points,
                    const CvStdVector<CvNlibCurve*>& curves,
                    const CvStdVector<CvNlibSurface*>& surfaces,
                    const CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                    CvProgressTrackerInterface* tracker) {
    // Default options mean version 500, and the empty vector means no B-reps.
    return CvNlibSatWrite(fileName, tolerance, CvExportOptions(), points, curves, surfaces,
                          trimmedSurfaces, CvStdVector<CvNlibBrep*>(), tracker);
}

extern "C" std::int16_t CvNlibSatWrite(const char* fileName, double tolerance, long pointCount,
                                       point* points, long curveCount, curve** curves,
                                       long surfaceCount, surface** surfaces) {
    if (!fileName)
        return 1;
    CvSatFile file;
    CvNlibSatCreator creator(file, tolerance, kDefaultSatVersion);
    long status = CvNlibExport(creator, fileName, pointCount, points, curveCount, curves,
                               surfaceCount, surfaces);
    if (status == 1000)
        status = CvWriteSatFile(fileName, file);
    return status == 1000 ? 0 : 1;
}
