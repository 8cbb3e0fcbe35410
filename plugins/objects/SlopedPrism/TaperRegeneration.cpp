#include "TaperRegeneration.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "TaperParameters.h"

#include <algorithm>
#include <array>

namespace {

// Shapes that must extrude: when the host gives nothing for one of these the
// regeneration fails; other types that give nothing are skipped.
constexpr std::array<int16_t, 8> kExtrudableTypes = {2, 3, 4, 5, 6, 13, 21, 25};

bool MustExtrude(int16_t type) {
    return std::find(kExtrudableTypes.begin(), kExtrudableTypes.end(), type) !=
           kExtrudableTypes.end();
}

// Copies of first and of every object after it in its list go into the
// container. The next object is taken before copying, since a copy first
// lands right after its original.
void CopyEachInto(intptr_t first, intptr_t container) {
    for (intptr_t object = first, next = 0; object != 0; object = next) {
        next = HostGetNextObject(gHostCallback, object);
        const intptr_t copy = HostDuplicateObject(gHostCallback, object);
        if (copy != 0)
            HostAddObjectToContainer(gHostCallback, copy, container);
    }
}

} // namespace

int32_t RegenerateTaperedExtrude(intptr_t object) {
    const intptr_t profile = HostGetPluginObjectProfile(gHostCallback, object);
    double angle = 0, height = 0;
    ReadTaperParameters(object, angle, height);
    if (profile == 0)
        return kObjectEventFailed;
    const intptr_t group = HostCreateGroup(gHostCallback);
    bool produced = false;
    for (intptr_t member = HostGetFirstMember(gHostCallback, profile);
         HostGetObjectType(gHostCallback, member) != 0;
         member = HostGetNextObject(gHostCallback, member)) {
        const intptr_t result = HostCreateTaperedSolid(gHostCallback, member, angle, height);
        if (result == 0) {
            if (!MustExtrude(HostGetObjectType(gHostCallback, member)))
                continue;
            HostDeleteObject(gHostCallback, group, 0);
            return kObjectEventFailed;
        }
        CopyEachInto(result, group);
        HostDeleteObject(gHostCallback, result, 0);
        produced = true;
    }
    CopyEachInto(HostGetFirstMember(gHostCallback, group), object);
    HostDeleteObject(gHostCallback, group, 0);
    return produced ? kObjectEventDone : kObjectEventFailed;
}
