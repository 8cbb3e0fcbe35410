/*
 * Asks the host for a text's character formats and layout and unpacks the replies. Each layout
 * function sends its own request through QueryTextLayout, then reads a field of the 48-byte reply
 * or follows an array address in it, and falls back to a neutral value when the host gives no
 * layout. ReverseLineForRightToLeft uses these queries to find a line's bytes in a character
 * handle and has ReverseRightToLeftLine reorder them in place.
 */
#include "TextLayoutQueries.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PStringRecords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr int32_t kTextLayoutCode = 3471;

// The 48-byte request and reply of the layout service. Array addresses are
// 32-bit: the host allocates them below 4 GiB.
class TextLayoutBlock {
public:
    // Byte offsets of packed fields: the box takes bytes 4 to 35, and the 4-byte address at 42
    // comes straight after the 2-byte line count. Such fields can be unaligned, so Read and Write
    // copy bytes instead of casting pointers.
    static constexpr size_t kLineStarts = 0;
    static constexpr size_t kRect = 4;
    static constexpr size_t kText = 36;
    static constexpr size_t kLineCount = 40;
    static constexpr size_t kAdvances = 42;
    static constexpr size_t kRightToLeft = 46;

    template <class T> T Read(size_t offset) const {
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }
    template <class T> void Write(size_t offset, const T& value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
    }
    // An address of 0 in the reply comes out as a null pointer, which the callers test before
    // indexing.
    template <class T> const T* Array(size_t offset) const {
        return reinterpret_cast<const T*>(static_cast<uintptr_t>(Read<uint32_t>(offset)));
    }
    intptr_t Address() { return reinterpret_cast<intptr_t>(bytes_.data()); }

private:
    std::array<unsigned char, 48> bytes_{};
};

std::optional<TextLayoutBlock> QueryTextLayout(intptr_t text) {
    TextLayoutBlock request, reply;
    request.Write(TextLayoutBlock::kRect, Rect2D());
    request.Write(TextLayoutBlock::kText, static_cast<uint32_t>(text));
    if (!HostCallByCode(gHostCallback, kTextLayoutCode, request.Address(), reply.Address()))
        return std::nullopt;
    return reply;
}

int32_t TextLength(intptr_t text) {
    return static_cast<int32_t>(HostGetTextLength(gHostCallback, text));
}

constexpr bool IsTrailingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

CharacterFormat GetCharacterFormat(intptr_t text, int32_t i) {
    CharacterFormat format;
    HostGetCharSize(gHostCallback, text, i, HostAddress(format.size));
    HostGetCharFont(gHostCallback, text, i, HostAddress(format.font));
    HostGetCharStyle(gHostCallback, text, i, HostAddress(format.style));
    return format;
}

std::string FontFaceName(int16_t font) {
    PString255 name;
    HostGetFontName(gHostCallback, font, HostAddress(*name.GetPString()), 1);
    const unsigned char* p = name.GetPString();
    // The name is a Pascal string: p[0] is its length and the characters start at p + 1, so no
    // terminator is relied on.
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

int32_t TextLineCount(intptr_t text) {
    const auto layout = QueryTextLayout(text);
    // The field is a signed 16-bit number; a negative one is raised to 0.
    return layout ? std::max<int32_t>(0, layout->Read<int16_t>(TextLayoutBlock::kLineCount)) : 0;
}

int32_t TextLineStart(intptr_t text, int32_t line) {
    const auto layout = QueryTextLayout(text);
    const int16_t* starts = layout ? layout->Array<int16_t>(TextLayoutBlock::kLineStarts) : nullptr;
    // The line after the last one gives the text's length, so callers can take the start of line +
    // 1 as the end of any line.
    if (starts == nullptr || line < 0 || line >= layout->Read<int16_t>(TextLayoutBlock::kLineCount))
        return TextLength(text);
    return starts[line];
}

double CharacterAdvance(intptr_t text, int32_t i) {
    const auto layout = QueryTextLayout(text);
    const double* advances = layout ? layout->Array<double>(TextLayoutBlock::kAdvances) : nullptr;
    if (advances == nullptr || i < 0 || i >= TextLength(text))
        return 0;
    return advances[i];
}

bool IsRightToLeftText(intptr_t text) {
    const auto layout = QueryTextLayout(text);
    return layout && layout->Read<uint8_t>(TextLayoutBlock::kRightToLeft) != 0;
}

Rect2D TextLayoutRect(intptr_t text) {
    const auto layout = QueryTextLayout(text);
    return layout ? layout->Read<Rect2D>(TextLayoutBlock::kRect) : Rect2D();
}

void ReverseRightToLeftLine(char* line, size_t length) {
    if (length == 0)
        return;
    // The output overwrites the line it is made from, so the characters are read from a copy.
    const std::string copy(line, length);
    size_t end = length;
    while (end > 1 && IsTrailingBlank(copy[end - 1]))
        --end;
    char* out = line;
    // Reads from the back. In "ab 12c " the trailing blank leaves end at 6, and the result is "c12
    // ba ": first c, then the run 12 copied forwards as a whole, then the blank, b and a. The last
    // blank is never touched.
    for (size_t k = end; k > 0;) {
        if (!IsDigit(copy[k - 1])) {
            *out++ = copy[--k];
            continue;
        }
        size_t run = k - 1;
        while (run > 0 && IsDigit(copy[run - 1]))
            --run;
        out = std::copy(copy.begin() + static_cast<std::ptrdiff_t>(run),
                        copy.begin() + static_cast<std::ptrdiff_t>(k), out);
        k = run;
    }
}

void ReverseLineForRightToLeft(intptr_t characters, intptr_t text, int32_t line) {
    if (characters == 0 || !IsRightToLeftText(text))
        return;
    int32_t size = 0;
    HostGetHandleSize(gHostCallback, characters, HostAddress(size));
    // The handle may hold fewer bytes than the text's length, so the smaller number bounds the
    // range. Clamping the end to no less than the start keeps the length passed on from being
    // negative, which would become a huge size_t.
    const int32_t length = std::min(TextLength(text), size);
    const int32_t start = std::clamp(TextLineStart(text, line), 0, length);
    const int32_t end = std::clamp(TextLineStart(text, line + 1), start, length);
    // The block's address is taken after the last host call, so no such call can move the block
    // while the line is rewritten.
    char* bytes = *reinterpret_cast<char**>(characters);
    ReverseRightToLeftLine(bytes + start, static_cast<size_t>(end - start));
}
