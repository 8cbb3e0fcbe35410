// The framework's lock on a memory handle: locks nest, and a handle counts as
// locked until each lock has been undone.
#pragma once

#include "media/MediaApi.h"

#include <cstdint>

namespace media {

// A null handle is neither locked nor counted.
MEDIA_API void LockHandle(intptr_t handle);
// False when the handle holds no lock.
MEDIA_API bool UnlockHandle(intptr_t handle);
MEDIA_API bool IsHandleLocked(intptr_t handle);

} // namespace media
