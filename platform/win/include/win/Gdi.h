// The graphics-interface calls that plug-ins make for fonts and glyph
// outlines: memory device contexts with a mapping mode, fonts chosen by face
// name (through fontconfig) and rendered by FreeType, text metrics and native
// glyph outlines. The device has a fixed resolution of kDeviceDpi dots per
// inch.
#pragma once

#include "win/WinApi.h"

#include <cstdint>

namespace win {

using HGDIOBJ = struct GdiObjectTag*;
using HDC = struct DeviceContextTag*;
using HFONT = HGDIOBJ;

constexpr int kDeviceDpi = 96;

// Rasterizer flags.
constexpr std::int16_t TT_AVAILABLE = 0x0001;
constexpr std::int16_t TT_ENABLED = 0x0002;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;

// Glyph outline formats and the record types of a native outline.
constexpr unsigned GGO_METRICS = 0;
constexpr unsigned GGO_NATIVE = 2;
constexpr std::uint32_t TT_POLYGON_TYPE = 24;
constexpr std::uint16_t TT_PRIM_LINE = 1;
constexpr std::uint16_t TT_PRIM_QSPLINE = 2;
constexpr std::uint32_t GDI_ERROR = 0xFFFFFFFFu;

constexpr std::uint16_t kHebrewLanguageId = 0x40D;

#pragma pack(push, 1)
struct RASTERIZER_STATUS {
    std::int16_t nSize;
    std::int16_t wFlags;
    std::int16_t nLanguageID;
};
#pragma pack(pop)
static_assert(sizeof(RASTERIZER_STATUS) == 6);

struct POINT {
    std::int32_t x;
    std::int32_t y;
};

struct SIZE {
    std::int32_t cx;
    std::int32_t cy;
};

// 16.16 fixed point: the fraction in the low half.
struct FIXED {
    std::uint16_t fract;
    std::int16_t value;
};

struct POINTFX {
    FIXED x;
    FIXED y;
};

struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

// Header of one closed contour of a native outline; curve records follow it
// up to cb bytes from its start.
struct TTPOLYGONHEADER {
    std::uint32_t cb;
    std::uint32_t dwType;
    POINTFX pfxStart;
};
static_assert(sizeof(TTPOLYGONHEADER) == 16);

// A curve record: wType, cpfx, then cpfx points.
struct TTPOLYCURVE {
    std::uint16_t wType;
    std::uint16_t cpfx;
    POINTFX apfx[1];
};

struct GLYPHMETRICS {
    std::uint32_t gmBlackBoxX;
    std::uint32_t gmBlackBoxY;
    POINT gmptGlyphOrigin;
    std::int16_t gmCellIncX;
    std::int16_t gmCellIncY;
};

struct LOGFONTA {
    std::int32_t lfHeight;
    std::int32_t lfWidth;
    std::int32_t lfEscapement;
    std::int32_t lfOrientation;
    std::int32_t lfWeight;
    std::uint8_t lfItalic;
    std::uint8_t lfUnderline;
    std::uint8_t lfStrikeOut;
    std::uint8_t lfCharSet;
    std::uint8_t lfOutPrecision;
    std::uint8_t lfClipPrecision;
    std::uint8_t lfQuality;
    std::uint8_t lfPitchAndFamily;
    char lfFaceName[32];
};

struct TEXTMETRICA {
    std::int32_t tmHeight;
    std::int32_t tmAscent;
    std::int32_t tmDescent;
    std::int32_t tmInternalLeading;
    std::int32_t tmExternalLeading;
    std::int32_t tmAveCharWidth;
    std::int32_t tmMaxCharWidth;
    std::int32_t tmWeight;
};

// Rasterizer: TrueType available and enabled unless a test says otherwise.
WIN_API bool GetRasterizerCaps(RASTERIZER_STATUS* status, unsigned size);
WIN_API void SetRasterizerFlags(std::int16_t flags);

// The user's language: 0x409 unless a test sets another.
WIN_API std::uint16_t GetUserDefaultLangID();
WIN_API void SetUserDefaultLangID(std::uint16_t language);

// A memory context starts in MM_TEXT (one logical unit per device dot) with
// the stock font selected.
WIN_API HDC CreateCompatibleDC(HDC reference);
WIN_API bool DeleteDC(HDC dc);
// The previous mode, 0 for an unknown context or mode.
WIN_API int SetMapMode(HDC dc, int mode);
WIN_API bool GetViewportExtEx(HDC dc, SIZE* size);
WIN_API bool GetWindowExtEx(HDC dc, SIZE* size);
WIN_API bool DPtoLP(HDC dc, POINT* points, int count);

// The face name is only ever a font family asked of fontconfig. The height
// is in the logical units of the context the font is selected into: negative
// for the character height, positive for the cell height, 0 for a default.
WIN_API HFONT CreateFontIndirectA(const LOGFONTA* font);
// The object selected before; null when the context or object is unknown.
WIN_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Fails for a font still selected into a context; the stock font stays.
WIN_API bool DeleteObject(HGDIOBJ object);

// In the context's logical units.
WIN_API bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

// The outline of the character (a byte, or a double-byte code with its lead
// byte high, in the process's code page) in device units, y up from the
// baseline origin. With GGO_NATIVE and no buffer, the size the outline needs;
// with a buffer of at least that size, the outline written into it; a smaller
// buffer gets GDI_ERROR and nothing written. The metrics are filled in both
// cases. Cubic curves of the font come out as quadratic ones; outer contours
// run clockwise and the contours of holes counter-clockwise.
WIN_API std::uint32_t GetGlyphOutlineA(HDC dc, unsigned character, unsigned format,
                                       GLYPHMETRICS* metrics, std::uint32_t bufferSize,
                                       void* buffer, const MAT2* transform);

// Makes the next call of CreateCompatibleDC or CreateFontIndirectA fail.
enum class GdiCall { CreateCompatibleDC, CreateFontIndirectA };
WIN_API void FailNextGdiCall(GdiCall call);

} // namespace win
