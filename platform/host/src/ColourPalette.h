// The palette behind the host's colour indexes: a 6x6x6 colour cube (index
// 0 black, 215 white), then 40 greys from black to white.
#pragma once

#include <array>
#include <cstdint>

namespace simhost {

constexpr int kPaletteSize = 256;

// Red, green and blue of the index (0 to 255).
std::array<uint8_t, 3> PaletteColor(int index);

} // namespace simhost
