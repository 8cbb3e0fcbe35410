#include "CvFFDDataToIgesString.h"

#include "CvNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Significant digits of a real, as "%#.15g" gives them.
constexpr int kSignificantDigits = 15;

// The exponent of a real's scientific form: the letter D, its sign and no leading zeros.
constexpr CvExponentForm kIgesExponent{'D', 1};

} // namespace

unsigned CvIgesRealChars(double value, CvIgesValueText& text) {
    if (value == 0.0 || value == 1.0) {
        text[0] = value == 0.0 ? '0' : '1';
        text[1] = '.';
        text[2] = '\0';
        return 2;
    }
    char* end = text;
    if (std::isfinite(value)) {
        // "%#.15g" without the trailing zeros of its digits; the point stays.
        CvRoundedDecimal decimal;
        CvRoundDecimal(value, kSignificantDigits, decimal);
        while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0')
            --decimal.count;
        end = CvLayOutGeneral(decimal, kSignificantDigits, kIgesExponent, text);
    } else {
        CvRealText buffer;
        end = std::copy_n(buffer, CvAlternateGeneralText(value, kSignificantDigits, buffer), text);
    }
    *end = '\0';
    return static_cast<unsigned>(end - text);
}

unsigned CvIgesIntegerChars(int value, CvIgesValueText& text) {
    char* end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return static_cast<unsigned>(end - text);
}

CvStdString CvFFDDataToIgesString::FormatString(const char* text) {
    const unsigned length = static_cast<unsigned>(std::strlen(text));
    if (length == 0)
        return CvStdString("");
    CvStdString result = CvIntegerText(length);
    result += 'H';
    result += text;
    return result;
}

CvStdString CvFFDDataToIgesString::FormatInteger(int value) {
    CvIgesValueText text;
    return CvStdString(text, CvIgesIntegerChars(value, text));
}

CvStdString CvFFDDataToIgesString::FormatReal(double value) {
    CvIgesValueText text;
    return CvStdString(text, CvIgesRealChars(value, text));
}

long CvFFDDataToIgesString::Make(CvFFDTaggedDataType tag, const CvFFDData& value, CvStdString& text,
                                 bool& isString) {
    // Numbers are written straight into the caller's text, whose room is kept from value to
    // value; the other kinds take the base's way.
    CvIgesValueText chars;
    long status = 1000;
    switch (tag) {
    case CvFFDReal:
        CvIgesRealChars(value.GetReal(), chars);
        text = chars;
        status = text.IsOkay();
        break;
    case CvFFDInteger:
        CvIgesIntegerChars(value.GetInteger(), chars);
        text = chars;
        status = text.IsOkay();
        break;
    default:
        status = CvFFDDataToString::Make(tag, value, text, isString);
        break;
    }
    isString = tag == CvFFDString;
    return status;
}

long CreateIgesFFDStrings(const CvFreeFormattedData& values, unsigned maximumLength,
                          char parameterDelimiter, char recordDelimiter,
                          CvFFDStringReceptacle& receiver) {
    CvFFDDataToIgesString formatter;
    return values.CreateStrings(CvStdString(""), formatter, maximumLength, parameterDelimiter,
                                recordDelimiter, receiver);
}
