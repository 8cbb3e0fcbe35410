/*
 * Keeps the host's numbered preferences as raw bytes, each at its own width, and looks up font
 * names and folder paths by number. A table of numbers, widths and starting values fills the store
 * on construction and decides how SetPreferenceValue converts a double. GetPreference and
 * SetPreference then copy the stored bytes as they are, and the typed accessors for circle
 * segments and units go through them.
 */
#include "simhost/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace simhost {
namespace {

struct Preference {
    int32_t number;
    size_t width;
    double initial; // stored at the preference's width
};

// 55 polygon resolution, 150 and 151 number scaling, 152 units per inch,
// 240 extra display, 258 drawing mode, 402 and 403 drag state, 404 click
// snapping, 406 data bar mode; 47, 66, 67 and 72 the renderer's lighting.
constexpr Preference kPreferences[] = {
    {55, 2, 64}, {150, 8, 1.0}, {151, 2, 0}, {152, 8, 25.4}, {240, 1, 0}, {258, 2, 0}, {402, 4, 0},
    {403, 4, 0}, {404, 4, 0},   {406, 2, 1}, {47, 1, 1},     {66, 1, 0},  {67, 2, 0},  {72, 8, 0.5},
};

// The value's bytes as a T; false when T cannot hold the value exactly.
template <class T> bool BytesOf(double value, std::vector<uint8_t>& bytes) {
    if constexpr (std::is_integral_v<T>) {
        // The negated range test also refuses NaN, which fails both comparisons. As an int16_t,
        // 32767 passes while 32768 and 1.5 do not.
        if (!(value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max()) ||
            value != std::trunc(value))
            return false;
    }
    const T stored = static_cast<T>(value);
    bytes.resize(sizeof(T));
    std::memcpy(bytes.data(), &stored, sizeof(T));
    return true;
}

constexpr const char* kFolderNames[Settings::kFolderCount] = {
    "Application", "User",     "Plug-ins", "Libraries", "Templates", "Defaults",
    "Help",        "Settings", "Textures", "Symbols",   "Temporary"};

} // namespace

// Gives each number in the table an entry. GetPreference and SetPreference depend on this, since
// they find entries but never add one.
Settings::Settings() {
    for (const Preference& preference : kPreferences)
        SetPreferenceValue(preference.number, preference.initial);
}

size_t Settings::PreferenceWidth(int32_t number) {
    for (const Preference& preference : kPreferences) {
        if (preference.number == number)
            return preference.width;
    }
    // No width is 0, so this marks an unknown number, and SetPreferenceValue has no case for it
    // and refuses.
    return 0;
}

bool Settings::SetPreferenceValue(int32_t number, double value) {
    std::vector<uint8_t> bytes;
    bool fits = false;
    switch (PreferenceWidth(number)) {
    case 1:
        fits = BytesOf<uint8_t>(value, bytes);
        break;
    case 2:
        fits = BytesOf<int16_t>(value, bytes);
        break;
    case 4:
        fits = BytesOf<int32_t>(value, bytes);
        break;
    case 8:
        fits = BytesOf<double>(value, bytes);
        break;
    }
    // A value that does not fit leaves the stored bytes as they were.
    if (fits)
        preferences_[number] = std::move(bytes);
    return fits;
}

bool Settings::GetPreference(int32_t number, void* out) const {
    const auto it = preferences_.find(number);
    if (it == preferences_.end() || out == nullptr)
        return false;
    // Writes the preference's full width, so the caller's buffer must be that large: 8 bytes for
    // 152, 1 byte for 240.
    std::memcpy(out, it->second.data(), it->second.size());
    return true;
}

bool Settings::SetPreference(int32_t number, const void* in) {
    const auto it = preferences_.find(number);
    if (it == preferences_.end() || in == nullptr)
        return false;
    // The bytes are taken without a range check, and the entry keeps its width.
    std::memcpy(it->second.data(), in, it->second.size());
    return true;
}

int Settings::SegmentsPerCircle() const {
    int16_t value = 0;
    GetPreference(55, &value);
    // Raw bytes can store a small or negative resolution; at least 4 segments are reported, so 2
    // gives 4 and the initial 64 stays 64.
    return std::max<int>(value, 4);
}

double Settings::UnitsPerInch() const {
    double value = 0;
    GetPreference(152, &value);
    return value;
}

void Settings::SetUnitsPerInch(double unitsPerInch) {
    SetPreference(152, &unitsPerInch);
}

// Indices start at 0, and one outside the font list gives an empty string.
std::string Settings::FontName(int64_t index) const {
    const bool known = index >= 0 && static_cast<size_t>(index) < fonts.size();
    return known ? fonts[static_cast<size_t>(index)] : std::string();
}

std::filesystem::path Settings::FolderPath(int32_t number) const {
    // Folder numbers start at 1, so 1 is "Application"; a number outside the range gives an empty
    // path, which callers can test for.
    if (number < 1 || number > kFolderCount)
        return {};
    return folderRoot / kFolderNames[number - 1];
}

} // namespace simhost
