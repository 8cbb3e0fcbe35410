// Regeneration of the helix object: the host's helix service winds the curve
// along the path; the object keeps a copy and the consistent turns and pitch.
#pragma once

#include <cstdint>

// Leaves the object without new contents when turns, pitch, both radii or
// the path are missing, or when the service makes nothing.
void RegenerateHelix(intptr_t object);
