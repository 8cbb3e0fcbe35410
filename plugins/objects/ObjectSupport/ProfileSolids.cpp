#include "ProfileSolids.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "ObjectEvents.h"

#include <algorithm>

namespace {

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

int32_t RegenerateProfileSolids(intptr_t object, intptr_t profile, const ProfileSolidMaker& maker) {
    const intptr_t group = HostCreateGroup(gHostCallback);
    bool produced = false;
    for (intptr_t member = HostGetFirstMember(gHostCallback, profile);
         HostGetObjectType(gHostCallback, member) != 0;
         member = HostGetNextObject(gHostCallback, member)) {
        const intptr_t result = maker.make(member);
        if (result == 0) {
            const int16_t type = HostGetObjectType(gHostCallback, member);
            if (std::find(maker.requiredTypes.begin(), maker.requiredTypes.end(), type) ==
                maker.requiredTypes.end())
                continue;
            HostDeleteObject(gHostCallback, group, 0);
            return kObjectEventFailed;
        }
        CopyEachInto(result, group);
        HostDeleteObject(gHostCallback, result, maker.deleteFlag);
        produced = true;
    }
    CopyEachInto(HostGetFirstMember(gHostCallback, group), object);
    HostDeleteObject(gHostCallback, group, 0);
    return produced ? kObjectEventDone : kObjectEventFailed;
}
