// The temporary folder "##__fake_attrib_pattern_dash_styles_for_rafter_kit_##".
#include "FakeSymbolsRepository.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "Rect2D.h"
#include "Vector2D.h"

#include <cstdlib>
#include <cstring>

namespace UI {
namespace {

constexpr const char* kFolderName = "##__fake_attrib_pattern_dash_styles_for_rafter_kit_##";
// Both words come from the string list of the attributes editor, where the same items name the
// pattern and dash styles.
constexpr int16_t kPatternWordItem = 5;
constexpr int16_t kDashWordItem = 6;
// Fill patterns of the host start at 3.
constexpr int32_t kFirstPattern = 3;
// The pen pattern of the symbol of dash style 0.
constexpr int32_t kDashZeroPen = 2;
constexpr double kHalfSize = 100;

// Colour indices fill foreground 1, background 0, pen foreground 1,
// background 0, in memory order.
uint32_t SymbolColours() {
    const uint8_t indices[4] = {1, 0, 1, 0};
    uint32_t packed = 0;
    std::memcpy(&packed, indices, sizeof packed);
    return packed;
}

// These names are the only link between a symbol and its number: Build creates symbols under them
// and the editor looks them up again by them. Number 5 becomes "pattern 05" with the default word.
// The sign is dropped, so i and -i give the same name.
PText NumberedName(const PText& word, int32_t i) {
    PText name{};
    PStringCopy(word.data(), name.data(), name.size());
    char digits[16] = {};
    FormatCString(digits, sizeof digits, " %02d", std::abs(i));
    PStringAppendCString(name.data(), digits, name.size());
    return name;
}

} // namespace

CFakeSymbolsRepository::CFakeSymbolsRepository()
    : patternWord_(ListText(kAttributesTexts, kPatternWordItem, "pattern")),
      dashWord_(ListText(kAttributesTexts, kDashWordItem, "dash")) {}

CFakeSymbolsRepository::~CFakeSymbolsRepository() {
    Clear();
}

PText CFakeSymbolsRepository::PatternName(int32_t i) const {
    return NumberedName(patternWord_, i);
}

PText CFakeSymbolsRepository::DashName(int32_t i) const {
    return NumberedName(dashWord_, i);
}

// Puts the coloured object into its symbol and the symbol into the folder. folder_ must be set
// already, which Build ensures by returning early without one.
void CFakeSymbolsRepository::Place(intptr_t object, intptr_t symbol) {
    HostSetObjectColors(gHostCallback, object, SymbolColours());
    HostAddObjectToContainer(gHostCallback, object, symbol);
    HostAddObjectToContainer(gHostCallback, symbol, folder_);
}

// Creates one symbol per fill pattern and one per dash style. A symbol that cannot be created is
// skipped, while the others keep the number of their pattern or dash, so their names still fit.
// Without a folder nothing is created.
void CFakeSymbolsRepository::Build() {
    const PText folderName = MakeText(kFolderName);
    folder_ = HostCreateSymbolFolder(gHostCallback, HostAddress(folderName));
    if (folder_ == 0)
        return;
    const Rect2D square(-kHalfSize, kHalfSize, kHalfSize, -kHalfSize);
    for (int32_t i = 0; i < kPatternCount; ++i) {
        const PText name = PatternName(i);
        const intptr_t symbol = HostCreateSymbolDefinition(gHostCallback, HostAddress(name));
        if (symbol == 0)
            continue;
        const intptr_t rectangle = HostCreateRectangle(gHostCallback, HostAddress(square));
        // Symbol 0 shows pattern 3 and symbol 5 pattern 8; the editor reverses this offset.
        HostSetFillPattern(gHostCallback, rectangle, i + kFirstPattern);
        Place(rectangle, symbol);
    }
    dashCount_ = HostCountDashStyles(gHostCallback);
    const Vector2D start(0, -kHalfSize), end(0, kHalfSize);
    for (int32_t i = 0; i < dashCount_; ++i) {
        unsigned char style[256] = {};
        if (!HostGetDashStyle(gHostCallback, i, HostAddress(style)))
            continue;
        const PText name = DashName(i);
        const intptr_t symbol = HostCreateSymbolDefinition(gHostCallback, HostAddress(name));
        if (symbol == 0)
            continue;
        const intptr_t line = HostCreateLine(gHostCallback, HostAddress(start), HostAddress(end));
        // Dash styles are given to the host as negative pen patterns. Dash 0 would yield 0, which
        // carries no sign, so it gets a fixed pattern instead.
        HostSetPenPattern(gHostCallback, line, i == 0 ? kDashZeroPen : -i);
        Place(line, symbol);
    }
}

// Resetting folder_ makes a second call harmless. That matters because the main dialog clears the
// repository in its destructor, and the repository's own destructor does so again.
void CFakeSymbolsRepository::Clear() {
    if (folder_ != 0)
        HostDeleteObject(gHostCallback, folder_, 0);
    folder_ = 0;
    dashCount_ = 0;
}

} // namespace UI
