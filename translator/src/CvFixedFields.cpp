#include "CvFixedFields.h"

#include "CvNumberText.h"

#include "iwos_ErrorMessage.h"

#include <charconv>
#include <cstring>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvFixedFields";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// FixedStringToInt of the characters [first, last).
int FixedTextToInt(const char* first, const char* last) {
    while (first != last && !IsDigit(*first) && *first != '-')
        ++first;
    int value = 0;
    return CvDecimalPrefixToInteger(first, last, value) ? value : 0;
}

// The length characters of text preceded (left) or followed by fill characters up to width,
// built in one string.
CvStdString Padded(const char* text, unsigned length, unsigned width, bool left, char fill) {
    // One string is returned on every path, so that it is never copied.
    const bool fits = cv_assert2(length <= width, kSourceFile, __LINE__, 1005) == 1000;
    CvStdString result = fits ? CvStdString(width, fill) : CvStdString(text, length);
    if (result.IsOkay() != 1000)
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
    else if (fits)
        PutPadded(result.begin(), text, length, width, left, fill);
    return result;
}

// The decimal text of value in text; its length.
unsigned IntegerText(int value, char (&text)[16]) {
    return static_cast<unsigned>(std::to_chars(text, text + sizeof text, value).ptr - text);
}

CvStdString Padded(const CvStdString& text, unsigned width, bool left, char fill) {
    if (text.IsOkay() != 1000) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return text;
    }
    return Padded(text.begin(), text.length(), width, left, fill);
}

} // namespace

int FixedStringToInt(const char* text) {
    if (!text)
        return 0;
    return FixedTextToInt(text, text + std::strlen(text));
}

int FixedStringToInt(const CvStdString& text) {
    if (text.IsOkay() != 1000)
        return 0;
    return FixedTextToInt(text.begin(), text.end());
}

bool FixedStringToInt(const CvStdString& field, unsigned width, int& value) {
    if (field.IsOkay() != 1000 || field.length() != width)
        return false;
    const char* last = field.end();
    const char* number = field.begin();
    while (number != last && *number == ' ')
        ++number;
    const char* digits = number != last && *number == '-' ? number + 1 : number;
    for (const char* p = digits; p != last; ++p) {
        if (!IsDigit(*p))
            return false;
    }
    int parsed = 0;
    if (!CvDecimalPrefixToInteger(number, last, parsed))
        return false;
    value = parsed;
    return true;
}

CvStdString IntToFixedString(int value, unsigned width, bool zeroFill) {
    char text[16];
    return Padded(text, IntegerText(value, text), width, true, zeroFill ? '0' : ' ');
}

char* PutFixedInt(char* field, int value, unsigned width, bool zeroFill) {
    const char fill = zeroFill ? '0' : ' ';
    if (value >= 0 && width > 0) {
        // The digits go straight into the field from its right end: the usual field of a
        // directory entry or a sequence number is written without a text in between.
        char* const end = field + width;
        char* digit = end;
        auto rest = static_cast<unsigned>(value);
        do {
            *--digit = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0 && digit != field);
        if (rest == 0) {
            std::memset(field, fill, static_cast<std::size_t>(digit - field));
            return end;
        }
    }
    char text[16];
    return PutPadded(field, text, IntegerText(value, text), width, true, fill);
}

char* PutPadded(char* field, const char* text, unsigned length, unsigned width, bool right,
                char fill) {
    const unsigned blanks = width - length;
    std::memset(right ? field : field + length, fill, blanks);
    if (length > 0)
        std::memcpy(right ? field + blanks : field, text, length);
    return field + width;
}

CvStdString PadString(const char* text, unsigned width) {
    return Padded(CvStdString(text), width, false, ' ');
}

CvStdString PadString(const CvStdString& text, unsigned width) {
    return Padded(text, width, false, ' ');
}

CvStdString PadTruncateString(const CvStdString& text, unsigned width) {
    if (text.IsOkay() == 1000 && text.length() > width)
        return CvStdString(text, 0, width);
    return Padded(text, width, false, ' ');
}

CvStdString PadStringRightJustified(const CvStdString& text, unsigned width) {
    return Padded(text, width, true, ' ');
}

int FieldToInt(const CvStdString& line, unsigned start, unsigned width) {
    return line.IsOkay() == 1000 ? FieldToInt(line.begin(), line.length(), start, width) : 0;
}

int FieldToInt(const char* line, unsigned length, unsigned start, unsigned width) {
    if (start >= length)
        return 0;
    const unsigned count = width < length - start ? width : length - start;
    // Blanks past the end of the line would not change the number, so only the columns the line
    // holds are read.
    return FixedTextToInt(line + start, line + start + count);
}
