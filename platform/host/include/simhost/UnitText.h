// Lengths, angles and numbers as text, the same on every machine: a point as
// the decimal separator whatever the locale, and fixed rules for rounding.
#pragma once

#include "simhost/Settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace simhost {

// The value with at most the given decimals (0 to 10), trailing zeros and a
// trailing point dropped; "-0" becomes "0". Non-finite values give "NaN",
// "Inf" or "-Inf".
std::string FormatDecimal(double value, int decimals);
// A whole decimal number (optional sign, digits, point, digits, exponent),
// blanks around it allowed; nothing else.
std::optional<double> ParseDecimal(std::string_view text);

// A drawing length (millimetres) in the document's display units.
std::string FormatLength(double length, const Settings& settings);
// A number, optionally followed by a unit (mm, cm, m, in or ", ft or '),
// into a drawing length; without a unit the display units.
std::optional<double> ParseLength(std::string_view text, const Settings& settings);
std::string FormatAngle(double degrees, const Settings& settings);
// Degrees, optionally followed by "d" or the degree sign.
std::optional<double> ParseAngle(std::string_view text);
// The number style is the host's; the accuracy is the number of decimals.
std::string FormatNumber(int32_t style, int32_t accuracy, double value);
std::optional<double> ParseNumber(int32_t style, std::string_view text);

} // namespace simhost
