// Reading an IGES file into kit objects: the object-model reader hands each object to the
// importer adapter, which converts it and passes it to the receptacle.

#include "CvTSLibIgesRead.h"

#include "CvHeaderInfo.h"
#include "CvMessageLogger.h"
#include "CvNlibIgesRead.h"
#include "CvNlibToTSLib.h"
#include "CvStdString.h"
#include "CvTSLibReceptacle.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The three switches of the object-model IGES reader.
struct IgesSwitches {
    // These defaults hold where a caller or an option says nothing. The fields are also filled by
    // position in a braced list, so their order must not change.
    bool independentCurvesOnly = true;
    bool independentSurfacesOnly = true;
    bool keepTransforms = false;
};

// An option that carries no data leaves the default of its switch in place, so absent differs from
// an explicit false: without skipDependentCurves, independentCurvesOnly stays true.
IgesSwitches SwitchesFromOptions(const CvImportOptions& options) {
    IgesSwitches switches;
    if (options.skipDependentCurves.IsDataPresent())
        switches.independentCurvesOnly = options.skipDependentCurves.Get();
    if (options.skipDependentSurfaces.IsDataPresent())
        switches.independentSurfacesOnly = options.skipDependentSurfaces.Get();
    if (options.storeTransformRatherThanApplying.IsDataPresent())
        switches.keepTransforms = options.storeTransformRatherThanApplying.Get();
    return switches;
}

// The caller's kit arrays; instances are summed up only by the entry point that takes them.
struct KitArrays {
    // A null pointer means that the caller does not want that kind of object. Entry points fill
    // this struct by position, so the order of the fields matters.
    IwTA<IwVector3d>* points;
    IwTA<IwCurve*>* curves;
    IwTA<IwSurface*>* surfaces;
    IwTA<IwBrep*>* breps;
    IwTA<IwAssemblyInstance*>* instances;
    // Separates an entry point without an instances parameter, which gets no summary line for
    // them, from one whose caller passed null, which gets the line saying that none were
    // attempted.
    bool takesInstances;

    // Called before the read starts, so the sizes reported afterwards cover this read alone. The
    // earlier contents are gone even if the read then fails, for example on a bad file name.
    void Empty() const {
        if (points)
            points->RemoveAll();
        if (curves)
            curves->RemoveAll();
        if (surfaces)
            surfaces->RemoveAll();
        if (breps)
            breps->RemoveAll();
        if (instances)
            instances->RemoveAll();
    }
};

// Runs the read of fileName through the adapter into receptacle, between the adapter's option
// and count reports.
long ReadIgesInto(const IwContext& context, const char* fileName, CvIgesFile* file,
                  CvIgesAITEPAHandler* handler, const IgesSwitches& switches,
                  CvAbstractMessageLogger& logger, CvTSLibReceptacleInterface& receptacle,
                  CvProgressTrackerInterface* tracker) {
    // The adapter lives for this one read and works on the caller's logger and receptacle, so what
    // it delivers outlasts it in the receptacle.
    CvNlibImporterToTSLibReceptacle adapter(context, logger, receptacle);
    // The options are reported before the name is checked, so they reach the log even when the
    // name then proves unusable.
    long status = adapter.ReportOptions();
    if (status != 1000)
        return status;
    const CvStdString name(fileName);
    // Whatever status the string gives, a name that could not be built is reported as 1002.
    if (name.IsOkay() != 1000)
        return 1002;
    status = CvNlibIgesRead(name, file, handler, switches.independentCurvesOnly,
                            switches.independentSurfacesOnly, switches.keepTransforms, adapter,
                            logger, tracker);
    if (status != 1000)
        return status;
    // Counts are reported only after a complete read; an earlier failure returns its own status
    // without them.
    return adapter.ReportCounts();
}

// Sends one summary line made from format and its arguments, in a string as long as its text.
long SendLine(CvAbstractMessageLogger& logger, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // Measuring uses up an argument list, so it works on a copy and leaves args untouched for the
    // real formatting below.
    va_copy(measure, args);
    // With no buffer and size 0, vsnprintf only returns the length of the text without its
    // terminator; "Created 3 IwCurves" gives 18.
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative length means that the format could not be processed. It must be caught before the
    // cast to unsigned, which would turn it into a huge size. Each early return also has to end
    // args itself.
    if (length < 0) {
        va_end(args);
        return 1005;
    }
    CvStdString line(static_cast<unsigned>(length), ' ');
    if (line.IsOkay() != 1000) {
        va_end(args);
        return 1002;
    }
    // The size passed includes one more character for the terminator: 19 for a text of 18. Passing
    // the bare length would cut off the last character.
    std::vsnprintf(line.begin(), static_cast<std::size_t>(length) + 1, format, args);
    va_end(args);
    return logger.Send(CvSeverityInfo, line);
}

// Keeps a null array apart from an empty one: null gives "Didn't attempt to create IwCurves",
// while an empty array gives "Created 0 IwCurves". The second s in %ss is the literal plural
// ending.
template <class T>
long SendCountLine(CvAbstractMessageLogger& logger, const char* typeName, const IwTA<T>* array) {
    if (!array)
        return SendLine(logger, "Didn't attempt to create %ss", typeName);
    // Arguments of a variadic call are not converted to suit the format, so the size must be cast
    // to the int that %d expects.
    return SendLine(logger, "Created %d %ss", static_cast<int>(array->GetSize()), typeName);
}

// Like SendCountLine, but also totals the faces over all breps: two breps with 6 faces and 1 face
// give "Created 2 IwBreps with 7 IwFaces".
long SendBrepLine(CvAbstractMessageLogger& logger, const IwTA<IwBrep*>* breps) {
    if (!breps)
        return SendLine(logger, "Didn't attempt to create %ss", "IwBrep");
    unsigned long faceCount = 0;
    for (unsigned long i = 0; i < breps->GetSize(); ++i) {
        // Declared inside the loop so that each brep starts with an empty list and no face is
        // counted twice.
        IwTA<IwFace*> faces;
        // A failure here becomes the status of the whole read, although the arrays have been
        // filled by then.
        const long status = (*breps)[i]->GetFaces(faces);
        if (status != 1000)
            return status;
        faceCount += faces.GetSize();
    }
    return SendLine(logger, "Created %d IwBreps with %d IwFaces",
                    static_cast<int>(breps->GetSize()), static_cast<int>(faceCount));
}

// One line per kind of object the arrays hold, stopping at the first failure.
long SendSummary(CvAbstractMessageLogger& logger, const KitArrays& arrays) {
    // The type names are plain text for the log: the points array holds IwVector3d values but is
    // reported as IwPoint.
    long status = SendCountLine(logger, "IwPoint", arrays.points);
    if (status == 1000)
        status = SendCountLine(logger, "IwCurve", arrays.curves);
    if (status == 1000)
        status = SendCountLine(logger, "IwSurface", arrays.surfaces);
    if (status == 1000)
        status = SendBrepLine(logger, arrays.breps);
    if (status == 1000 && arrays.takesInstances)
        status = SendCountLine(logger, "IwAssemblyInstance", arrays.instances);
    return status;
}

// Reads into the arrays through receptacle, which is built over them, and sends the summary.
long ReadIgesIntoArrays(const IwContext& context, const char* fileName, CvIgesFile* file,
                        CvIgesAITEPAHandler* handler, const IgesSwitches& switches,
                        CvAbstractMessageLogger& logger, CvTSLibSimpleReceptacle& receptacle,
                        const KitArrays& arrays, CvProgressTrackerInterface* tracker) {
    // The receptacle and arrays must stand for the same caller arrays, since the read fills them
    // through the first and the summary counts them through the second. A failed read sends no
    // summary.
    const long status =
        ReadIgesInto(context, fileName, file, handler, switches, logger, receptacle, tracker);
    if (status != 1000)
        return status;
    return SendSummary(logger, arrays);
}

} // namespace

// Reads into a receptacle supplied by the caller. There are no arrays to empty or count here, so
// no summary is sent; only the adapter's own reports go out.
long cviges_ReadIges(const IwContext& context, const char* fileName, int keepTransforms,
                     CvAbstractMessageLogger& logger, CvTSLibReceptacleInterface& receptacle,
                     CvProgressTrackerInterface* tracker) {
    // Both stay null for any receptacle that is not an IGES one, and are then passed to the reader
    // as null.
    CvIgesFile* file = nullptr;
    CvIgesAITEPAHandler* handler = nullptr;
    // Only a receptacle that really is an IGES receptacle is asked for the file model, whatever
    // type it claims.
    if (receptacle.GetReceptacleType() == CvTranslatorIges) {
        if (const auto* iges = dynamic_cast<const CvTSLibIgesReceptacleInterface*>(&receptacle)) {
            file = iges->ShouldFillThisIgesFile();
            handler = iges->ShouldFillThisAssociatedData();
        }
    }
    IgesSwitches switches;
    // Any nonzero value turns this switch on, and the two independent-only switches keep their
    // default of true. The overloads that take all switches as int accept only 1 as true.
    switches.keepTransforms = keepTransforms != 0;
    return ReadIgesInto(context, fileName, file, handler, switches, logger, receptacle, tracker);
}

long CvTSLibIgesRead(const IwContext& context, const char* fileName,
                     CvAbstractMessageLogger& logger, const CvImportOptions& options,
                     CvHeaderInfo& header, IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves,
                     IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* breps,
                     IwTA<IwAssemblyInstance*>* instances, CvProgressTrackerInterface* tracker) {
    // The final true asks for a summary line on instances, even when the caller passed null for
    // them.
    const KitArrays arrays{points, curves, surfaces, breps, instances, true};
    arrays.Empty();
    CvTSLibSimpleReceptacle receptacle(options, header, points, curves, surfaces, breps, instances);
    return ReadIgesIntoArrays(context, fileName, nullptr, nullptr, SwitchesFromOptions(options),
                              logger, receptacle, arrays, tracker);
}

long CvTSLibIgesRead(const IwContext& context, const char* fileName,
                     CvAbstractMessageLogger& logger, const CvImportOptions& options,
                     CvIgesFile& file, CvIgesAITEPAHandler& handler, CvHeaderInfo& header,
                     IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                     IwTA<IwBrep*>* breps, CvProgressTrackerInterface* tracker) {
    // This overload has no instances parameter, so the receptacle gets null for them and the
    // summary leaves them out. In exchange, the caller's file and handler are passed to the
    // reader.
    const KitArrays arrays{points, curves, surfaces, breps, nullptr, false};
    arrays.Empty();
    CvTSLibSimpleReceptacle receptacle(options, header, points, curves, surfaces, breps, nullptr);
    return ReadIgesIntoArrays(context, fileName, &file, &handler, SwitchesFromOptions(options),
                              logger, receptacle, arrays, tracker);
}

long CvTSLibIgesRead(const IwContext& context, const char* fileName,
                     CvAbstractMessageLogger& logger, double* tolerance, int keepTransforms,
                     CvHeaderInfo& header, IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves,
                     int independentCurvesOnly, IwTA<IwSurface*>* surfaces,
                     int independentSurfacesOnly, IwTA<IwBrep*>* breps, int surfacesAsBreps,
                     int mergeBreps, CvProgressTrackerInterface* tracker) {
    // The arrays are emptied before the receptacle is built over them, as in the other overloads.
    const KitArrays arrays{points, curves, surfaces, breps, nullptr, false};
    arrays.Empty();
    CvTSLibSimpleReceptacle receptacle(tolerance, surfacesAsBreps == 1, mergeBreps == 1, header,
                                       points, curves, surfaces, breps);
    // Only the value 1 counts as true here, so 2 switches a flag off just as 0 does. The order
    // must match the fields of IgesSwitches.
    const IgesSwitches switches{independentCurvesOnly == 1, independentSurfacesOnly == 1,
                                keepTransforms == 1};
    return ReadIgesIntoArrays(context, fileName, nullptr, nullptr, switches, logger, receptacle,
                              arrays, tracker);
}

long cviges_ReadIges(const IwContext& context, const char* fileName,
                     CvAbstractMessageLogger& logger, double* tolerance, int keepTransforms,
                     IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves, int independentCurvesOnly,
                     IwTA<IwSurface*>* surfaces, int independentSurfacesOnly, IwTA<IwBrep*>* breps,
                     int surfacesAsBreps, int mergeBreps, CvProgressTrackerInterface* tracker) {
    // The header is needed by the call but dropped on return; callers that want it use
    // CvTSLibIgesRead.
    CvHeaderInfo header;
    return CvTSLibIgesRead(context, fileName, logger, tolerance, keepTransforms, header, points,
                           curves, independentCurvesOnly, surfaces, independentSurfacesOnly, breps,
                           surfacesAsBreps, mergeBreps, tracker);
}

long cviges_ReadIges(const IwContext& context, const char* fileName,
                     CvAbstractMessageLogger& logger, IwTA<IwCurve*>* curves,
                     int independentCurvesOnly, IwTA<IwSurface*>* surfaces,
                     int independentSurfacesOnly, IwTA<IwBrep*>* breps, int surfacesAsBreps,
                     int mergeBreps, CvProgressTrackerInterface* tracker) {
    // Passes no tolerance, no kept transforms and no points array, so the summary says that points
    // were not attempted.
    return cviges_ReadIges(context, fileName, logger, nullptr, 0, nullptr, curves,
                           independentCurvesOnly, surfaces, independentSurfacesOnly, breps,
                           surfacesAsBreps, mergeBreps, tracker);
}

long cviges_ReadIges(const IwContext& context, const char* fileName, IwTA<IwCurve*>* curves,
                     int independentCurvesOnly, IwTA<IwSurface*>* surfaces,
                     int independentSurfacesOnly, IwTA<IwBrep*>* breps, int surfacesAsBreps,
                     int mergeBreps, CvProgressTrackerInterface* tracker) {
    // Stands in for a caller without a logger, since the functions below take one by reference and
    // cannot be given null.
    CvNullLogger logger;
    return cviges_ReadIges(context, fileName, logger, curves, independentCurvesOnly, surfaces,
                           independentSurfacesOnly, breps, surfacesAsBreps, mergeBreps, tracker);
}
