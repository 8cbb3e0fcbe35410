// Dialog 14010 of the solar command: place, time zone, date, clock time and
// the drawing's north, with the solar time, azimuth and altitude shown live
// while the user edits, and a compass picture for the north direction.
#pragma once

#include "SolarRecord.h"

// True when the dialog closed with OK; the settings then hold its values.
// Entries out of range at OK show a note and keep the dialog open; with the
// sun down the user may switch between AM and PM first.
bool RunSolarDialog(SolarSettings& settings);
