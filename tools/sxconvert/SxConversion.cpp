/*
 * Reads an IGES or SAT file into a model and writes the model out as IGES or SAT, keeping count of
 * what was read, written and lost. SxConvert runs the whole path: it checks the request, lets
 * SxReadInput fill the model and the result, and passes the model to SxWriteFile, which picks the
 * writer for the output's format. Both writers share WriteModel, which builds the file in memory,
 * and put it on disk only if that succeeded. A status of 1000 means go on; any other value passed
 * up ends the conversion, while a single object that cannot be written is only reported and
 * counted.
 */
#include "SxConversion.h"

#include "SxConvertLog.h"
#include "SxConvertModel.h"

#include "CvAbstractMessageLogger.h"
#include "CvIgesFile.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesCreator.h"
#include "CvNlibIgesRead.h"
#include "CvNlibIgesWrite.h"
#include "CvNlibSat.h"
#include "CvNlibSatCreator.h"
#include "CvNlibSatWrite.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvProgressTracker.h"
#include "CvSatFile.h"
#include "CvTranslatorCode.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

// Whatever is not IGES goes to the SAT reader, SxFormat::None included, so the caller must have
// ruled that out, as SxConvert does through SxRequestProblem.
long ReadModel(const CvStdString& input, SxFormat format, stacks* workspace, SxConvertModel& model,
               CvAbstractMessageLogger& logger, CvProgressTrackerInterface* tracker) {
    if (format == SxFormat::Iges)
        return CvNlibIgesRead(input, nullptr, nullptr, true, true, false, workspace, model, logger,
                              tracker);
    return CvNlibSatRead(input, nullptr, workspace, model, logger, CvImportOptions(), tracker);
}

// One object through the write of its kind.
long WriteObject(CvNlibExporterInterface& exporter, const CvNlibObject& object) {
    switch (object.GetMajorType()) {
    case CvNlibMajorPoint:
        return exporter.WritePoint(static_cast<const CvNlibPoint*>(&object));
    case CvNlibMajorCoordinateSystem:
        return exporter.WriteCoordinateSystem(static_cast<const CvNlibCoordinateSystem*>(&object));
    case CvNlibMajorCurve:
        return exporter.WriteCurve(static_cast<const CvNlibCurve*>(&object));
    case CvNlibMajorSurface:
        return exporter.WriteSurface(static_cast<const CvNlibSurface*>(&object));
    case CvNlibMajorTrimmedSurface:
        return exporter.WriteTrimmedSurface(static_cast<const CvNlibTrimmedSurface*>(&object));
    case CvNlibMajorBrep:
        return exporter.WriteBrep(static_cast<const CvNlibBrep*>(&object));
    case CvNlibMajorNMTBrep:
        return exporter.WriteNMTBrep(static_cast<const CvNlibNMTBrep*>(&object));
    case CvNlibMajorAssemblyInstance:
        return exporter.WriteAssemblyInstance(static_cast<const CvNlibAssemblyInstance*>(&object));
    default:
        return 1001;
    }
}

// Whether a reader of format gives object back once written: SAT has no place for coordinate
// systems.
bool GivesBack(SxFormat format, const CvNlibObject& object) {
    // The answer matters because such a write can succeed and the object still be missing when the
    // file is read again.
    return format != SxFormat::Sat || object.GetMajorType() != CvNlibMajorCoordinateSystem;
}

// The name of the kind of object for reports.
const char* KindName(const CvNlibObject& object) {
    switch (object.GetMajorType()) {
    case CvNlibMajorPoint:
        return "point";
    case CvNlibMajorCoordinateSystem:
        return "coordinate system";
    case CvNlibMajorCurve:
        return "curve";
    case CvNlibMajorSurface:
        return "surface";
    case CvNlibMajorTrimmedSurface:
        return "trimmed surface";
    case CvNlibMajorBrep:
        return "B-rep";
    case CvNlibMajorNMTBrep:
        return "non-manifold B-rep";
    case CvNlibMajorAssemblyInstance:
        return "assembly instance";
    default:
        return "object";
    }
}

// Reports that object number n of the model could not be written, for the reason status and
// the reason the exporter noted, if any.
long ReportUnwritten(CvAbstractMessageLogger& log, CvNlibExporterInterface& exporter,
                     const CvNlibObject& object, unsigned n, long status) {
    const CvStdString reason = exporter.TakeFailureReason();
    std::string text = std::string("Unable to write ") + KindName(object) + " " +
                       std::to_string(n) + " of the file";
    if (reason.IsOkay() == 1000 && reason.length() > 0)
        text += std::string(": ") + reason.c_str();
    return log.SendWithReason(CvSeverityError, text.c_str(), status);
}

// Prelude, the model's header, every object with a tick after each, Postlude. The records a
// failed object left in satFile (null for IGES, whose dependent leftovers no reader passes on) are
// removed, so that the file stays whole.
long WriteModel(CvNlibExporterInterface& exporter, SxFormat format, CvSatFile* satFile,
                const CvStdString& output, const SxConvertModel& model,
                CvAbstractMessageLogger& log, CvProgressTrackerInterface* tracker,
                SxObjectCounts& written, SxObjectCounts& lost) {
    const CvStdVector<CvNlibObject*>& objects = model.GetObjects();
    long status = objects.IsOkay();
    // The steps run in this order and the first failure skips the rest, leaving its status to be
    // returned.
    if (status != 1000 || (status = exporter.Prelude(output)) != 1000 ||
        (status = exporter.SetHeader(model.GetHeader())) != 1000)
        return status;
    CvProgressTrackerCountdownWrapper countdown(tracker);
    if ((status = countdown.StartCountdown(objects.size())) != 1000)
        return status;
    for (unsigned i = 0; i < objects.size(); ++i) {
        const CvNlibObject& object = *objects[i];
        // The number of records before the object marks where its own records begin, so that a
        // failure can cut the file back to this point.
        const unsigned recordsBefore = satFile ? satFile->GetNumberEntities() : 0;
        status = WriteObject(exporter, object);
        // The warnings of what an object is written without; those of one that failed go with
        // its records.
        const long warned = exporter.PassWarnings(status == 1000 ? &log : nullptr);
        if (status != 1000 && satFile)
            satFile->RemoveEntitiesFrom(recordsBefore);
        // 1002 ends the whole writing, and the object is then neither counted nor reported. Other
        // failures concern this object only.
        if (status == 1002)
            return status;
        if (warned != 1000)
            return warned;
        // A coordinate system sent to SAT lands in the other branch even when its write succeeded:
        // it counts as lost, but no error is reported for it.
        if (status == 1000 && GivesBack(format, object)) {
            written.Add(object);
        } else {
            lost.Add(object);
            if (status != 1000 &&
                (status = ReportUnwritten(log, exporter, object, i + 1, status)) != 1000)
                return status;
        }
        if ((status = countdown.Tick()) != 1000)
            return status;
    }
    if ((status = exporter.Postlude()) != 1000)
        return status;
    return countdown.EndCountdown();
}

long WriteSat(const CvStdString& output, const CvExportOptions& options,
              const SxConvertModel& model, CvAbstractMessageLogger& log,
              CvProgressTrackerInterface* tracker, SxObjectCounts& written, SxObjectCounts& lost) {
    // The creator fills this file in memory and refers to it, so the file is declared first and
    // outlives it.
    CvSatFile file;
    CvNlibSatCreator creator(file, model.GetTolerance(), CvSatVersion(options));
    const long status =
        WriteModel(creator, SxFormat::Sat, &file, output, model, log, tracker, written, lost);
    // The file goes to disk only after the whole model went through; lost objects do not prevent
    // that.
    return status == 1000 ? CvWriteSatFile(output.c_str(), file) : status;
}

long WriteIges(const CvStdString& output, const SxConvertModel& model, CvAbstractMessageLogger& log,
               CvProgressTrackerInterface* tracker, SxObjectCounts& written, SxObjectCounts& lost) {
    CvIgesFile file;
    CvNlibIgesCreator creator(file, model.GetTolerance());
    const long status =
        WriteModel(creator, SxFormat::Iges, nullptr, output, model, log, tracker, written, lost);
    return status == 1000 ? CvWriteIgesFile(output.c_str(), file) : status;
}

// A conversion that wrote none of what it read fails with the reason, the last error of the
// writing where there was one, and leaves no output.
long NothingWritten(const std::string& output, const SxConvertLog& log, bool writingFailed,
                    SxConvertResult& result) {
    std::string reason = writingFailed ? log.LastError() : std::string();
    if (!reason.empty() && reason.back() == ':')
        reason.pop_back();
    if (reason.empty())
        reason = "the format has no place for " + result.lost.Describe();
    result.failure = "nothing of what was read was written: " + reason;
    std::error_code error;
    // The writer has already put a file without any of the objects on disk. A failure to remove it
    // is ignored, since the conversion fails anyway.
    std::filesystem::remove(output, error);
    return 1001;
}

} // namespace

SxFormat SxFormatOf(const std::string& path) {
    CvTranslatorCode code = CvTranslatorNone;
    // A type that cannot be determined and a type other than IGES or SAT both end as None.
    if (CvDetermineFileType(CvStdString(path.c_str()), code) != 1000)
        return SxFormat::None;
    return code == CvTranslatorIges  ? SxFormat::Iges
           : code == CvTranslatorSat ? SxFormat::Sat
                                     : SxFormat::None;
}

std::uintmax_t SxFileBytes(const std::string& path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    // On an error file_size returns the largest value of its type, so 0 is given instead; callers
    // cannot tell that from an empty file.
    return error ? 0 : bytes;
}

long SxWriteFile(const SxConvertModel& model, const std::string& output,
                 const CvExportOptions& options, CvAbstractMessageLogger& log,
                 CvProgressTrackerInterface* tracker, SxObjectCounts& written,
                 SxObjectCounts& lost) {
    const CvStdString name(output.c_str());
    const long status = name.IsOkay();
    if (status != 1000)
        return status;
    switch (SxFormatOf(output)) {
    case SxFormat::Sat:
        return WriteSat(name, options, model, log, tracker, written, lost);
    case SxFormat::Iges:
        // The export options reach the SAT writer only; IGES output does not depend on them.
        return WriteIges(name, model, log, tracker, written, lost);
    case SxFormat::None:
        break;
    }
    // An output of unknown format fails without a message in the log.
    return 1001;
}

std::string SxComesBackAs(SxFormat format, const SxObjectCounts& written) {
    if (format != SxFormat::Sat)
        return std::string();
    // A SAT file keeps faces only in bodies and has no assemblies.
    const std::pair<unsigned, const char*> changes[] = {
        {written.surfaces, "surfaces as one-face sheet bodies"},
        {written.trimmedSurfaces, "trimmed surfaces as one-face sheet bodies"},
        {written.nonManifoldBreps, "non-manifold B-reps as B-reps"},
        {written.assemblyInstances, "assembly instances as their placed members"},
    };
    // The counts only decide which phrases appear. With 2 surfaces and 1 assembly instance the
    // text is "surfaces as one-face sheet bodies, assembly instances as their placed members";
    // with none of the four kinds it is empty.
    std::string text;
    for (const auto& [count, words] : changes) {
        if (count > 0)
            text += (text.empty() ? "" : ", ") + std::string(words);
    }
    return text;
}

// An empty string means the request can be carried out. The input is looked at first, so its
// format is the one named if both are unknown.
std::string SxRequestProblem(const SxConvertRequest& request) {
    for (const std::string* path : {&request.input, &request.output}) {
        if (SxFormatOf(*path) == SxFormat::None)
            return "cannot tell the format of " + *path + " (use .igs, .iges or .sat)";
    }
    std::error_code error;
    // The first test finds one file under two names, such as a link, but gives false if the output
    // does not exist yet. The second compares the paths as text, so that "a/../part.igs" and
    // "part.igs" still count as the same.
    const bool same = std::filesystem::equivalent(request.input, request.output, error) ||
                      std::filesystem::absolute(request.input, error).lexically_normal() ==
                          std::filesystem::absolute(request.output, error).lexically_normal();
    return same ? "the output " + request.output + " is the input" : std::string();
}

long SxNoteWhatWasRead(const SxConvertLog& log, SxConvertResult& result) {
    result.notCreated = log.NotCreated();
    result.unreadable = log.Unreadable();
    // An empty result is a failure only if the file showed signs of content: two unreadable
    // entities and nothing read give 1001, while a file with nothing in it at all gives 1000.
    result.nothingRead = result.read.IsEmpty() &&
                         (result.notCreated > 0 || result.unreadable > 0 || !result.held.IsEmpty());
    return result.nothingRead ? 1001 : 1000;
}

long SxReadInput(const std::string& input, stacks* workspace, SxConvertModel& model,
                 SxConvertLog& log, CvProgressTrackerInterface* tracker, SxConvertResult& result) {
    // The size is noted first, so that it is there even when the reading fails.
    result.inputBytes = SxFileBytes(input);
    const CvStdString name(input.c_str());
    long status = name.IsOkay();
    if (status != 1000)
        return status;
    status = ReadModel(name, SxFormatOf(input), workspace, model, log, tracker);
    // A reader that succeeded may still have met an incomplete file, and the log knows of it; a
    // failure of the reader itself keeps its own status.
    if (status == 1000)
        status = log.IncompleteFileStatus();
    // The list of objects has to be checked before the loop below walks it.
    if (status != 1000 || (status = model.GetObjects().IsOkay()) != 1000)
        return status;
    for (const CvNlibObject* object : model.GetObjects())
        result.read.Add(*object);
    result.held = model.GetHeld();
    return SxNoteWhatWasRead(log, result);
}

long SxConvert(const SxConvertRequest& request, SxConvertLog& log,
               CvProgressTrackerInterface* tracker, SxConvertResult& result) {
    // A result used before must not carry old counts or an old failure into this run.
    result = SxConvertResult();
    // The log gets no message here; the caller obtains the text from SxRequestProblem itself.
    if (!SxRequestProblem(request).empty())
        return 1001;
    const auto start = std::chrono::steady_clock::now();
    // The workspace is declared before the model, so it is released after it.
    CvNlibStack workspace;
    SxConvertModel model;
    long status = SxReadInput(request.input, workspace(), model, log, tracker, result);
    if (status == 1000)
        status = log.Send(CvSeverityBanner, ("Writing " + request.output).c_str());
    // Errors logged while reading must not be taken for the reason why nothing was written, so
    // only those beyond this count matter.
    const unsigned errorsBefore = log.Errors();
    if (status == 1000)
        status = SxWriteFile(model, request.output, request.options, log, tracker, result.written,
                             result.lost);
    // A model that was empty to begin with may give an empty output and still succeed. If only
    // some objects were lost, the status stays 1000 and result.lost tells of them.
    if (status == 1000 && result.written.IsEmpty() && !result.read.IsEmpty())
        status = NothingWritten(request.output, log, log.Errors() > errorsBefore, result);
    // The time is recorded for failed conversions too, except for a request turned down at the
    // start.
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status;
}
