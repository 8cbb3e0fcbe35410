#include "SxKitConversion.h"

#include "SxConvertLog.h"
#include "SxKitModel.h"
#include "SxKitWrite.h"
#include "SxKitWriteTrial.h"

#include "CvNlibSatWrite.h"
#include "CvPolygonExport.h"
#include "CvStdString.h"
#include "CvTSLibClean.h"
#include "CvTSLibIgesRead.h"
#include "CvTSLibSatRead.h"
#include "CvTSLibTolerance.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"
#include "IwContext.h"
#include "IwPolygonOutputCallback.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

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
    // A trimmed surface the kit cannot trim is left out and counted: its base surface, made
    // instead, would be written as a face of another size.
    CvImportOptions options;
    options.makeComponentsOfFailedTrim = false;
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

// Replaces each B-rep by its cleaned form, or keeps it as read when it cannot be cleaned; cleaned
// gets each B-rep's outcome in order, 1000 or why it is kept as read. Running out of memory ends
// the cleaning.
long CleanBreps(const IwContext& context, SxKitModel& model, std::vector<long>& cleaned) {
    cleaned.reserve(model.breps.GetSize());
    for (unsigned long i = 0; i < model.breps.GetSize(); ++i) {
        IwBrep*& brep = model.breps[i];
        IwBrep* clean = nullptr;
        const long status = CvTSLibBrepClean(context, brep, brep->GetTolerance(), clean);
        if (status == 1002)
            return status;
        if (status == 1000) {
            delete brep;
            brep = clean;
        }
        cleaned.push_back(status);
    }
    return 1000;
}

// "B-rep 3", by its number in the file from 1.
std::string BrepName(unsigned long number) {
    return "B-rep " + std::to_string(number);
}

// Warns that B-rep number, written, is written as read when it could not be cleaned.
long WarnIfNotCleaned(unsigned long number, long cleaned, CvAbstractMessageLogger& log) {
    if (cleaned == 1000)
        return 1000;
    return log.SendWithReason(
        CvSeverityWarning,
        ("Unable to clean " + BrepName(number) + "; it is written as read").c_str(), cleaned);
}

// Tries the writer on each B-rep: one it cannot take goes to leftOut, one it takes is warned of
// when it could not be cleaned, in the order of the B-reps. Then tries it on each assembly
// instance: one it cannot take goes to leftOut.
long LeaveOutUnwritable(SxKitWriteTrial& trial, const std::vector<long>& cleaned, SxKitModel& model,
                        SxKitModel& leftOut, SxLeftOut& leftOutReason,
                        CvAbstractMessageLogger& log) {
    for (unsigned long i = 0, number = 1; i < model.breps.GetSize(); ++number) {
        CvStdString why;
        const long writable = trial.Brep(model.breps[i], why);
        long status = 1000;
        if (writable == 1002)
            return writable;
        if (writable != 1000) {
            status = LeaveOut(model.breps, i, leftOut.breps, BrepName(number), writable, why,
                              leftOutReason, log);
        } else {
            ++i;
            status = WarnIfNotCleaned(number, cleaned[number - 1], log);
        }
        if (status != 1000)
            return status;
    }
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

// Writes the cleaned model. The whole model is written first, its "Writing " message held back:
// when the write succeeds, the warnings of the B-reps kept as read go out, then that message.
// When it fails, the writer is tried on each B-rep and instance on its own: what it cannot take
// is left out, named with the reason, and the rest is written again, so that the log reads as
// if the objects had been tried before the write. A failure that no object causes on its own
// ends the conversion as that write ended it; so does one where everything read is left out,
// with the first reason, rather than an empty file.
long WriteCleaned(const SxConvertRequest& request, double tolerance,
                  const std::vector<long>& cleaned, SxConvertLog& log,
                  CvProgressTrackerInterface* tracker, SxKitModel& model, SxKitModel& leftOut,
                  SxConvertResult& result, unsigned& facesLeftOut) {
    const CvStdString writing(("Writing " + request.output).c_str());
    log.ShowStage(writing);
    const long written =
        SxWriteKitFile(request.output, request.options, model, log, tracker, facesLeftOut);
    long status = 1000;
    if (written == 1000) {
        for (unsigned long number = 1; number <= cleaned.size() && status == 1000; ++number)
            status = WarnIfNotCleaned(number, cleaned[number - 1], log);
        return status == 1000 ? log.Send(CvSeverityBanner, writing) : status;
    }
    SxKitWriteTrial trial(SxFormatOf(request.output), tolerance, CvSatVersion(request.options));
    SxLeftOut leftOutReason;
    status = LeaveOutUnwritable(trial, cleaned, model, leftOut, leftOutReason, log);
    if (status != 1000)
        return status;
    if (leftOutReason.status == 1000) {
        status = log.Send(CvSeverityBanner, writing);
        return status == 1000 ? written : status;
    }
    if (model.Count().IsEmpty()) {
        result.failure = leftOutReason.text;
        return leftOutReason.status;
    }
    status = log.Send(CvSeverityBanner, writing);
    return status == 1000
               ? SxWriteKitFile(request.output, request.options, model, log, tracker, facesLeftOut)
               : status;
}

// Takes the faces the writer left out off the faces counted as written: off those of the B-reps
// first, then off those inside assembly instances.
void TakeOffFacesLeftOut(unsigned facesLeftOut, SxObjectCounts& written) {
    const unsigned fromBreps = std::min(facesLeftOut, written.brepFaces);
    written.brepFaces -= fromBreps;
    written.assemblyFaces -= std::min(facesLeftOut - fromBreps, written.assemblyFaces);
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
    void Start(const IwFace*) override { m_result.read.read.brepFaces += m_inBrep ? 1 : 0; }
    using CvPolygonExportInterface::Start;
    long ReportFaceting(unsigned faceCount) override {
        m_faceCount = faceCount;
        return 1000;
    }
    long ReportFailedFaceting() override {
        m_result.failedFaces += m_faceCount;
        return 1000;
    }
    // A blanked B-rep's faces are read, though not tessellated.
    long ReportBlankedFaces(unsigned faceCount) override {
        if (m_inBrep) {
            m_result.read.read.brepFaces += faceCount;
            m_result.blanked.brepFaces += faceCount;
        }
        return 1000;
    }
    long ReportSkippingBlanked() override {
        ++(m_inBrep ? m_result.blanked.breps : m_result.blanked.trimmedSurfaces);
        return 1000;
    }
    long ReportFailedFaceFaceting(unsigned, unsigned) override {
        ++m_result.failedFaces;
        return 1000;
    }
    long CompletedOutput() override { return CompletedPolygonOutput(); }
    void ReportResults(unsigned, unsigned trimmedSurfaces, unsigned, unsigned breps) override {
        m_result.read.read.trimmedSurfaces = trimmedSurfaces;
        m_result.read.read.breps = breps;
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
    SummaryEcho echo(log, summary);
    long status = ReadKit(context, request.input, echo, tracker, model);
    if (status == 1000)
        status = log.IncompleteFileStatus();
    double tolerance = 0.0;
    if (status == 1000) {
        result.read = model.Count();
        status = SxNoteWhatWasRead(log, result);
    }
    if (status == 1000)
        status = FindTolerance(request.options, nullptr, &model.breps, &model.instances,
                               kWriteTolerance, tolerance);
    std::vector<long> cleaned;
    unsigned facesLeftOut = 0;
    if (status == 1000)
        status = CleanBreps(context, model, cleaned);
    if (status == 1000)
        status = WriteCleaned(request, tolerance, cleaned, log, tracker, model, leftOut, result,
                              facesLeftOut);
    if (status == 1000) {
        result.written = model.Count();
        TakeOffFacesLeftOut(facesLeftOut, result.written);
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
    result.read.inputBytes = SxFileBytes(input);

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
    if (status == 1000)
        status = SxNoteWhatWasRead(log, result.read);
    result.read.seconds = Seconds(start);
    return status;
}
