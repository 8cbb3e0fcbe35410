// The host's settings that plug-ins read and write: its version, preferences
// at their fixed widths, the document's units, number and length text
// settings, folders under a root that tests choose, fonts and dash styles.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace simhost {

// A dash style as HostGetDashStyle fills it: a 16-bit segment count, 16 bits
// of padding and up to eight 32-bit float segment lengths in points.
struct DashStyleRecord {
    int16_t count = 0;
    int16_t padding = 0;
    std::array<float, 8> segments{};
};
static_assert(sizeof(DashStyleRecord) == 36);

class Settings {
public:
    static constexpr int kFolderCount = 11;
    // Lengths in a drawing are millimetres; the units say how they are shown.
    static constexpr double kWorldUnitsPerInch = 25.4;

    Settings();

    // Four version numbers; the second is the major version.
    std::array<int16_t, 4> version = {9, 9, 0, 0};
    int MajorVersion() const { return version[1]; }

    // The preference's width in bytes; 0 for a number the host has not.
    static size_t PreferenceWidth(int32_t number);
    bool GetPreference(int32_t number, void* out) const;
    bool SetPreference(int32_t number, const void* in);
    // Stores the value at the preference's width; false for a number the host
    // has not or a value that the width cannot hold exactly.
    bool SetPreferenceValue(int32_t number, double value);

    // Preference 55: segments of a full circle when a conversion to a polygon
    // breaks curved edges into straight ones; at least 4.
    int SegmentsPerCircle() const;

    // Preference 152: display units per inch (25.4 millimetres, 1 inches).
    double UnitsPerInch() const;
    void SetUnitsPerInch(double unitsPerInch);
    int16_t unitKind = 0;
    std::string unitMark; // appended to formatted lengths; also accepted when parsing
    int lengthDecimals = 2;
    int angleDecimals = 2;

    // Folder n lies under the root; empty for a number outside 1 to 11.
    std::filesystem::path folderRoot = std::filesystem::temp_directory_path();
    std::filesystem::path FolderPath(int32_t number) const;

    std::vector<std::string> fonts = {"Sans", "Serif", "Monospace"};
    // The name of font n; empty for an index the host has not.
    std::string FontName(int64_t index) const;
    std::vector<std::vector<float>> dashStyles = {{}, {6, 3}, {2, 2}, {8, 3, 2, 3}};

private:
    std::map<int32_t, std::vector<uint8_t>> preferences_;
};

} // namespace simhost
