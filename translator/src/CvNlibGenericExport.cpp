/*
 * Drives an exporter through a fixed sequence: a prelude with the file name, the objects kind by
 * kind, then a postlude. One entry point takes lists of the program's own objects and reports
 * progress, the other takes plain NLib arrays without a tracker. Both stop at the first status
 * other than 1000 and return it, so the postlude runs only when everything before it succeeded.
 */
#include "CvNlibExporterInterface.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvProgressTracker.h"

namespace {

// Writes every object of list with write, ticking after each.
template <class T, class Write>
long WriteEach(const CvStdVector<T*>& list, Write write,
               CvProgressTrackerCountdownWrapper& countdown) {
    // An empty list succeeds without a call. The status of a tick counts as much as that of a
    // write, so either can end the export between two objects.
    long status = 1000;
    for (unsigned i = 0; status == 1000 && i < list.size(); ++i) {
        status = write(list[i]);
        if (status == 1000)
            status = countdown.Tick();
    }
    return status;
}

// Writes count elements of array with write; 1001 for a missing array.
template <class T, class Write> long WriteEach(long count, T* array, Write write) {
    // A null array is accepted when the count is zero or negative, because the loop then never
    // reads it.
    if (count > 0 && !array)
        return 1001;
    long status = 1000;
    for (long i = 0; status == 1000 && i < count; ++i)
        status = write(array[i]);
    return status;
}

} // namespace

long CvNlibExport(CvNlibExporterInterface& exporter, const char* fileName,
                  const CvStdVector<CvNlibPoint*>& points, const CvStdVector<CvNlibCurve*>& curves,
                  const CvStdVector<CvNlibSurface*>& surfaces,
                  const CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                  const CvStdVector<CvNlibBrep*>& breps, CvProgressTrackerInterface* tracker) {
    const CvStdString name(fileName);
    // A list or name that is already in an error state is refused before the exporter is called at
    // all; the first bad status in this order is returned.
    for (long check : {name.IsOkay(), points.IsOkay(), curves.IsOkay(), surfaces.IsOkay(),
                       trimmedSurfaces.IsOkay(), breps.IsOkay()}) {
        if (check != 1000)
            return check;
    }
    // Comes before the countdown is created, so the early return has nothing to end.
    long status = exporter.Prelude(name);
    if (status != 1000)
        return status;
    CvProgressTrackerCountdownWrapper countdown(tracker);
    // The total matches the ticks made by WriteEach, one for each object written: 2 points and 3
    // curves give 5.
    status = countdown.StartCountdown(points.size() + curves.size() + surfaces.size() +
                                      trimmedSurfaces.size() + breps.size());
    if (status == 1000)
        status = WriteEach(
            points, [&](const CvNlibPoint* p) { return exporter.WritePoint(p); }, countdown);
    if (status == 1000)
        status = WriteEach(
            curves, [&](const CvNlibCurve* c) { return exporter.WriteCurve(c); }, countdown);
    if (status == 1000)
        status = WriteEach(
            surfaces, [&](const CvNlibSurface* s) { return exporter.WriteSurface(s); }, countdown);
    if (status == 1000)
        status = WriteEach(
            trimmedSurfaces,
            [&](const CvNlibTrimmedSurface* s) { return exporter.WriteTrimmedSurface(s); },
            countdown);
    if (status == 1000)
        status = WriteEach(
            breps, [&](const CvNlibBrep* b) { return exporter.WriteBrep(b); }, countdown);
    if (status == 1000)
        status = exporter.Postlude();
    // Reached after a failure as well, including a failed start; it leaves the returned status
    // untouched.
    countdown.EndCountdown();
    return status;
}

long CvNlibExport(CvNlibExporterInterface& exporter, const char* fileName, long pointCount,
                  point* points, long curveCount, curve** curves, long surfaceCount,
                  surface** surfaces) {
    const CvStdString name(fileName);
    long status = name.IsOkay();
    if (status == 1000)
        status = exporter.Prelude(name);
    // Points come as an array of records, so the callback passes the address of each element,
    // while curves and surfaces are arrays of pointers and pass theirs as they stand.
    if (status == 1000)
        status =
            WriteEach(pointCount, points, [&](const point& p) { return exporter.WritePoint(&p); });
    if (status == 1000)
        status =
            WriteEach(curveCount, curves, [&](const curve* c) { return exporter.WriteCurve(c); });
    if (status == 1000)
        status = WriteEach(surfaceCount, surfaces,
                           [&](const surface* s) { return exporter.WriteSurface(s); });
    if (status == 1000)
        status = exporter.Postlude();
    return status;
}
