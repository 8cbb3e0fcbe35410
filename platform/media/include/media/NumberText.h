// The framework's number to text: a 32-bit integer as decimal text, the same
// in every locale (a minus sign, no grouping).
#pragma once

#include "media/MediaApi.h"

#include <cstdint>

namespace media {

// Writes the text as a length-prefixed string into a buffer of at least 12
// bytes (a sign, ten digits and the length byte).
MEDIA_API void NumberToText(int32_t number, unsigned char* text);

} // namespace media
