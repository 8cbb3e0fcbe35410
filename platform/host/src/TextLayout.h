// How the host lays out a text: each character as wide as the text's font
// makes it (an average width when the font cannot be had), lines broken at
// returns and line feeds, each line a line height below the one before.
#pragma once

#include "simhost/HostObject.h"
#include "simhost/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace simhost {

constexpr double kMillimetresPerPoint = 25.4 / 72;
// In text sizes: the width of a character when the font cannot be measured,
// and the default line height.
constexpr double kCharacterWidth = 0.6;
constexpr double kLineAdvance = 1.2;

constexpr bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The advance of each character in drawing units, in the order the
// characters are shown (a right-to-left line's reversed, its runs of digits
// and its closing blanks as they stand): a double-byte character's on its
// lead byte and 0 on its trail byte; line breaks advance nothing.
std::vector<double> CharacterAdvances(const TextData& text, const Settings& settings);
// The width of the text's widest line.
double TextWidth(const TextData& text, const Settings& settings);
double LineHeight(const TextData& text);
// The lines of the characters, without their breaks; one for no characters.
std::vector<std::string_view> TextLines(const std::string& characters);
// The box of the text's lines, unturned, with its top left corner at the
// corner.
Bounds TextBox(const TextData& text, const Settings& settings, XY corner);

} // namespace simhost
