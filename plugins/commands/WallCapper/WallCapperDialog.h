// Dialog 129 of the fit-walls command: the passes with their source layers,
// the top offset, the arc step and the wall line, on a working copy of the
// settings.
#pragma once

#include "WallCapperSettings.h"

#include <cstdint>

// The arc step used when the stored one is 0.001 or less: 18 inches, or 500
// units with the rounding rule for other unit factors (preference 152).
double DefaultArcStep();

// True when the dialog closed with OK; the settings then hold its values.
bool RunWallCapperDialog(WallCapperSettings& settings);
