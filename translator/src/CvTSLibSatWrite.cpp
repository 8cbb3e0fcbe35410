#include "CvTSLibSatWrite.h"

#include "CvHeaderInfo.h"
#include "CvLargePageHeap.h"
#include "CvNlibSatCreator.h"
#include "CvNlibSatWrite.h"
#include "CvSatFile.h"
#include "CvTSLibExporter.h"
#include "CvTSLibShared.h"
#include "CvTSLibTolerance.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"
#include "IwSurface.h"
#include "iwos_ErrorMessage.h"

namespace {

// The name under which the SAT writer reports to the kit's error hook.
constexpr const char* kTSLibSatSourceFile = ".\\src\\CvTSLibSat";

// Appends to made, in order, a one-face B-rep over the natural domain of a copy of each surface,
// all in the kit context of the first surface. A null surface gives 1001; every failure is
// reported to the kit's error hook.
long MakeSurfaceBreps(const IwTA<IwSurface*>& surfaces, CvTSLibKitList<IwBrep>& made) {
    for (unsigned long i = 0; i < surfaces.GetSize(); ++i) {
        const IwSurface* surface = surfaces[i];
        if (!surface) {
            iwos_ErrorMessage(1001, kTSLibSatSourceFile, __LINE__, nullptr);
            return 1001;
        }
        // The first surface is not null: it passed this check first.
        const IwContext& context = surfaces[0]->GetContext();
        auto* brep = new (context) IwBrep();
        if (!brep || made.items.Add(brep) != IW_SUCCESS) {
            delete brep;
            return ReportTSLibOutOfMemory(kTSLibSatSourceFile, __LINE__);
        }
        IwSurface* copy = nullptr;
        if (const long status = surface->Copy(context, copy); status != IW_SUCCESS) {
            iwos_ErrorMessage(status, kTSLibSatSourceFile, __LINE__, nullptr);
            return status;
        }
        IwFace* face = nullptr;
        if (const long status = CvTSLibCreateFace(*brep, copy, face); status != 1000) {
            delete copy;
            return status;
        }
    }
    return 1000;
}

// Appends every B-rep of from to to; 1002 when to cannot grow.
long AppendAll(IwTA<IwBrep*>& to, const IwTA<IwBrep*>& from) {
    for (unsigned long i = 0; i < from.GetSize(); ++i) {
        if (to.Add(from[i]) != IW_SUCCESS)
            return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

} // namespace

// The logger hears the writer's warnings (what a B-rep is written without) when the write
// succeeds.
long CvTSLibSatWrite(const char* fileName, CvAbstractMessageLogger& logger,
                     const CvExportOptions& options, CvHeaderInfo& header, IwTA<IwVector3d>* points,
                     IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                     IwTA<IwBrep*>* trimmedSurfaces, IwTA<IwBrep*>* breps,
                     IwTA<IwAssemblyInstance*>* instances, CvProgressTrackerInterface* tracker) {
    if (!fileName)
        return 1001;
    double tolerance = 0.0;
    long status = FindTolerance(options, trimmedSurfaces, breps, instances,
                                kTSLibDefaultWriteTolerance, tolerance);
    if (status != 1000)
        return status;
    CvTSLibKitList<IwBrep> made;
    if (surfaces && (status = MakeSurfaceBreps(*surfaces, made)) != 1000)
        return status;
    IwTA<IwBrep*> written;
    if (AppendAll(written, made.items) != IW_SUCCESS ||
        (breps && AppendAll(written, *breps) != IW_SUCCESS))
        return ReportTSLibOutOfMemory(kTSLibSatSourceFile, __LINE__);
    // A large B-rep becomes a great many small objects (its object-model copy, then its records),
    // all of them fresh memory.
    const CvLargePageHeap largePages;
    CvSatFile file;
    CvNlibSatCreator creator(file, tolerance, CvSatVersion(options));
    CvTSLibViaNlibExporter exporter(creator, true);
    status = CvTSLibExport(exporter, fileName, header, points, curves, nullptr, trimmedSurfaces,
                           &written, instances, tracker);
    if (status == 1000)
        status = creator.PassWarnings(&logger);
    return status == 1000 ? CvWriteSatFile(fileName, file) : status;
}
