// sxconvert: converts an IGES or SAT file into IGES or SAT, showing its progress on the
// standard error stream, logging the translator's messages to a file and printing a summary.

#include "SxConversion.h"
#include "SxConvertLog.h"
#include "SxFaceAreas.h"
#include "SxKitConversion.h"
#include "SxProgressDisplay.h"

#include "CvCommon.h"
#include "CvLargePageHeap.h"
#include "CvMessageLogger.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// Written by the signal handler and handed to the progress display in main, which is how a Ctrl-C
// reaches a running conversion. A volatile sig_atomic_t is what the language lets a handler write
// while other code reads it; a plain bool would carry no such guarantee.
volatile std::sig_atomic_t g_stopRequested = 0;

// The first Ctrl-C asks the conversion to stop; a second one ends the program at once.
extern "C" void RequestStop(int) {
    g_stopRequested = 1;
    // Setting a signal back to its default action is one of the few calls allowed inside a
    // handler, so anything more, such as printing or logging, has to stay out of here.
    std::signal(SIGINT, SIG_DFL);
}

// Printed on standard output for --help and after the error text for a bad command line. The 500
// is only text here: without --sat-version the version stays as the request's options set it, so
// the two have to be kept in step.
constexpr const char* kUsage =
    "usage: sxconvert [--kit] [--sat-version N] [--log FILE] INPUT OUTPUT\n"
    "       sxconvert --kit --polygons [--log FILE] INPUT\n"
    "       sxconvert --areas [--log FILE] INPUT\n"
    "Converts INPUT into OUTPUT; each is an IGES (.igs, .iges) or SAT (.sat) file.\n"
    "  --kit            convert through the topology kit: read into kit bodies, clean\n"
    "                   each B-rep through the kit and write the kit objects\n"
    "  --polygons       with --kit: tessellate the B-reps of INPUT and sum up the\n"
    "                   polygons and their area; nothing is written\n"
    "  --areas          read INPUT through the object model and print the area and\n"
    "                   the centre of every face; nothing is written\n"
    "  --sat-version N  the SAT version written (default 500)\n"
    "  --log FILE       the message log (default OUTPUT.log; INPUT.log with --polygons\n"
    "                   or --areas)\n";

// Once ParseArguments has succeeded, log is not empty, and at most one of polygons and areas is
// set. With either of them request.output stays empty, so code on those paths must not use it.
struct Arguments {
    SxConvertRequest request;
    std::string log;
    bool kit = false;
    bool polygons = false;
    bool areas = false;
    // Only an input is read: --polygons or --areas.
    bool ReadsOnly() const { return polygons || areas; }
};

// Reads the command line into arguments; false with a message on error for a bad one.
bool ParseArguments(int argc, char** argv, Arguments& arguments, std::string& error) {
    std::string paths[2];
    unsigned pathCount = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // An option that takes a value but comes last falls through to the "--" test below and is
        // reported as unexpected. Otherwise the next word is taken as the value whatever it looks
        // like: "--log --kit" logs to a file named --kit.
        const bool hasValue = i + 1 < argc;
        if (word == "--sat-version" && hasValue) {
            char* end = nullptr;
            const long version = std::strtol(argv[++i], &end, 10);
            // The whole word must be a number from 1 to 100000. "500x" stops at the x, "abc" and
            // an empty word give 0, and a number too large for long comes back as the largest long
            // and fails the upper bound, which also keeps the cast to int exact.
            if (*end != '\0' || version <= 0 || version > 100000) {
                error = "not a SAT version: " + std::string(argv[i]);
                return false;
            }
            arguments.request.options.satVersion = static_cast<int>(version);
        } else if (word == "--log" && hasValue) {
            arguments.log = argv[++i];
        } else if (word == "--kit") {
            arguments.kit = true;
        } else if (word == "--polygons") {
            arguments.polygons = true;
        } else if (word == "--areas") {
            arguments.areas = true;
        } else if (word.rfind("--", 0) == 0 || pathCount == 2) {
            // Reached by an unknown word starting with "--" and by a third path. Refusing the
            // third path also keeps pathCount within the two slots of paths.
            error = "unexpected argument: " + word;
            return false;
        } else {
            paths[pathCount++] = word;
        }
    }
    // Combinations are judged after the loop, so the options may come in any order. Since
    // --polygons needs --kit and --areas refuses it, the two can't both get through, and main may
    // test them one after the other.
    if (arguments.polygons && !arguments.kit) {
        error = "--polygons needs --kit";
        return false;
    }
    if (arguments.areas && arguments.kit) {
        error = "--areas measures the object model's faces and takes no --kit";
        return false;
    }
    if (arguments.ReadsOnly()) {
        if (pathCount != 1) {
            error = std::string("an input file and no output file are needed with ") +
                    (arguments.areas ? "--areas" : "--polygons");
            return false;
        }
    } else if (pathCount != 2) {
        error = "an input and an output file are needed";
        return false;
    }
    arguments.request.input = paths[0];
    arguments.request.output = paths[1];
    // pathCount is 1 or 2 by now, so this picks the last path given: "a.igs b.sat" logs to
    // b.sat.log, and "--areas a.igs" to a.igs.log.
    if (arguments.log.empty())
        arguments.log = paths[pathCount - 1] + ".log";
    return true;
}

// Returns the exit code, so that callers can report and leave in one return statement.
int Fail(const std::string& message) {
    std::cerr << "sxconvert: " << message << '\n';
    return 1;
}

// "1 entity not created", "2 entities not created".
std::string NotCreated(unsigned count) {
    return std::to_string(count) + (count == 1 ? " entity" : " entities") + " not created";
}

// "1 face not tessellated", "2 faces not tessellated".
std::string FacesNotTessellated(unsigned count) {
    return std::to_string(count) + (count == 1 ? " face" : " faces") + " not tessellated";
}

// Why nothing came of the input: what failed and what the file holds.
std::string NothingRead(const Arguments& arguments, const SxConvertResult& result) {
    std::string text = "nothing could be read from " + arguments.request.input + ": ";
    // The count of entities is also given when both counts are zero, so that a reason always
    // follows the colon: "0 entities not created". With 1 and 2 the text is "1 entity not created;
    // 2 records could not be read"; with 0 and 2 only the records are named.
    if (result.notCreated > 0 || result.unreadable == 0)
        text += NotCreated(result.notCreated) + (result.unreadable > 0 ? "; " : "");
    if (result.unreadable > 0)
        text += std::to_string(result.unreadable) +
                (result.unreadable == 1 ? " record" : " records") + " could not be read";
    if (!result.held.IsEmpty())
        text += "; the file holds " + result.held.Describe();
    return text + "; no output written, messages in " + arguments.log;
}

// The summary's last two lines.
void PrintMessagesAndTime(const Arguments& arguments, const SxConvertLog& log,
                          std::uintmax_t inputBytes, double seconds) {
    const double megabytes = static_cast<double>(inputBytes) / (1 << 20);
    // A run too short to be timed gives a rate of 0 instead of a division by zero. A megabyte is 1
    // << 20 bytes, so 5242880 bytes read in 2 s print as 2.50 MB/s of input (5.00 MB).
    const double rate = seconds > 0.0 ? megabytes / seconds : 0.0;
    char timing[96];
    std::snprintf(timing, sizeof(timing), "%.3f s, %.2f MB/s of input (%.2f MB)", seconds, rate,
                  megabytes);
    std::cout << "messages: " << log.Warnings() << " warnings, " << log.Errors() << " errors in "
              << arguments.log << '\n'
              << "time:     " << timing << '\n';
}

void PrintSummary(const Arguments& arguments, const SxConvertResult& result,
                  const SxConvertLog& log) {
    std::cout << "read:     " << result.read.Describe() << " from " << arguments.request.input;
    if (result.notCreated > 0)
        std::cout << "; " << NotCreated(result.notCreated);
    std::cout << '\n'
              << "written:  " << result.written.Describe() << " to " << arguments.request.output;
    // An empty description means there is nothing to add, and the line ends after the output path.
    if (const std::string changes =
            SxComesBackAs(SxFormatOf(arguments.request.output), result.written);
        !changes.empty())
        std::cout << ", which gives back " << changes;
    std::cout << '\n';
    if (!result.lost.IsEmpty())
        std::cout << "not given back: " << result.lost.Describe() << '\n';
    PrintMessagesAndTime(arguments, log, result.inputBytes, result.seconds);
}

void PrintPolygonSummary(const Arguments& arguments, const SxPolygonResult& result,
                         const SxConvertLog& log) {
    char area[48];
    std::snprintf(area, sizeof(area), "%.6g", result.area);
    std::cout << "read:     " << result.read.read.Describe() << " from " << arguments.request.input;
    if (result.read.notCreated > 0)
        std::cout << "; " << NotCreated(result.read.notCreated);
    std::cout << '\n' << "polygons: " << result.polygons << " polygons, area " << area;
    if (result.failedFaces > 0)
        std::cout << "; " << FacesNotTessellated(result.failedFaces);
    if (!result.blanked.IsEmpty())
        std::cout << "; skipped as blanked: " << result.blanked.Describe();
    std::cout << '\n';
    PrintMessagesAndTime(arguments, log, result.read.inputBytes, result.read.seconds);
}

// "1 face not measured", "2 faces not measured".
std::string FacesNotMeasured(unsigned count) {
    return std::to_string(count) + (count == 1 ? " face" : " faces") + " not measured";
}

// One line per face ("face 3 of object 2: area 12.5 centre 1 2 3", or why it was not measured),
// then what was read and the total.
void PrintAreas(const Arguments& arguments, const SxAreaResult& result, const SxConvertLog& log) {
    for (std::size_t i = 0; i < result.faces.size(); ++i) {
        const SxMeasuredFace& face = result.faces[i];
        // The face number counts through the whole list and does not start again at each object,
        // so "face 3 of object 2" is the third face of the input, not of that object.
        std::cout << "face " << i + 1 << " of object " << face.object << ": ";
        if (!face.failure.empty()) {
            std::cout << "not measured: " << face.failure << '\n';
            continue;
        }
        char line[160];
        std::snprintf(line, sizeof(line), "area %.9g centre %.6g %.6g %.6g", face.measure.area,
                      face.measure.centre.x, face.measure.centre.y, face.measure.centre.z);
        std::cout << line << '\n';
    }
    char total[48];
    std::snprintf(total, sizeof(total), "%.9g", result.area);
    std::cout << "read:     " << result.read.read.Describe() << " from " << arguments.request.input;
    if (result.read.notCreated > 0)
        std::cout << "; " << NotCreated(result.read.notCreated);
    // The count includes the faces that could not be measured, which are then named separately:
    // "10 faces, area 42; 2 faces not measured" means that 8 were measured.
    std::cout << '\n' << "areas:    " << result.faces.size() << " faces, area " << total;
    if (result.unmeasured > 0)
        std::cout << "; " << FacesNotMeasured(result.unmeasured);
    std::cout << '\n';
    PrintMessagesAndTime(arguments, log, result.read.inputBytes, result.read.seconds);
}

// Nothing could be read: the reason in the log and on the standard error stream; 1.
int NothingReadFailure(const Arguments& arguments, const SxConvertResult& result,
                       SxConvertLog& log) {
    const std::string text = NothingRead(arguments, result);
    log.Send(CvSeverityError, ("Conversion failed: " + text).c_str());
    return Fail(text);
}

// The conversion's failure in the log and on the standard error stream; 1.
int ConversionFailed(const Arguments& arguments, const SxProgressDisplay& display,
                     SxConvertLog& log, long status, const std::string& failure = std::string()) {
    // The log gets only the status text and the failure; that the user interrupted the run is
    // added on the standard error stream alone.
    const std::string text = SxStatusText(status) + (failure.empty() ? "" : "; " + failure);
    log.Send(CvSeverityError, ("Conversion failed: " + text).c_str());
    return Fail(std::string(display.Stopped() ? "interrupted; " : "") +
                "conversion failed: " + text + "; no output written, messages in " + arguments.log);
}

} // namespace

// Control runs in a fixed order: parse and check the request, open the log, install the Ctrl-C
// handler, then run one of three jobs. Each job restores the default signal action, finishes the
// display, reports failures and only then prints its summary. The exit code is 0 only when the job
// succeeded with no face left out.
int main(int argc, char** argv) {
    // The conversion is all this process does, and each page it fills is new to it.
    const CvLargePageHeap largePages(CvLargePageHeap::kLargeFromStart);
    Arguments arguments;
    std::string error;
    // Recognised only as the sole argument; next to others, --help is refused by ParseArguments as
    // unexpected.
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (!ParseArguments(argc, argv, arguments, error))
        return Fail(error + "\n" + kUsage);
    // With no output to check, only the input's format is tested here. Either check comes before
    // the log is opened, so a refused request ends before the logger is made.
    if (arguments.ReadsOnly()) {
        if (SxFormatOf(arguments.request.input) == SxFormat::None)
            return Fail("cannot tell the format of " + arguments.request.input +
                        " (use .igs, .iges or .sat)");
    } else if (const std::string problem = SxRequestProblem(arguments.request); !problem.empty()) {
        return Fail(problem);
    }

    // The logger and the display must be made before the log that is built on both, and being
    // destroyed in reverse order they also outlive it.
    CvMessageLogger file(arguments.log.c_str(), false);
    SxProgressDisplay display(std::cerr, isatty(STDERR_FILENO) == 1, g_stopRequested);
    SxConvertLog log(file, &display);
    const std::string banner = "sxconvert " + arguments.request.input +
                               (arguments.polygons ? " to polygons"
                                : arguments.areas  ? " to face areas"
                                                   : " to " + arguments.request.output);
    // The banner doubles as a test that the log can be written: any status but 1000 ends the run
    // before the input is read.
    if (const long status = log.Send(CvSeverityInfo, banner.c_str()); status != 1000)
        return Fail("cannot write the log " + arguments.log + ": " + SxStatusText(status));

    std::signal(SIGINT, RequestStop);
    if (arguments.polygons) {
        SxPolygonResult result;
        const long status = SxTessellate(arguments.request.input, log, &display, result);
        // Back to the default as soon as the work returns, since nothing looks at the flag to stop
        // the printing: from here a Ctrl-C ends the program at once.
        std::signal(SIGINT, SIG_DFL);
        display.Finish();
        // Tested before the status, because its message says what failed and what the file holds,
        // where the status would give only its own text.
        if (result.read.nothingRead)
            return NothingReadFailure(arguments, result.read, log);
        if (status != 1000)
            return ConversionFailed(arguments, display, log, status);
        PrintPolygonSummary(arguments, result, log);
        // The summary is printed even when faces are missing, but the exit code is then 1, so that
        // a calling script does not take a partial area for a complete one.
        if (result.failedFaces > 0)
            return Fail(FacesNotTessellated(result.failedFaces) + "; messages in " + arguments.log);
        return 0;
    }
    if (arguments.areas) {
        SxAreaResult result;
        const long status = SxMeasureAreas(arguments.request.input, log, &display, result);
        std::signal(SIGINT, SIG_DFL);
        display.Finish();
        if (result.read.nothingRead)
            return NothingReadFailure(arguments, result.read, log);
        if (status != 1000)
            return ConversionFailed(arguments, display, log, status);
        PrintAreas(arguments, result, log);
        if (result.unmeasured > 0)
            return Fail(FacesNotMeasured(result.unmeasured) + "; messages in " + arguments.log);
        return 0;
    }
    SxConvertResult result;
    // Both ways fill the same result, so everything after this is shared; only the conversion
    // through the kit is also given the standard output stream.
    const long status = arguments.kit
                            ? SxConvertViaKit(arguments.request, log, &display, std::cout, result)
                            : SxConvert(arguments.request, log, &display, result);
    std::signal(SIGINT, SIG_DFL);
    display.Finish();
    if (result.nothingRead)
        return NothingReadFailure(arguments, result, log);
    if (status != 1000)
        return ConversionFailed(arguments, display, log, status, result.failure);
    PrintSummary(arguments, result, log);
    return 0;
}
