// A text object turned into a group of the polygons of its glyph outlines,
// laid out line by line from the top left of the text's box.
#pragma once

#include "Vector2D.h"

#include <cstdint>

// Host string list of the command's alerts and progress messages.
inline constexpr int32_t kGlyphOutlinerTexts = 11000;

// Why a text gave no group.
enum class ConversionReason : int16_t {
    kConverted = 0,
    // Only blanks: the pen moved, nothing was drawn.
    kOnlyBlanks = 1,
    kNotText = 2,
    // A text that gave no outline at all.
    kNoOutline = 3,
};

// The new group, or 0 with the reason.
intptr_t ConvertTextObject(intptr_t text, ConversionReason& reason);

// Converts one character with progress shown in the host's message line.
void ConvertCharacterWithProgress(intptr_t characters, int32_t i, double size, int16_t font,
                                  uint8_t style, Vector2D& pen, intptr_t group, intptr_t text);

// Adds the polygons of characters first to last (byte indexes into the
// characters handle) to the group and moves the pen past them.
void ConvertCharacters(intptr_t characters, int32_t first, int32_t last, double size, int16_t font,
                       uint8_t style, Vector2D& pen, intptr_t group, intptr_t text);
