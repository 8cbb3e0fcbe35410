// Sizes and line thicknesses: units, parsing and the text of one entry.
#include "SizeTables.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "TXString.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace data {
namespace {

constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr double kFactorTolerance = 0.001;

bool Near(double a, double b) {
    return std::abs(a - b) < kFactorTolerance;
}

// The C library's decimal conversion in every locale: leading blanks
// skipped, the longest number at the start, 0 without one.
double LeadingNumber(const char* text) {
    return TXString(text).ToReal();
}

// The last two characters of the text that are not blanks or tabs.
struct Ending {
    char last = 0, beforeLast = 0;
};

// Missing characters come back as 0, which matches no unit letter. "12 mm " gives 'm' and 'm',
// while "5m" gives 'm' with '5' before it.
Ending EndingOf(const char* text) {
    size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
        --length;
    return {length > 0 ? text[length - 1] : char(0), length > 1 ? text[length - 2] : char(0)};
}

// The second argument must be a lowercase ASCII letter; for 'm' this accepts both 'm' and 'M'.
bool Is(char c, char lower) {
    return c == lower || c == lower - 'a' + 'A';
}

// Metres are the fallback for an ending in m once cm, dm and mm are ruled out, so "3 m" and "3m"
// both mean metres. Text without a known ending takes the document's unit at the time of the call.
double UnitFactor(const char* text) {
    const auto [last, before] = EndingOf(text);
    if (Is(last, 'm')) {
        if (Is(before, 'c'))
            return kCentimetreUnitsPerInch;
        if (Is(before, 'd'))
            return kDecimetreUnitsPerInch;
        if (Is(before, 'm'))
            return kMillimetreUnitsPerInch;
        return kMetreUnitsPerInch;
    }
    if (Is(before, 'i') && Is(last, 'n'))
        return kInchUnitsPerInch;
    if (Is(before, 'f') && Is(last, 't'))
        return kFootUnitsPerInch;
    if (last == '"')
        return kInchUnitsPerInch;
    if (last == '\'')
        return kFootUnitsPerInch;
    return DocumentUnitsPerInch();
}

const char* UnitText(double unitsPerInch) {
    static constexpr struct {
        double factor;
        const char* text;
    } kUnits[] = {{kMetreUnitsPerInch, "m"},       {kDecimetreUnitsPerInch, "dm"},
                  {kCentimetreUnitsPerInch, "cm"}, {kMillimetreUnitsPerInch, "mm"},
                  {kInchUnitsPerInch, "\""},       {kFootUnitsPerInch, "'"}};
    for (const auto& unit : kUnits) {
        // Compared with a tolerance because the factor may come from the host as an inexact
        // number. A factor that fits none of the units gives a number without a unit.
        if (Near(unitsPerInch, unit.factor))
            return unit.text;
    }
    return "";
}

// The whole number when the value lies within 0.001 above it (truncated
// toward zero), else two decimals; in every locale.
std::string NumberText(double value) {
    // 38.0004 gives "38" and 38.5 gives "38.50". 37.9996 truncates to 37, which is too far away,
    // so it is written with decimals as "38.00".
    const double whole = std::trunc(value);
    char text[64];
    // Converting a double outside the int32_t range is undefined, so such values go the decimal
    // way. If their digits do not fit the buffer, the text becomes "0".
    const bool fitsInt = std::abs(whole) <= 2147483647.0;
    const auto result =
        fitsInt && std::abs(value - whole) < kFactorTolerance
            ? std::to_chars(text, text + sizeof text, static_cast<int32_t>(whole))
            : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

bool EndsWithNoCase(const char* text, const char* ending) {
    size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
        --length;
    const size_t n = std::strlen(ending);
    if (length < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (!Is(text[length - n + i], ending[i]))
            return false;
    }
    return true;
}

} // namespace

double DocumentUnitsPerInch() {
    double unitsPerInch = 1.0;
    // If the host does not answer, the unit is taken as the inch, one unit per inch, whatever the
    // call may have left in the variable.
    if (!HostGetPreference(gHostCallback, 152, HostAddress(unitsPerInch)))
        return 1.0;
    return unitsPerInch;
}

bool IsImperialDocument() {
    const double unitsPerInch = DocumentUnitsPerInch();
    return Near(unitsPerInch, kInchUnitsPerInch) || Near(unitsPerInch, kFootUnitsPerInch);
}

tagSizePair tagSizePair::Blank() {
    // The sizes are 0 but the factors are those of the document, as the conversions to millimetres
    // divide by them.
    const double unitsPerInch = DocumentUnitsPerInch();
    return {unitsPerInch, 0, unitsPerInch, 0};
}

double tagSizePair::WidthInMillimetres() const {
    // Going through inches works for any unit: a width of 2 at one unit per inch is 2 * 25.4 / 1 =
    // 50.8 mm. The factor must not be 0.
    return width * kMillimetreUnitsPerInch / widthUnitsPerInch;
}

double tagSizePair::DepthInMillimetres() const {
    return depth * kMillimetreUnitsPerInch / depthUnitsPerInch;
}

void tagSizePair::SetWidthFromMillimetres(double mm) {
    // The reverse conversion keeps the stored unit and changes only the number: 50.8 mm at one
    // unit per inch gives 2 again.
    width = mm * widthUnitsPerInch * kInchesPerMillimetre;
}

void tagSizePair::SetDepthFromMillimetres(double mm) {
    depth = mm * depthUnitsPerInch * kInchesPerMillimetre;
}

// Replaces the number and unit of one dimension and leaves the other alone. Text without a number
// gives 0, and the unit is stored with the size, so a later change of the document's unit does not
// affect it.
void tagSizePair::Parse(const char* text, bool isWidth) {
    const double number = LeadingNumber(text);
    const double factor = UnitFactor(text);
    (isWidth ? widthUnitsPerInch : depthUnitsPerInch) = factor;
    (isWidth ? width : depth) = number;
}

// Each dimension carries its own unit, so mixed sizes remain readable: 45 by 195 in millimetres
// gives "45mm x 195mm".
std::string tagSizePair::Format() const {
    return NumberText(width) + UnitText(widthUnitsPerInch) + " x " + NumberText(depth) +
           UnitText(depthUnitsPerInch);
}

void tagLineThickness::Parse(const char* text) {
    // Text without a known ending is taken as mils, so "10" means 10 mils, while "0.25 MM" is read
    // as 0.25 millimetres.
    value = LeadingNumber(text);
    if (EndsWithNoCase(text, "mm"))
        unit = kMillimetres;
    else if (EndsWithNoCase(text, "pts"))
        unit = kPoints;
    else
        unit = kMils;
}

std::string tagLineThickness::Format() const {
    static constexpr const char* kUnitTexts[] = {"mils", "pts", "mm"};
    // The unit serves as an index into the table, so the order of the texts must match the values
    // of kMils, kPoints and kMillimetres. A unit outside 0 to 2 gives the bare number.
    return NumberText(value) + (unit >= 0 && unit <= 2 ? kUnitTexts[unit] : "");
}

} // namespace data
