// Version, preferences, units and unit conversion, length, angle and number
// text, colours, folders, fonts, the main window and the document's style.
#include "ColourPalette.h"
#include "RoutineSupport.h"

#include "simhost/RoutineTables.h"
#include "simhost/UnitText.h"

#include <array>
#include <limits>

namespace simhost {
namespace {

Settings& Prefs() {
    return Host().Prefs();
}

// The units record: the unit kind (16-bit) at byte 8, the units per inch
// (a double) at byte 10.
void GetUnits(intptr_t out) {
    // A zero address means the caller gave no record, and nothing is written.
    if (out == 0)
        return;
    PutAt(out + 8, Prefs().unitKind);
    PutAt(out + 10, Prefs().UnitsPerInch());
}

// The four version numbers go to the first four addresses in order; the last two arguments are
// accepted and ignored.
void GetVersion(intptr_t a, intptr_t major, intptr_t c, intptr_t d, intptr_t, intptr_t) {
    const auto& version = Prefs().version;
    PutAt(a, version[0]);
    PutAt(major, version[1]);
    PutAt(c, version[2]);
    PutAt(d, version[3]);
}

// Shared ending of the parsing routines: text that gave no number returns false and leaves the
// output untouched.
bool ParseInto(const std::optional<double>& value, intptr_t out) {
    if (!value)
        return false;
    PutAt(out, *value);
    return true;
}

// Finds the palette entry with the smallest sum of squared differences over the three components.
// The colour's components have 16 bits, so each is shifted down to its high byte first: 65535
// becomes 255. Against an entry of 250, 10, 0, the colour 65535, 0, 0 is 25 + 100 = 125 away.
void RGBToColorIndex(intptr_t color, intptr_t out) {
    if (color == 0)
        return;
    const auto rgb = GetAt<std::array<uint16_t, 3>>(color);
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int index = 0; index < kPaletteSize; ++index) {
        const auto palette = PaletteColor(index);
        long distance = 0;
        for (int i = 0; i < 3; ++i) {
            const long delta = long(rgb[i] >> 8) - palette[i];
            distance += delta * delta;
        }
        // The strict comparison keeps the lowest index among entries equally near.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    PutAt(out, static_cast<uint8_t>(best));
}

constexpr intptr_t kFolderMissing = -1;

// Returns 0 after writing the path, or -1 with the output untouched when the number names no
// folder.
intptr_t GetFolderPath(intptr_t number, intptr_t out) {
    const std::filesystem::path path = Prefs().FolderPath(static_cast<int32_t>(number));
    if (path.empty())
        return kFolderMissing;
    WritePString(out, path.string());
    return 0;
}

// The path of the document's file, NUL-terminated in a buffer of 267 bytes,
// and a byte of 0.
bool GetPathText(intptr_t out, intptr_t value) {
    if (out == 0)
        return false;
    WriteCString(out, Host().DocumentPath(), 267);
    PutAt(value, uint8_t{0});
    return true;
}

// An index outside the font list writes an empty string; the third argument is ignored.
void GetFontName(intptr_t index, intptr_t out, intptr_t) {
    WritePString(out, Prefs().FontName(index));
}

double InchesToWorld(double inches) {
    return inches * Settings::kWorldUnitsPerInch;
}

} // namespace

// Ties routine numbers to their handlers. The handlers fetch the settings when called, not when
// registered, so a changed unit or preference takes effect on the next call.
void RegisterSettingsRoutines(HostRoutineRegistry& r) {
    // A null length is formatted as 0, so the output text is written either way; routine 102 below
    // writes nothing for a null length.
    r.Set<57>([](double* length, intptr_t out) {
        WritePString(out, FormatLength(length ? *length : 0.0, Prefs()));
    });
    r.Set<58>([](intptr_t text, intptr_t out) {
        return ParseInto(ParseLength(ReadPString(text), Prefs()), out);
    });
    r.Set<102>([](double* length, intptr_t out) {
        if (length != nullptr)
            PutAt(out, *length / Settings::kWorldUnitsPerInch);
    });
    r.Set<124>(
        [](intptr_t text, intptr_t out) { return ParseInto(ParseAngle(ReadPString(text)), out); });
    r.Set<125>(
        [](double degrees, intptr_t out) { WritePString(out, FormatAngle(degrees, Prefs())); });
    r.Set<269>(&GetUnits);
    r.Set<280>(&GetVersion);
    // The zero address is ruled out before the cast. The number of bytes written follows from the
    // preference's width, which the caller has to know.
    r.Set<290>([](intptr_t number, intptr_t out) {
        return out != 0 &&
               Prefs().GetPreference(static_cast<int32_t>(number), reinterpret_cast<void*>(out));
    });
    // Takes bytes at the preference's stored width, so the caller must supply that many.
    r.Set<291>([](intptr_t number, intptr_t in) {
        return in != 0 && Prefs().SetPreference(static_cast<int32_t>(number),
                                                reinterpret_cast<const void*>(in));
    });
    // The third argument is ignored.
    r.Set<308>([](intptr_t style, intptr_t accuracy, intptr_t, double value, intptr_t out) {
        WritePString(
            out, FormatNumber(static_cast<int32_t>(style), static_cast<int32_t>(accuracy), value));
    });
    r.Set<323>(&RGBToColorIndex);
    r.Set<333>([] { return Host().MainWindow(); });
    r.Set<367>([](intptr_t style, intptr_t text, intptr_t out) {
        return ParseInto(ParseNumber(static_cast<int32_t>(style), ReadPString(text)), out);
    });
    r.Set<453>(&GetFolderPath);
    r.Set<485>(&GetPathText);
    r.Set<501>(&GetFontName);
    // Converts a value in the document's units to inches and then to world units: at 25.4 units
    // per inch, 50.8 becomes 2 inches. Units per inch of zero or less write nothing, which also
    // avoids dividing by zero.
    r.Set<551>([](double value, intptr_t out) {
        if (Prefs().UnitsPerInch() > 0)
            PutAt(out, InchesToWorld(value / Prefs().UnitsPerInch()));
    });
    // The inverse of 553: world units back to inches.
    r.Set<552>(
        [](double length, intptr_t out) { PutAt(out, length / Settings::kWorldUnitsPerInch); });
    r.Set<553>([](double inches, intptr_t out) { PutAt(out, InchesToWorld(inches)); });
    // Does the same conversion as 553 under a second number.
    r.Set<570>([](double inches, intptr_t out) { PutAt(out, InchesToWorld(inches)); });
    r.Set<976>([] { return static_cast<intptr_t>(Doc().CurrentStyleIndex()); });
}

} // namespace simhost
