/*
 * Drives an export of kit objects through an exporter interface. The file name is checked, Prelude
 * runs, the header is set, then points, curves, surfaces, trimmed surfaces, breps and assembly
 * instances are written in that order before Postlude closes the run. A status of 1000 means
 * success, and the first other status ends the export and is returned. An exporter of the second
 * interface is wrapped and then takes the same path.
 */
#include "CvTSLibExporter.h"

#include "CvProgressTracker.h"

#include "IwVector.h"

namespace {

// A null array counts as empty, so a caller can leave out a kind of object by passing null.
template <class T> unsigned long SizeOf(const IwTA<T>* array) {
    return array ? array->GetSize() : 0;
}

// Writes every element of array with write, ticking after each when tick is set; the first
// status other than 1000.
template <class T, class Write>
long WriteAll(const IwTA<T>* array, bool tick, CvProgressTrackerCountdownWrapper& countdown,
              Write&& write) {
    for (unsigned long i = 0; array && i < array->GetSize(); ++i) {
        long status = write((*array)[i]);
        // The tick comes only after a successful write, so it cannot overwrite a write's failure
        // status; a failing tick ends the loop through the check below.
        if (status == 1000 && tick)
            status = countdown.Tick();
        if (status != 1000)
            return status;
    }
    return 1000;
}

} // namespace

long CvTSLibExport(CvTSLibExporterInterface& exporter, const char* fileName,
                   const CvHeaderInfo& header, const IwTA<IwVector3d>* points,
                   const IwTA<IwCurve*>* curves, const IwTA<IwSurface*>* surfaces,
                   const IwTA<IwBrep*>* trimmedSurfaces, const IwTA<IwBrep*>* breps,
                   const IwTA<IwAssemblyInstance*>* instances,
                   CvProgressTrackerInterface* tracker) {
    const CvStdString name(fileName);
    long status = name.IsOkay();
    if (status == 1000)
        status = exporter.Prelude(name);
    if (status != 1000)
        return status;
    exporter.SetHeader(header);
    CvProgressTrackerCountdownWrapper countdown(tracker);
    // The countdown needs its length before the first write. With 2 curves, 3 breps and null for
    // the rest, total is 5.
    const unsigned long total = SizeOf(points) + SizeOf(curves) + SizeOf(surfaces) +
                                SizeOf(trimmedSurfaces) + SizeOf(breps) + SizeOf(instances);
    // Each || stops the chain at the first status other than 1000, so status keeps that failure
    // and the later kinds are not written.
    if ((status = countdown.StartCountdown(static_cast<unsigned>(total))) != 1000 ||
        (status = WriteAll(points, false, countdown,
                           [&](const IwVector3d& p) { return exporter.WritePoint(p); })) != 1000 ||
        (status = WriteAll(curves, true, countdown,
                           [&](const IwCurve* c) { return exporter.WriteCurve(c); })) != 1000 ||
        (status = WriteAll(surfaces, true, countdown,
                           [&](const IwSurface* s) { return exporter.WriteSurface(s); })) != 1000 ||
        (status = WriteAll(trimmedSurfaces, true, countdown,
                           [&](const IwBrep* b) { return exporter.WriteTrimmedSurface(b); })) !=
            1000 ||
        (status = WriteAll(breps, true, countdown,
                           [&](const IwBrep* b) { return exporter.WriteBrep(b); })) != 1000 ||
        (status = WriteAll(instances, true, countdown, [&](const IwAssemblyInstance* i) {
             return exporter.WriteAssemblyInstance(i);
         })) != 1000)
        return status;
    // Reached only when every array was written, so a failed export ends without Postlude.
    return exporter.Postlude();
}

long CvTSLibExport(CvNlibExporterInterface& exporter, const char* fileName,
                   const CvHeaderInfo& header, const IwTA<IwVector3d>* points,
                   const IwTA<IwCurve*>* curves, const IwTA<IwSurface*>* surfaces,
                   const IwTA<IwBrep*>* trimmedSurfaces, const IwTA<IwBrep*>* breps,
                   const IwTA<IwAssemblyInstance*>* instances,
                   CvProgressTrackerInterface* tracker) {
    CvTSLibViaNlibExporter wrapper(exporter, false);
    return CvTSLibExport(wrapper, fileName, header, points, curves, surfaces, trimmedSurfaces,
                         breps, instances, tracker);
}
