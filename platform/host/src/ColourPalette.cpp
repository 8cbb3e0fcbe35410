/*
 * Computes a colour from its index; 215 gives 5 * 51 = 255 in all three channels.
 */
#include "ColourPalette.h"

namespace simhost {

std::array<uint8_t, 3> PaletteColor(int index) {
    if (index < 216)
        return {uint8_t(index / 36 * 51), uint8_t(index / 6 % 6 * 51), uint8_t(index % 6 * 51)};
    const auto grey = static_cast<uint8_t>((index - 216) * 255 / 39);
    return {grey, grey, grey};
}

} // namespace simhost
