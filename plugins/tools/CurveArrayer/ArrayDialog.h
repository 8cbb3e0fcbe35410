// The path copy tool's dialog: the interval or the number of copies, the
// start offset and whether the copies turn with the path.
#pragma once

#include "ArrayState.h"

// Runs the dialog on a copy of the state, which replaces the state on OK;
// then shows in the message line where the copies start.
void EditArraySettings(ArrayWorkingState& state);
