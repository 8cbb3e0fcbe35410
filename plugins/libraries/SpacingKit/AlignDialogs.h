// The settings dialogs of the alignment and spacing command: 14000 for the
// plan (x and y), 14001 for 3D (x, y and z, in the world's or the current
// transform's axes).
#pragma once

#include "AlignState.h"

namespace SpacingKit {

// Sets the defaults on the first run, runs the dialog on the state and
// answers whether it was closed with OK. Any other end, or a dialog that
// cannot be made, leaves the state exactly as it was.
bool RunSettingsDialog(AlignState& state, bool plan);

} // namespace SpacingKit
