// The regeneration that profile-based objects share: one solid per shape of
// the profile, made by a host service, kept as copies in the object.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

struct ProfileSolidMaker {
    // The host's object for one shape, or 0.
    std::function<intptr_t(intptr_t shape)> make;
    // Shape types that must give a solid: one that gives none fails the
    // whole; other types that give none are skipped.
    std::span<const int16_t> requiredTypes;
    // The flag HostDeleteObject gets for the host's object once copied.
    intptr_t deleteFlag = 0;
};

// Walks the profile's members through a temporary group, so that the object
// gets either every new solid or none. 0 when at least one solid was made
// and no required shape failed; -2 otherwise.
int32_t RegenerateProfileSolids(intptr_t object, intptr_t profile, const ProfileSolidMaker& maker);
