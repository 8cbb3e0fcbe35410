#include "SxKitConversion.h"

#include "SxConvertLog.h"
#include "SxKitModel.h"
#include "SxKitWriteTrial.h"

#include "CvNlibSatWrite.h"
#include "CvPolygonExport.h"
#include "CvStdString.h"
#include "CvTSLibClean.h"
#include "CvTSLibIgesRead.h"
#include "CvTSLibIgesWrite.h"
#include "CvTSLibSatRead.h"
#include "CvTSLibSatWrite.h"
#include "CvTSLibTolerance.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"
#include "IwContext.h"
#include "IwPolygonOutputCallback.h"

#include <chrono>
#include <ostream>
#include <string>

namespace {

// Hands every message on to the log and copies the IGES reader's summary lines to a stream.
class SummaryEcho : public CvAbstractMessageLogger {
public:
    SummaryEcho(CvAbstractMessageLogger& log, std::ostream& summary)
        : m_log(log), m_summary(summary) {}

    using CvAbstractMessageLogger::Send;
    using CvAbstractMessageLogger::SendWithReason;
    long Send(CvMessageSeverityClass severity, const CvStdString& text) override {
        if (severity == CvSeverityInfo && text.IsOkay() == 1000 && IsSummaryLine(text.c_str()))
            m_summary << text.c_str() << '\n';
        return m_log.Send(severity, text);
    }
    long SendWithReason(CvMessageSeverityClass severity, const CvStdString& text,
                        long reason) override {
        return m_log.SendWithReason(severity, text, reason);
    }
    void SendBeginEntity(CvMessageEntityType type, const CvAbstractIdentifier& id) override {
        m_log.SendBeginEntity(type, id);
    }
    long SendEntityCreated() override { return m_log.SendEntityCreated(); }
    long SendEntityNotCreated(long reason) override { return m_log.SendEntityNotCreated(reason); }
    void SendEndEntity() override { m_log.SendEndEntity(); }
    CvStdString LookupReason(long status) const override { return m_log.LookupReason(status); }

private:
    static bool IsSummaryLine(const std::string& text) {
        return text.starts_with("Created ") || text.starts_with("Didn't attempt to create ");
    }

    CvAbstractMessageLogger& m_log;
    std::ostream& m_summary;
};

// The tolerance the writers fall back on when the objects carry none.
constexpr double kWriteTolerance = 0.00001;

long ReadKit(const IwContext& context, const std::string& input, CvAbstractMessageLogger& logger,
             CvProgressTrackerInterface* tracker, SxKitModel& model) {
    const CvImportOptions options;
    if (SxFormatOf(input) == SxFormat::Iges)
        return CvTSLibIgesRead(context, input.c_str(), logger, options, model.header, &model.points,
                               &model.curves, &model.surfaces, &model.breps, &model.instances,
                               tracker);
    return CvTSLibSatRead(context, input.c_str(), logger, options, model.header, &model.points,
                          &model.curves, &model.surfaces, &model.breps, &model.instances, tracker);
}

// The first object left out, by the writer's status and in words ("B-rep 1 is left out: ...").
struct SxLeftOut {
    long status = 1000;
    std::string text;
};

// Moves objects[i] to leftOut with an error naming it and the reason the writer gave, so that
// the rest of the file is written; first keeps the first object left out and why.
template <class T>
long LeaveOut(IwTA<T*>& objects, unsigned long i, IwTA<T*>& leftOut, const std::string& which,
              long reason, const CvStdString& why, SxLeftOut& first, CvAbstractMessageLogger& log) {
    if (leftOut.Add(objects[i]) != IW_SUCCESS)
        return 1002;
    objects.RemoveAt(i);
    std::string because;
    if (why.IsOkay() == 1000 && why.length() > 0) {
        because = std::string(": ") + why.c_str();
    } else {
        // A status without a text of its own is named by its number.
        const CvStdString known = log.LookupReason(reason);
        if (known.IsOkay() == 1000 && known.length() == 0)
            because = " (" + SxStatusText(reason) + ")";
    }
    if (first.status == 1000) {
        first.status = reason;
        first.text = which + " is left out" + because;
    }
    return log.SendWithReason(CvSeverityError,
                              ("Unable to write " + which + "; it is left out" + because).c_str(),
                              reason);
}

// Replaces each B-rep by its cleaned form, or keeps it as read, with a warning, when it cannot be
// cleaned; then tries the writer on it: one the writer cannot take goes to leftOut. Running out
// of memory ends the cleaning.
long CleanBreps(const IwContext& context, const SxKitWriteTrial& trial, SxKitModel& model,
                SxKitModel& leftOut, SxLeftOut& leftOutReason, CvAbstractMessageLogger& log) {
    for (unsigned long i = 0, number = 1; i < model.breps.GetSize(); ++number) {
        IwBrep*& brep = model.breps[i];
        IwBrep* cleaned = nullptr;
        const long clean = CvTSLibBrepClean(context, brep, brep->GetTolerance(), cleaned);
        if (clean == 1002)
            return clean;
        if (clean == 1000) {
            delete brep;
            brep = cleaned;
        }
        const std::string which = "B-rep " + std::to_string(number);
        CvStdString why;
        const long writable = trial.Brep(brep, why);
        long status = 1000;
        if (writable == 1002)
            return writable;
        if (writable != 1000) {
            status =
                LeaveOut(model.breps, i, leftOut.breps, which, writable, why, leftOutReason, log);
        } else {
            ++i;
            if (clean != 1000)
                status = log.SendWithReason(
                    CvSeverityWarning,
                    ("Unable to clean " + which + "; it is written as read").c_str(), clean);
        }
        if (status != 1000)
            return status;
    }
    return 1000;
}

// Moves the assembly instances the writer cannot take to leftOut.
long LeaveOutUnwritableInstances(SxKitWriteTrial& trial, SxKitModel& model, SxKitModel& leftOut,
                                 SxLeftOut& leftOutReason, CvAbstractMessageLogger& log) {
    for (unsigned long i = 0, number = 1; i < model.instances.GetSize(); ++number) {
        CvStdString why;
        long status = trial.Instance(model.instances[i], why);
        if (status == 1000) {
            ++i;
            continue;
        }
        if (status == 1002 || (status = LeaveOut(model.instances, i, leftOut.instances,
                                                 "assembly instance " + std::to_string(number),
                                                 status, why, leftOutReason, log)) != 1000)
            return status;
    }
    return 1000;
}

long WriteKit(const std::string& output, const CvExportOptions& options,
              CvAbstractMessageLogger& log, CvProgressTrackerInterface* tracker,
              SxKitModel& model) {
    if (SxFormatOf(output) == SxFormat::Iges)
        return CvTSLibIgesWrite(output.c_str(), log, options, model.header, &model.points,
                                &model.curves, &model.surfaces, nullptr, &model.breps,
                                &model.instances, tracker);
    return CvTSLibSatWrite(output.c_str(), log, options, model.header, &model.points, &model.curves,
                           &model.surfaces, nullptr, &model.breps, &model.instances, tracker);
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts the polygons a tessellated read streams and sums their areas; keeps the numbers of
// trimmed surfaces and B-reps tessellated.
class PolygonTally : public CvPolygonExportInterface, private IwPolygonOutputCallback {
public:
    explicit PolygonTally(SxPolygonResult& result) : m_result(result) {}

    IwPolygonOutputCallback& PolygonOutput() override { return *this; }
    long SetCurrentEntity(const CvStdString& kind, unsigned) override {
        m_inBrep = kind == "B-rep";
        return 1000;
    }
    void Start(const IwFace*) override { m_result.read.brepFaces += m_inBrep ? 1 : 0; }
    using CvPolygonExportInterface::Start;
    long ReportFaceting(unsigned faceCount) override {
        m_faceCount = faceCount;
        return 1000;
    }
    long ReportFailedFaceting() override {
        m_result.failedFaces += m_faceCount;
        return 1000;
    }
    long ReportFailedFaceFaceting(unsigned, unsigned) override {
        ++m_result.failedFaces;
        return 1000;
    }
    long CompletedOutput() override { return CompletedPolygonOutput(); }
    void ReportResults(unsigned, unsigned trimmedSurfaces, unsigned, unsigned breps) override {
        m_result.read.trimmedSurfaces = trimmedSurfaces;
        m_result.read.breps = breps;
    }

private:
    long OutputPolygon(const IwFace&, const IwTA<IwVector3d>& points, const IwTA<IwVector3d>&,
                       const IwTA<IwVector2d>&) override {
        IwVector3d twiceArea(0, 0, 0);
        for (unsigned long i = 0; i < points.GetSize(); ++i)
            twiceArea = twiceArea + points[i].Cross(points[(i + 1) % points.GetSize()]);
        ++m_result.polygons;
        m_result.area += 0.5 * twiceArea.Length();
        return 1000;
    }

    SxPolygonResult& m_result;
    bool m_inBrep = false;
    unsigned m_faceCount = 0;
};

// The tessellation bounds: chord height as a share of each B-rep's box diagonal, normal turn in
// degrees, no longest side, no surface setting.
constexpr double kChordHeightShare = 0.001;
constexpr double kAngleDegrees = 15.0;

} // namespace

long SxConvertViaKit(const SxConvertRequest& request, SxConvertLog& log,
                     CvProgressTrackerInterface* tracker, std::ostream& summary,
                     SxConvertResult& result) {
    result = SxConvertResult();
    if (!SxRequestProblem(request).empty())
        return 1001;
    const auto start = std::chrono::steady_clock::now();
    result.inputBytes = SxFileBytes(request.input);

    const IwContext context(1000, 200, 200, 200);
    SxKitModel model;
    // What the writers cannot take: reported, counted as not given back, and deleted at the end.
    SxKitModel leftOut;
    SxLeftOut leftOutReason;
    SummaryEcho echo(log, summary);
    long status = ReadKit(context, request.input, echo, tracker, model);
    if (status == 1000)
        status = log.IncompleteFileStatus();
    double tolerance = 0.0;
    if (status == 1000) {
        result.read = model.Count();
        result.notCreated = log.NotCreated();
        result.unreadable = log.Unreadable();
        result.nothingRead =
            result.read.IsEmpty() && (result.notCreated > 0 || result.unreadable > 0);
        if (result.nothingRead)
            status = 1001;
    }
    if (status == 1000)
        status = FindTolerance(request.options, nullptr, &model.breps, &model.instances,
                               kWriteTolerance, tolerance);
    SxKitWriteTrial trial(SxFormatOf(request.output), tolerance, CvSatVersion(request.options));
    if (status == 1000)
        status = CleanBreps(context, trial, model, leftOut, leftOutReason, log);
    if (status == 1000)
        status = LeaveOutUnwritableInstances(trial, model, leftOut, leftOutReason, log);
    // When everything read was left out, the conversion fails for the first reason, rather than
    // writing an empty file.
    if (status == 1000 && model.Count().IsEmpty() && leftOutReason.status != 1000) {
        status = leftOutReason.status;
        result.failure = leftOutReason.text;
    }
    if (status == 1000)
        status = log.Send(CvSeverityBanner, ("Writing " + request.output).c_str());
    if (status == 1000)
        status = WriteKit(request.output, request.options, log, tracker, model);
    if (status == 1000) {
        result.written = model.Count();
        result.lost = leftOut.Count();
    }
    result.seconds = Seconds(start);
    return status;
}

long SxTessellate(const std::string& input, SxConvertLog& log, CvProgressTrackerInterface* tracker,
                  SxPolygonResult& result) {
    result = SxPolygonResult();
    const SxFormat format = SxFormatOf(input);
    if (format == SxFormat::None)
        return 1001;
    const auto start = std::chrono::steady_clock::now();
    result.inputBytes = SxFileBytes(input);

    IwContext context(1000, 200, 200, 200);
    PolygonTally tally(result);
    long status = 1000;
    {
        CvPolygonExportingReceptacle receptacle(context, tally, log, 0.0, kAngleDegrees, 0.0, 0.0,
                                                0, 1, CvNoUnits);
        receptacle.SetChordHeightShare(kChordHeightShare);
        status = format == SxFormat::Iges
                     ? cviges_ReadIges(context, input.c_str(), 0, log, receptacle, tracker)
                     : CvTSLibSatRead(context, input.c_str(), log, CvImportOptions(), receptacle,
                                      tracker);
    }
    if (status == 1000)
        status = log.IncompleteFileStatus();
    if (status == 1000)
        status = tally.CompletedOutput();
    result.notCreated = log.NotCreated();
    result.seconds = Seconds(start);
    return status;
}
