/*
 * Rebuilds the object by reading its angle and height and passing a solid-making callback to
 * RegenerateProfileSolids, which works through the profile.
 */
#include "TaperRegeneration.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "ProfileSolids.h"
#include "TaperParameters.h"

#include <array>

namespace {

// Shapes that must extrude.
constexpr std::array<int16_t, 8> kExtrudableTypes = {2, 3, 4, 5, 6, 13, 21, 25};

} // namespace

int32_t RegenerateTaperedExtrude(intptr_t object) {
    const intptr_t profile = HostGetPluginObjectProfile(gHostCallback, object);
    double angle = 0, height = 0;
    ReadTaperParameters(object, angle, height);
    if (profile == 0)
        return kObjectEventFailed;
    ProfileSolidMaker maker;
    // The angle and height are captured by value, so one pair serves every shape.
    maker.make = [angle, height](intptr_t shape) {
        return HostCreateTaperedSolid(gHostCallback, shape, angle, height);
    };
    maker.requiredTypes = kExtrudableTypes;
    return RegenerateProfileSolids(object, profile, maker);
}
