#pragma once

// The code of a construction keyword: the first word of the table that equals the text without
// regard to ASCII letter case, 0 for a word the table does not hold. The text is not null.
char ParseKeyword(const char* text);

// The codes that the construction solvers test, by the words that give them.
namespace keyword {
inline constexpr char kTangent = 2;
inline constexpr char kMidpoint = 3;
inline constexpr char kEnd = 4;
inline constexpr char kStart = 5;
inline constexpr char kChord = 6;
inline constexpr char kRadius = 7;
inline constexpr char kRight = 8;
inline constexpr char kLeft = 9;
inline constexpr char kExternal = 10;
inline constexpr char kOutside = kExternal;
inline constexpr char kInternal = 11;
inline constexpr char kInside = kInternal;
inline constexpr char kCenter = 16;
inline constexpr char kEnvelops = 18;
inline constexpr char kCenterFirst = 19;
} // namespace keyword
