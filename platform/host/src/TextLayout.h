// How the host lays out a text: characters of an average width in text sizes
// (points), lines broken at returns and line feeds.
#pragma once

namespace simhost {

constexpr double kMillimetresPerPoint = 25.4 / 72;
constexpr double kCharacterWidth = 0.6;
constexpr double kLineAdvance = 1.2;

constexpr bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

} // namespace simhost
