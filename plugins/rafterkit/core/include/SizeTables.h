// Member sizes and line thicknesses as the roof framer keeps them: a size is
// two dimensions, each in the unit it was written in; the lists hold up to
// 256 entries with a chosen one and are read from and written to text files
// of one entry a line ("38mm x 89mm", "0.5mm").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace data {

inline constexpr uint32_t kListCapacity = 256;
// A list's path is a C string of at most 254 characters.
inline constexpr size_t kListPathSize = 255;
// Characters of a line that a list reads; the rest of a longer line is cut.
inline constexpr size_t kListLineMaxChars = 255;

// Units per inch of the unit factors that files name.
inline constexpr double kMetreUnitsPerInch = 0.0254;
inline constexpr double kDecimetreUnitsPerInch = 0.254;
inline constexpr double kCentimetreUnitsPerInch = 2.54;
inline constexpr double kMillimetreUnitsPerInch = 25.4;
inline constexpr double kInchUnitsPerInch = 1.0;
inline constexpr double kFootUnitsPerInch = 0.08333333333333329;

// The document's units per inch (host preference 152); 1.0 when the host
// cannot say.
double DocumentUnitsPerInch();
// Inches or feet.
bool IsImperialDocument();

struct tagSizePair {
    double widthUnitsPerInch = kInchUnitsPerInch;
    double width = 0;
    double depthUnitsPerInch = kInchUnitsPerInch;
    double depth = 0;

    // Both dimensions 0 in the document's unit: what parsing starts from and
    // what a missing size reads as.
    static tagSizePair Blank();

    double WidthInMillimetres() const;
    double DepthInMillimetres() const;
    // The unit factor stays as it is.
    void SetWidthFromMillimetres(double mm);
    void SetDepthFromMillimetres(double mm);

    // A number with an optional unit ("38mm", "2\"", "7'"); without a unit
    // the document's.
    void Parse(const char* text, bool isWidth);
    // "38mm x 89mm"; each dimension whole or with two decimals.
    std::string Format() const;

    // How a list file's segments fill a size: the one before an 'x' is the
    // width, the one ending a line the depth, and each line starts blank.
    static constexpr bool kBlankEachLine = true;
    void ParseSegment(const char* text, bool beforeX) { Parse(text, beforeX); }
};

struct tagLineThickness {
    enum Unit : int32_t { kMils = 0, kPoints = 1, kMillimetres = 2 };

    double value = 1.0;
    int32_t unit = kMils;

    static tagLineThickness Blank() { return {}; }

    // A number ending in "mm" (millimetres), "pts" (points) or anything else
    // (mils), in either case.
    void Parse(const char* text);
    // "0.50mm", "14pts", "3mils".
    std::string Format() const;

    // Every segment of a thickness file parses into one entry that carries
    // over from line to line.
    static constexpr bool kBlankEachLine = false;
    void ParseSegment(const char* text, bool) { Parse(text); }
};

// A list of sizes or thicknesses of fixed capacity with its file.
template <class Entry> struct tagEntryList {
    // A value not below count chooses nothing.
    int32_t selected = 0;
    std::array<Entry, kListCapacity> entries{};
    uint32_t count = 0;
    char path[kListPathSize] = {};

    // False, and nothing stored, when the list is full.
    bool Append(const Entry& entry);
    void Replace(uint32_t index, const Entry& entry);
    // Later entries move down; removing the selected one selects entry 0.
    void Remove(uint32_t index);
    bool GetSelected(Entry& out) const;
    // Reads the file's entries in place of the list's, stopping when the
    // list is full; false, and the list unchanged, without a readable file.
    // Never changes selected.
    bool Load();
    // One entry a line with CR LF; false when the file cannot be written.
    bool Save() const;
    // The file under the host's folder 2 in "Dx_Bldg/Data"; no file when the
    // path does not fit.
    void SetFile(const char* fileName);
};

using tagSizeList = tagEntryList<tagSizePair>;

struct tagLineThicknessList : tagEntryList<tagLineThickness> {
    // Unset: LoadForAttributes chooses the class thickness.
    tagLineThicknessList() { selected = -1; }
    // Load, then 1.0 mils when the list is empty, and an unset choice
    // becomes the class thickness (count).
    void LoadForAttributes();
};

extern template struct tagEntryList<tagSizePair>;
extern template struct tagEntryList<tagLineThickness>;

} // namespace data
