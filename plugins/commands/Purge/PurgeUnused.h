// Deleting the resources that nothing in the document uses, kind by kind.
#pragma once

#include "PurgeFlags.h"

// For each kind whose bit is set, collects the set in use and deletes the
// other resources of the kind; a kind whose set could not be completed
// deletes nothing. Ends with a redraw.
void PurgeUnused(PurgeFlags flags);
