// Fonts and glyph outlines of the graphics interface for the text-to-polylines
// command: each query makes its own memory context in tenths of a millimetre
// with a font twice the wanted size in it, and releases both before it
// returns.
#pragma once

#include "Vector2D.h"

#include "win/Gdi.h"

#include <cstdint>
#include <optional>

// x rounded half away from zero and clamped to +-32767.
int16_t RoundToShort(double x);

// The rasterizer has TrueType available and enabled.
bool IsTrueTypeAvailable();

// The font for a face name and a height h, twice the wanted size in points.
// The style does not change the font.
win::LOGFONTA MakeLogFont(const char* face, int32_t h);

// A font's vertical measures in document units, at the wanted size.
struct FontMetrics {
    double lineHeight = 0;
    double ascent = 0;
    double leading = 0;
    double descent = 0;
};

// The metrics of a face at a size given as a document length; all 0 when no
// context or font could be made.
FontMetrics GetFontMetrics(const char* face, uint8_t style, double size);

struct GlyphSize {
    // The size of the glyph's native outline in bytes; -1 when there is none.
    int64_t outlineSize = -1;
    // Half the cell increment, in tenths of a millimetre.
    Vector2D advance;
};

// The outline size and advance of a character at a height in points.
GlyphSize GlyphInfo(const char* face, uint8_t style, int16_t points, uint32_t code);

struct GlyphOutline {
    // Bytes of the outline written to the buffer.
    uint32_t size = 0;
    // Tenths of a millimetre per outline unit at the wanted size.
    Vector2D scale;
};

// Writes the native outline of a character at a height in points into the
// buffer; nothing when it does not fit or cannot be had.
std::optional<GlyphOutline> GetGlyphOutlineData(const char* face, uint8_t style, int16_t points,
                                                uint32_t code, unsigned char* buffer,
                                                uint32_t bufferSize);
