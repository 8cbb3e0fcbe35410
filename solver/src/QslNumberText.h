#pragma once

#include <string>

// Numbers as the value strings and the journals write and read them: the C library's fixed
// formats, atof and atoi as they behave in the C locale, whatever locale the process runs in.

// The value with the decimals, right-aligned with blanks to at least the width ("%W.Df").
std::string QslFixed(double value, int decimals, int width = 0);
// The number the text begins with after white space and a plus sign, as atof reads it; 0 when
// it begins with none.
double QslLeadingNumber(const std::string& text);
// The integer the text begins with after white space and a sign, as atoi reads it, held to the
// range of int; 0 when it begins with none.
int QslLeadingInteger(const std::string& text);
// The text's length as the journals report it, an int held to INT_MAX.
int QslLength(const std::string& text);
