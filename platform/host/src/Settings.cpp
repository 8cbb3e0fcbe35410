#include "simhost/Settings.h"

#include <algorithm>
#include <cstring>

namespace simhost {
namespace {

struct Preference {
    int32_t number;
    size_t width;
    double initial; // stored at the preference's width
};

// 55 polygon resolution, 150 and 151 number scaling, 152 units per inch,
// 240 extra display, 258 drawing mode, 402 and 403 drag state, 406 data
// bar mode.
constexpr Preference kPreferences[] = {
    {55, 2, 64}, {150, 8, 1.0}, {151, 2, 0}, {152, 8, 25.4}, {240, 1, 0},
    {258, 2, 0}, {402, 4, 0},   {403, 4, 0}, {406, 2, 1},
};

template <class T> std::vector<uint8_t> BytesOf(T value) {
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

constexpr const char* kFolderNames[Settings::kFolderCount] = {
    "Application", "User",     "Plug-ins", "Libraries", "Templates", "Defaults",
    "Help",        "Settings", "Textures", "Symbols",   "Temporary"};

} // namespace

Settings::Settings() {
    for (const Preference& preference : kPreferences) {
        switch (preference.width) {
        case 1:
            preferences_[preference.number] = BytesOf<uint8_t>(uint8_t(preference.initial));
            break;
        case 2:
            preferences_[preference.number] = BytesOf<int16_t>(int16_t(preference.initial));
            break;
        case 4:
            preferences_[preference.number] = BytesOf<int32_t>(int32_t(preference.initial));
            break;
        default:
            preferences_[preference.number] = BytesOf<double>(preference.initial);
        }
    }
}

size_t Settings::PreferenceWidth(int32_t number) {
    for (const Preference& preference : kPreferences) {
        if (preference.number == number)
            return preference.width;
    }
    return 0;
}

bool Settings::GetPreference(int32_t number, void* out) const {
    const auto it = preferences_.find(number);
    if (it == preferences_.end() || out == nullptr)
        return false;
    std::memcpy(out, it->second.data(), it->second.size());
    return true;
}

bool Settings::SetPreference(int32_t number, const void* in) {
    const auto it = preferences_.find(number);
    if (it == preferences_.end() || in == nullptr)
        return false;
    std::memcpy(it->second.data(), in, it->second.size());
    return true;
}

int Settings::SegmentsPerCircle() const {
    int16_t value = 0;
    GetPreference(55, &value);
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

std::filesystem::path Settings::FolderPath(int32_t number) const {
    if (number < 1 || number > kFolderCount)
        return {};
    return folderRoot / kFolderNames[number - 1];
}

} // namespace simhost
