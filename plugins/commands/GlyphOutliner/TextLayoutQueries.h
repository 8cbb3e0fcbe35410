// What the host tells of a text: the size, font and style of a character,
// and its layout (host code 3471): its line starts, the advance of each
// character, its box and whether it runs right to left. Every layout query
// asks the host again: the arrays of a reply are the host's and last only
// until the next request for the same text.
#pragma once

#include "Rect2D.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct CharacterFormat {
    // A document length.
    double size = 0;
    int16_t font = 0;
    uint8_t style = 0;
};

CharacterFormat GetCharacterFormat(intptr_t text, int32_t i);
// The name of the host's font with the index.
std::string FontFaceName(int16_t font);

// 0 when the host gives no layout.
int32_t TextLineCount(intptr_t text);
// The first character of the line; the text's length for a line past the
// last one.
int32_t TextLineStart(intptr_t text, int32_t line);
// The advance of character i as the host lays it out; 0 without one.
double CharacterAdvance(intptr_t text, int32_t i);
bool IsRightToLeftText(intptr_t text);
// The empty marker without a layout.
Rect2D TextLayoutRect(intptr_t text);

// The characters of a right-to-left line put in drawing order: trailing
// blanks (spaces, tabs, returns) stay at the end, the rest is reversed except
// that each run of digits keeps its order.
void ReverseRightToLeftLine(char* line, size_t length);

// Reverses the line of the characters (a host handle) in place when the text
// runs right to left.
void ReverseLineForRightToLeft(intptr_t characters, intptr_t text, int32_t line);
