/*
 * Measures fonts and fetches native glyph outlines through GDI. Each measuring function builds a
 * GlyphFontContext on the stack, whose font comes from MakeLogFont, and goes on only if Context()
 * is not null. Because the font has double size, lengths and scales are halved on the way out. No
 * font or context is kept between calls, so the outline size from GlyphInfo fits a later
 * GetGlyphOutlineData call only for the same face, points and code.
 */
#include "GlyphFonts.h"

#include "HostRoutines.h"
#include "NumericHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t kPointsPerInch = 72;
constexpr int32_t kTenthMillimetresPerInch = 254;
// Tenths of a millimetre per inch at twice the size.
constexpr double kDoubledTenthsPerInch = 2.0 * kTenthMillimetresPerInch;
constexpr uint8_t kHebrewCharacterSet = 177;
constexpr uint8_t kDefaultCharacterSet = 1;
constexpr int32_t kNormalWeight = 400;

// GetGlyphOutlineA needs a transform even when nothing is to change. A FIXED holds its fraction
// first, so {0, 1} is 1.0.
const win::MAT2& IdentityMat2() {
    // 1.0 and 0.0 in 16.16 fixed point.
    static const win::MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    return identity;
}

// A memory context in tenths of a millimetre with a glyph font selected;
// everything made is released when it goes.
class GlyphFontContext {
public:
    GlyphFontContext(const char* face, int32_t h) : dc_(win::CreateCompatibleDC(nullptr)) {
        if (dc_ == nullptr)
            return;
        // Set before the font is selected, because GDI reads the font height in the logical units
        // of the current mapping mode.
        win::SetMapMode(dc_, win::MM_LOMETRIC);
        const win::LOGFONTA request = MakeLogFont(face, h);
        font_ = win::CreateFontIndirectA(&request);
        // The previous object also marks success: Context() stays null while it is null.
        if (font_ != nullptr)
            previous_ = win::SelectObject(dc_, font_);
    }
    // The order matters: a font cannot be deleted while it is selected, so the old one goes back
    // first and the context is deleted last.
    ~GlyphFontContext() {
        if (previous_ != nullptr)
            win::SelectObject(dc_, previous_);
        if (font_ != nullptr)
            win::DeleteObject(font_);
        if (dc_ != nullptr)
            win::DeleteDC(dc_);
    }
    // A copy would release the same handles a second time.
    GlyphFontContext(const GlyphFontContext&) = delete;
    GlyphFontContext& operator=(const GlyphFontContext&) = delete;

    // Null unless the font is selected.
    win::HDC Context() const { return previous_ != nullptr ? dc_ : nullptr; }

private:
    win::HDC dc_ = nullptr;
    win::HFONT font_ = nullptr;
    win::HGDIOBJ previous_ = nullptr;
};

double InchesToWorld(double inches) {
    double length = 0;
    HostInchesToWorld(gHostCallback, inches, reinterpret_cast<intptr_t>(&length));
    return length;
}

} // namespace

// The bias just over a half pushes values a hair below .5 outwards too; 2.5 gives 3 and -2.5 gives
// -3. NaN fails every comparison and gives 0.
int16_t RoundToShort(double x) {
    if (x > 32767)
        return 32767;
    if (x < -32767)
        return -32767;
    if (x > 0)
        return static_cast<int16_t>(x + 0.5000000001);
    if (x < 0)
        return static_cast<int16_t>(x - 0.5000000001);
    return 0;
}

bool IsTrueTypeAvailable() {
    win::RASTERIZER_STATUS status{};
    if (!win::GetRasterizerCaps(&status, sizeof status))
        return false;
    constexpr int16_t kTrueType = win::TT_AVAILABLE | win::TT_ENABLED;
    return (status.wFlags & kTrueType) == kTrueType;
}

// A negative lfHeight asks GDI for the character height without internal leading. For 12 points h
// is 24, and -24 * 254 / 72 = -84.67 is cut to -84 tenths of a millimetre.
win::LOGFONTA MakeLogFont(const char* face, int32_t h) {
    win::LOGFONTA font{};
    // Truncated toward zero; heights beyond 32 bits are held to them.
    constexpr double kLargest = std::numeric_limits<int32_t>::max();
    font.lfHeight = static_cast<int32_t>(std::clamp(
        -static_cast<double>(h) * kTenthMillimetresPerInch / kPointsPerInch, -kLargest, kLargest));
    font.lfWeight = kNormalWeight;
    font.lfCharSet = win::GetUserDefaultLangID() == win::kHebrewLanguageId ? kHebrewCharacterSet
                                                                           : kDefaultCharacterSet;
    // The structure starts zeroed and the last byte is never written, so a long name is cut but
    // still terminated. A null face leaves the name empty.
    if (face != nullptr)
        std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

FontMetrics GetFontMetrics(const char* face, uint8_t, double size) {
    // One inch of document length gives h = 1 * 72 * 2 = 144.
    const int32_t h = RoundToInt(HostWorldToInches(gHostCallback, size) * kPointsPerInch * 2);
    const GlyphFontContext font(face, h);
    win::TEXTMETRICA text{};
    if (font.Context() == nullptr || !win::GetTextMetricsA(font.Context(), &text))
        return {};
    // 508 tenths of a millimetre are two inches in the doubled font, hence one inch at the wanted
    // size.
    return {InchesToWorld((text.tmHeight + text.tmExternalLeading) / kDoubledTenthsPerInch),
            InchesToWorld(text.tmAscent / kDoubledTenthsPerInch),
            InchesToWorld(text.tmExternalLeading / kDoubledTenthsPerInch),
            InchesToWorld(text.tmDescent / kDoubledTenthsPerInch)};
}

GlyphSize GlyphInfo(const char* face, uint8_t, int16_t points, uint32_t code) {
    const GlyphFontContext font(face, 2 * int32_t{points});
    GlyphSize info;
    if (font.Context() == nullptr)
        return info;
    win::GLYPHMETRICS metrics{};
    // With no buffer and size 0, GDI returns the bytes needed. A blank glyph can give 0, which
    // stays distinct from the -1 kept on failure.
    const uint32_t size = win::GetGlyphOutlineA(font.Context(), code, win::GGO_NATIVE, &metrics, 0,
                                                nullptr, &IdentityMat2());
    if (size == win::GDI_ERROR)
        return info;
    info.outlineSize = size;
    // The cell increment comes in device units, so it is converted to tenths of a millimetre
    // before halving. If that fails, the advance keeps its default.
    win::POINT increment{metrics.gmCellIncX, metrics.gmCellIncY};
    if (win::DPtoLP(font.Context(), &increment, 1))
        info.advance = Vector2D(increment.x / 2.0, increment.y / 2.0);
    return info;
}

std::optional<GlyphOutline> GetGlyphOutlineData(const char* face, uint8_t, int16_t points,
                                                uint32_t code, unsigned char* buffer,
                                                uint32_t bufferSize) {
    const GlyphFontContext font(face, 2 * int32_t{points});
    if (font.Context() == nullptr || buffer == nullptr)
        return std::nullopt;
    win::GLYPHMETRICS metrics{};
    const uint32_t size = win::GetGlyphOutlineA(font.Context(), code, win::GGO_NATIVE, &metrics,
                                                bufferSize, buffer, &IdentityMat2());
    // The extents give logical units per device dot: 2540 over 1000 makes 2540 / 2000 = 1.27
    // tenths per outline unit. Their signs can differ because y points up in this mapping mode, so
    // the ratio is taken as absolute.
    win::SIZE window{}, viewport{};
    if (size == win::GDI_ERROR || !win::GetWindowExtEx(font.Context(), &window) ||
        !win::GetViewportExtEx(font.Context(), &viewport) || viewport.cx == 0 || viewport.cy == 0)
        return std::nullopt;
    // Device dots to tenths of a millimetre, halved for the doubled font.
    const Vector2D scale(std::abs(window.cx / (2.0 * viewport.cx)),
                         std::abs(window.cy / (2.0 * viewport.cy)));
    return GlyphOutline{size, scale};
}
