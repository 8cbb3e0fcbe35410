#pragma once

// The write of a whole file on the kit road: the kit objects are converted into the object model
// and written by the creator of the output's format, through a temporary file beside the output,
// as the kit writers do, with one difference. The kit writers leave out a B-rep or an assembly
// instance that the creator refuses and go on, which can leave part of it in the file; here the
// write fails with the creator's status and nothing is written, so that the caller can find what
// was refused, leave it out and write again.

#include <string>

class CvAbstractMessageLogger;
class CvExportOptions;
class CvProgressTrackerInterface;
struct SxKitModel;

// Writes model into output in the format its extension names (SAT at the options' version) at
// the tolerance the kit writers find for it. 1000, or the first failure; the tracker, which may
// be null, hears the writing and stops it with any answer other than 1000. The writer's warnings
// (what an object is written without) go to log when the write succeeds; facesLeftOut is the
// number of faces the writer left out of the B-reps it wrote.
long SxWriteKitFile(const std::string& output, const CvExportOptions& options, SxKitModel& model,
                    CvAbstractMessageLogger& log, CvProgressTrackerInterface* tracker,
                    unsigned& facesLeftOut);
