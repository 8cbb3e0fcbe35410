#pragma once

// Converting a file between IGES and SAT, either way or into its own format, through the object
// model. The reader's worker form hands every object to a SxConvertModel, which keeps the
// header, the tolerance and copies in file order; a creator of the output format then writes the
// header and every object by its kind (coordinate systems, non-manifold B-reps and assembly
// instances included), and the file is written through a temporary file beside the output, so
// that a failed or stopped conversion leaves no output file.

#include "SxObjectCounts.h"

#include "CvTranslationOptions.h"

#include "nlib/records.h"

#include <cstdint>
#include <string>

class CvAbstractMessageLogger;
class CvProgressTrackerInterface;
class SxConvertLog;
class SxConvertModel;

enum class SxFormat { None, Iges, Sat };

// The format a file name's extension names (".igs", ".iges", ".sat", any case).
SxFormat SxFormatOf(const std::string& path);

// The size of the file at path in bytes; 0 when it cannot be had.
std::uintmax_t SxFileBytes(const std::string& path);

struct SxConvertRequest {
    std::string input;
    std::string output;
    // The SAT version written.
    CvExportOptions options;
};

struct SxConvertResult {
    SxObjectCounts read;
    // What the reader counted in the input before it made anything.
    SxObjectCounts held;
    // The entities the reader reported as not created.
    unsigned notCreated = 0;
    // The records the reader could not read.
    unsigned unreadable = 0;
    // The input held entities or records and none could be made; the conversion then fails.
    bool nothingRead = false;
    // What a reader of the output gets back, counted by the kind each object went in as.
    SxObjectCounts written;
    // What a reader of the output does not get back: kinds the format has no place for or its
    // reader does not hand over, and objects whose writing failed (each reported in the log).
    SxObjectCounts lost;
    // What made a conversion that wrote nothing fail, in words, when more can be said than its
    // status ("B-rep 1 is left out: its offset surface could not be converted"); else empty.
    std::string failure;
    std::uintmax_t inputBytes = 0;
    double seconds = 0.0;
};

// Why request cannot be converted (a format that is not known, an output that is the input),
// or empty.
std::string SxRequestProblem(const SxConvertRequest& request);

// Writes the header and the objects of model into output, in the format its extension names
// (SAT at the options' version), as the conversion does. An object that a reader of the format
// would not give back, or whose writing fails, is counted in lost (a failure is reported to log
// with the object's kind, the reason the writer noted, such as the kind of a curve that could not
// be converted, and the status) and the rest is still written; written counts the others.
// Running out of memory ends the writing.
long SxWriteFile(const SxConvertModel& model, const std::string& output,
                 const CvExportOptions& options, CvAbstractMessageLogger& log,
                 CvProgressTrackerInterface* tracker, SxObjectCounts& written,
                 SxObjectCounts& lost);

// The kinds among written that a reader of format gives back as another kind, in words for the
// summary ("trimmed surfaces as one-face sheet bodies"); empty when each comes back as it went
// in.
std::string SxComesBackAs(SxFormat format, const SxObjectCounts& written);

// What the log heard of a read whose objects result already counts (read, and held where the
// reader says): the entities not created and the records that could not be read, and whether
// nothing could be read: the input held entities or records and none of them was made. 1001
// then, else 1000. Every road and mode of the converter decides this way.
long SxNoteWhatWasRead(const SxConvertLog& log, SxConvertResult& result);

// Reads input into model through the object-model reader of its format, as the conversion does:
// read, held, notCreated, unreadable, nothingRead and inputBytes of result are set. 1000, the
// reader's failure, or 1001 when nothingRead.
long SxReadInput(const std::string& input, stacks* workspace, SxConvertModel& model,
                 SxConvertLog& log, CvProgressTrackerInterface* tracker, SxConvertResult& result);

// Converts. The log receives the reader's messages and "Writing " with the output's name
// before the writing starts; the tracker, which may be null, hears the reading and the writing
// and stops them with any answer other than 1000. 1000, or the first failure: 1001 for a request
// with a problem and for an input that held entities of which none could be made (nothingRead
// then says so), 2010 to 2013 for an input that ends inside a section.
long SxConvert(const SxConvertRequest& request, SxConvertLog& log,
               CvProgressTrackerInterface* tracker, SxConvertResult& result);
