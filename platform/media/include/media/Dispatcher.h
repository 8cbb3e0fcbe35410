// The framework's dispatcher, through which its routines are reached by a
// selector word. The framework is not installed here: every call is recorded
// with its selector word and answered "not available".
#pragma once

#include "media/MediaApi.h"

#include <cstdint>
#include <vector>

namespace media {

// The answer of every routine when the framework is missing.
constexpr int32_t kNotAvailable = -2095;

MEDIA_API int32_t Dispatch(uint32_t selector, intptr_t argument);

// The selector words of the calls so far, in order.
MEDIA_API std::vector<uint32_t> DispatchedSelectors();
MEDIA_API void ClearDispatchedSelectors();

} // namespace media
