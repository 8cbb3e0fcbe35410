#pragma once

// Length units of files, headers and exporters, with their names, lengths in meters and the
// conversion between them.

#include <cstdint>

class CvStdString;

enum CvUnits : std::int32_t {
    CvInches = 0,
    CvMillimeters = 1,
    CvFeet = 2,
    CvMiles = 3,
    CvMeters = 4,
    CvKilometers = 5,
    CvMils = 6,
    CvMicrons = 7,
    CvCentimeters = 8,
    CvMicroinches = 9,
    // No unit: a file that names none, or a unit code without a mapping. It has no length.
    CvNoUnits = 10,
};

// Stores the unit's name in name; every value outside the known units gives "no units
// specified". 1000, or 1002 when name is in its error state.
long UnitsName(CvUnits unit, CvStdString& name);

// The functions below take only the known units (not CvNoUnits); any other value ends the
// process with "Unknown unit type".
bool IsMetric(CvUnits unit);
double LengthInMeters(CvUnits unit);
// The factor that turns a length in `second` units into one in `first` units.
double ConversionFactor(CvUnits first, CvUnits second);
// Whether factor times one unit is, within 1 %, one of the known units (the first such in
// ascending order); that unit is stored in result, which is otherwise left alone.
bool SimplifyUnits(CvUnits unit, double factor, CvUnits& result);
