/*
 * Counts locks per handle in one process-wide map.
 */
#include "media/HandleLock.h"

#include <map>

namespace media {
namespace {

std::map<intptr_t, int>& Locks() {
    static std::map<intptr_t, int> locks;
    return locks;
}

} // namespace

void LockHandle(intptr_t handle) {
    if (handle != 0)
        ++Locks()[handle];
}

bool UnlockHandle(intptr_t handle) {
    const auto it = Locks().find(handle);
    if (it == Locks().end())
        return false;
    // Entries at zero are erased because IsHandleLocked and the test above go by presence, not by
    // count.
    if (--it->second == 0)
        Locks().erase(it);
    return true;
}

bool IsHandleLocked(intptr_t handle) {
    return Locks().count(handle) != 0;
}

} // namespace media
