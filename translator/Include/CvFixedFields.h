#pragma once

// Integers and strings in fixed-width fields, as the IGES reader and writer lay them out in
// 80-column cards.

#include "CvStdString.h"

// The integer that starts at the first digit or "-" of text (characters in front, a "+" among
// them, are skipped); 0 when there is none, and 0 for a number that does not fit an int.
int FixedStringToInt(const char* text);
int FixedStringToInt(const CvStdString& text);
// True when field is exactly width characters of blanks, then at most one "-", then only digits
// (possibly none), and the number fits an int; value is then set (0 for a blank field). False
// otherwise, value unchanged.
bool FixedStringToInt(const CvStdString& field, unsigned width, int& value);

// The decimal text of value right-justified in width characters, filled with "0" (in front of a
// minus sign too) when zeroFill is set, else with blanks.
CvStdString IntToFixedString(int value, unsigned width, bool zeroFill);
// The text followed by blanks up to width.
CvStdString PadString(const char* text, unsigned width);
CvStdString PadString(const CvStdString& text, unsigned width);
// The text padded with blanks to width, or cut to its first width characters.
CvStdString PadTruncateString(const CvStdString& text, unsigned width);
// Blanks up to width followed by the text.
CvStdString PadStringRightJustified(const CvStdString& text, unsigned width);
// The padding functions above take width at least the text's length: a wider text is reported as
// a continuing assertion and returned whole. A text (or number text) in its error state is
// reported to the kit's error hook and returned as it is.

// The same fields written into the width columns at field, for a caller that lays out a whole
// line at once; each gives the end of the field. The text (or number text) must fit the width.
char* PutFixedInt(char* field, int value, unsigned width, bool zeroFill);
// The length characters of text after the fill characters (right) or before them.
char* PutPadded(char* field, const char* text, unsigned length, unsigned width, bool right,
                char fill);

// FixedStringToInt of the width characters of line from 0-based column start; columns past the
// end of the line read as blanks.
int FieldToInt(const CvStdString& line, unsigned start, unsigned width);
// The same for the length characters of line.
int FieldToInt(const char* line, unsigned length, unsigned start, unsigned width);
