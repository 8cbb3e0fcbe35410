#include "CvFFDDataToIgesString.h"

#include "CvNumberText.h"

#include <cstring>

namespace {

// Significant digits of a real, as "%#.15g" gives them.
constexpr int kSignificantDigits = 15;

} // namespace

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
    return CvIntegerText(value);
}

CvStdString CvFFDDataToIgesString::FormatReal(double value) {
    if (value == 0.0)
        return CvStdString("0.");
    if (value == 1.0)
        return CvStdString("1.");
    CvRealText buffer;
    const char* end = buffer + CvAlternateGeneralText(value, kSignificantDigits, buffer);
    const char* exponent = static_cast<const char*>(std::memchr(buffer, 'e', end - buffer));
    const char* mantissaEnd = exponent ? exponent : end;
    // Trailing zeros of the mantissa go; the point stays.
    if (std::memchr(buffer, '.', mantissaEnd - buffer)) {
        while (mantissaEnd[-1] == '0')
            --mantissaEnd;
    }
    CvStdString result(buffer, static_cast<unsigned>(mantissaEnd - buffer));
    if (!exponent)
        return result;
    result += 'D';
    const char* digits = exponent + 1;
    if (*digits == '+' || *digits == '-')
        result += *digits++;
    while (digits + 1 < end && *digits == '0')
        ++digits;
    result += CvStdString(digits, static_cast<unsigned>(end - digits));
    return result;
}

long CvFFDDataToIgesString::Make(CvFFDTaggedDataType tag, const CvFFDData& value, CvStdString& text,
                                 bool& isString) {
    const long status = CvFFDDataToString::Make(tag, value, text, isString);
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
