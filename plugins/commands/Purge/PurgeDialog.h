// The purge command's dialog, built in code: one check box per kind of
// resource, with buttons that tick all and none.
#pragma once

#include "PurgeFlags.h"

// Runs the dialog on a copy of the flags; on OK the flags take the edited
// copy and the result is true. False when the dialog cannot be run or is
// cancelled. The check boxes of textures and indexed styles start unticked
// unless the host shows extra kinds (preference 240 is 1).
bool RunPurgeDialog(PurgeFlags& flags, bool showExtra);
