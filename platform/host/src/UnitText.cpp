/*
 * Turns lengths, angles and plain numbers into text and back. Formatters end in FormatDecimal and
 * parsers in ParseDecimal, which settle rounding, trimming and refusal of malformed text in one
 * place. Lengths are also scaled between world units and the units of the Settings passed in.
 * Parsers return nullopt when the text is not wholly a finite number with an accepted suffix.
 */
#include "simhost/UnitText.h"

#include "simhost/HostText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace simhost {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Millimetres per unit of each suffix a length may carry.
struct LengthUnit {
    std::string_view suffix;
    double millimetres;
};
constexpr LengthUnit kLengthUnits[] = {{"mm", 1.0},  {"cm", 10.0},  {"m", 1000.0}, {"in", 25.4},
                                       {"\"", 25.4}, {"ft", 304.8}, {"'", 304.8}};

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() &&
           EqualIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace

std::string FormatDecimal(double value, int decimals) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    // The largest double has 309 integer digits; with sign, point and ten decimals that is 321
    // characters, so the conversion cannot run out of room.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, std::clamp(decimals, 0, 10));
    std::string text(buffer, result.ptr);
    // Zeros go only after a decimal point, so 100 with no decimals stays "100", while "2.500"
    // becomes "2.5" and "3.000" becomes "3".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A small negative such as -0.0004 at three decimals has been cut from "-0.000" to "-0" by
    // now.
    if (text == "-0")
        text = "0";
    return text;
}

std::optional<double> ParseDecimal(std::string_view text) {
    text = Trim(text);
    // from_chars refuses a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text such as "12x"; the finite test refuses "inf" and "nan",
    // which from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatLength(double length, const Settings& settings) {
    const double shown = length * settings.UnitsPerInch() / Settings::kWorldUnitsPerInch;
    return FormatDecimal(shown, settings.lengthDecimals) + settings.unitMark;
}

std::optional<double> ParseLength(std::string_view text, const Settings& settings) {
    text = Trim(text);
    // The settings' own mark wins over the table. If the rest is no number, the table still gets
    // its turn: with mark "m", "5mm" leaves "5m", fails here and is then read as millimetres.
    if (!settings.unitMark.empty() && EndsWithIgnoringCase(text, settings.unitMark)) {
        const auto value = ParseDecimal(text.substr(0, text.size() - settings.unitMark.size()));
        if (value)
            return *value * Settings::kWorldUnitsPerInch / settings.UnitsPerInch();
    }
    for (const LengthUnit& unit : kLengthUnits) {
        if (!EndsWithIgnoringCase(text, unit.suffix))
            continue;
        if (const auto value = ParseDecimal(text.substr(0, text.size() - unit.suffix.size())))
            return *value * unit.millimetres;
    }
    const auto value = ParseDecimal(text);
    if (!value || settings.UnitsPerInch() <= 0)
        return std::nullopt;
    return *value * Settings::kWorldUnitsPerInch / settings.UnitsPerInch();
}

std::string FormatAngle(double degrees, const Settings& settings) {
    return FormatDecimal(degrees, settings.angleDecimals);
}

std::optional<double> ParseAngle(std::string_view text) {
    text = Trim(text);
    // The degree sign in Latin-1 and in UTF-8, or a "d".
    for (const std::string_view sign : {"\xC2\xB0", "\xB0", "d", "D"}) {
        // The two-byte sign is tried before the single byte it ends with; otherwise a stray C2
        // byte would stay behind and the number would be refused.
        if (text.size() > sign.size() && text.substr(text.size() - sign.size()) == sign) {
            text.remove_suffix(sign.size());
            break;
        }
    }
    return ParseDecimal(text);
}

std::string FormatNumber(int32_t, int32_t accuracy, double value) {
    return FormatDecimal(value, accuracy);
}

std::optional<double> ParseNumber(int32_t, std::string_view text) {
    return ParseDecimal(text);
}

} // namespace simhost
