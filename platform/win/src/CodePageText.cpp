#include "win/CodePageText.h"

#include "CodePageTable.h"
#include "win/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace win {
namespace {

// Bytes to step over when the converter meets a sequence it cannot convert:
// the whole character where its length is known, so one bad character gives
// one '?'.
using SkipLength = size_t (*)(const char* at, size_t left);

size_t SkipCodePageCharacter(const char* at, size_t left) {
    return left >= 2 && IsLeadByte(static_cast<unsigned char>(*at)) ? 2 : 1;
}

size_t SkipUtf8Character(const char* at, size_t left) {
    const auto lead = static_cast<unsigned char>(*at);
    size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC2)
        length = 2;
    for (size_t i = 1; i < length; ++i) {
        if (i >= left || (static_cast<unsigned char>(at[i]) & 0xC0) != 0x80)
            return i;
    }
    return length;
}

std::optional<std::string> Convert(const char* from, const char* to, std::string_view text,
                                   SkipLength skip) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string result;
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char chunk[256];
    while (inLeft > 0) {
        char* out = chunk;
        size_t outLeft = sizeof chunk;
        const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(chunk, out);
        if (done != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: a sequence that the source does not define or
        // that the target cannot hold, or a character cut off at the end.
        const size_t bad = skip(in, inLeft);
        in += bad;
        inLeft -= bad;
        result.push_back('?');
    }
    iconv_close(converter);
    return result;
}

} // namespace

std::optional<std::string> CodePageToUtf8(std::string_view text) {
    return Convert(ProcessCodePageInfo().converterName, "UTF-8", text, &SkipCodePageCharacter);
}

std::optional<std::string> Utf8ToCodePage(std::string_view text) {
    return Convert("UTF-8", ProcessCodePageInfo().converterName, text, &SkipUtf8Character);
}

} // namespace win
