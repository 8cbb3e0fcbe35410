#pragma once

// Converting a file through the topology kit: the kit-side readers put the file's objects into
// kit arrays (converted, healed), each B-rep is cleaned through the kit, and the kit-side writers
// turn the arrays into the output. Also the tessellated read, which streams the B-reps of a file
// as polygons and sums them up.

#include "SxConversion.h"

#include <iosfwd>
#include <string>

class CvProgressTrackerInterface;
class SxConvertLog;

// As SxConvert, through the kit. The IGES reader's summary lines ("Created 3 IwCurves", ...)
// also go to summary. A B-rep that cannot be cleaned is written as read, with a warning; a B-rep
// or an assembly instance the writers cannot take is left out with an error naming it and the
// reason, and counted in lost, while the rest is written. The writer is tried on each object on
// its own only when the write of the whole file fails; the messages of that write are then
// dropped, so that the log reads as if the objects had been tried first. read, written and lost
// count the kit objects; trimmed surfaces are among the B-reps.
long SxConvertViaKit(const SxConvertRequest& request, SxConvertLog& log,
                     CvProgressTrackerInterface* tracker, std::ostream& summary,
                     SxConvertResult& result);

struct SxPolygonResult {
    // What was read, as the conversion counts it: the trimmed surfaces and B-reps tessellated.
    SxConvertResult read;
    // The faces that could not be tessellated (all faces of a B-rep whose set-up failed).
    unsigned failedFaces = 0;
    // The blanked B-reps (with their faces) and trimmed surfaces left out of the tessellation.
    SxObjectCounts blanked;
    unsigned long polygons = 0;
    // The polygons' total area in model units.
    double area = 0.0;
};

// Reads input through the kit into the polygon-exporting receptacle, counting the polygons and
// their area. Each B-rep is tessellated to a chord height of a fixed share of its size, so that
// the polygons of a part do not depend on its unit. 1000, also when faces failed (counted), or
// the first failure; 1001 for an input whose format is not known, and for one that held
// entities or records of which none could be read (read.nothingRead then says so).
long SxTessellate(const std::string& input, SxConvertLog& log, CvProgressTrackerInterface* tracker,
                  SxPolygonResult& result);
