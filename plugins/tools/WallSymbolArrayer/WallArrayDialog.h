// The wall symbol array tool's options dialog: where the first copy goes,
// the spacing and the maximum number of copies.
#pragma once

#include "WallArrayState.h"

// Runs the dialog on a copy of the state, taken over only on OK; nothing
// changes when the dialog cannot be run.
void RunWallArrayDialog(WallArrayState& state);
