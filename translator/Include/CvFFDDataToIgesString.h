#pragma once

// The IGES value formatter: the text of each free-formatted value as IGES writes it (Hollerith
// strings, "D" exponents), and the formatting of a value list into IGES section lines.

#include "CvFFD.h"

class CvFFDDataToIgesString : public CvFFDDataToString {
public:
    // Empty for an empty string, otherwise the character count, "H" and the characters.
    CvStdString FormatString(const char* text) override;
    CvStdString FormatInteger(int value) override;
    // "0." and "1." for zero and one; otherwise 15 significant digits with the point always
    // present, trailing zeros of the mantissa removed, and an exponent written as "D" with its
    // sign and without leading zeros.
    CvStdString FormatReal(double value) override;
    // As the base, and a string value is marked as one that may be broken across lines.
    long Make(CvFFDTaggedDataType tag, const CvFFDData& value, CvStdString& text,
              bool& isString) override;
};

// Room for the IGES text of any real or integer and a terminating zero.
using CvIgesValueText = char[40];
// The IGES text of a real (as FormatReal gives it) or of an integer, zero-terminated, written
// into text on the caller's stack so that no string is made per value; gives its length.
unsigned CvIgesRealChars(double value, CvIgesValueText& text);
unsigned CvIgesIntegerChars(int value, CvIgesValueText& text);

// Formats values into IGES lines of at most maximumLength characters with an empty prefix and
// passes each to receiver; the status of CvFreeFormattedData::CreateStrings.
long CreateIgesFFDStrings(const CvFreeFormattedData& values, unsigned maximumLength,
                          char parameterDelimiter, char recordDelimiter,
                          CvFFDStringReceptacle& receiver);
