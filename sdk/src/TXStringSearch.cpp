// Comparison, searching and replacing of TXString.
#include "TXString.h"

#include "PString.h"

#include "win/CodePage.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// The C comparison and search functions don't accept null, so it is treated as an empty text.
const char* OrEmpty(const char* text) {
    return text == nullptr ? "" : text;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

// Gives exactly -1, 0 or 1, whereas CompareNoCase passes on the library's value, of which only the
// sign has meaning.
int TXString::Compare(const char* text) const {
    return Sign(std::strcmp(GetCString(), OrEmpty(text)));
}

int TXString::CompareNoCase(const char* text) const {
    return strcasecmp(GetCString(), OrEmpty(text));
}

// The first n characters decide; if they agree, a longer text comes out greater. "abc" against
// "ab" gives 1, while "ab" against "abc" already differs at the terminator and gives a negative
// value.
int TXString::ComparePString(const unsigned char* pstring) const {
    const unsigned n = PStringLength(pstring);
    if (n > 0) {
        if (const int order =
                std::strncmp(GetCString(), reinterpret_cast<const char*>(pstring + 1), n))
            return order;
    }
    return length_ == n ? 0 : 1;
}

int TXString::ComparePStringNoCase(const unsigned char* pstring) const {
    const unsigned n = PStringLength(pstring);
    if (n > 0) {
        if (const int order =
                strncasecmp(GetCString(), reinterpret_cast<const char*>(pstring + 1), n))
            return order;
    }
    return length_ == n ? 0 : 1;
}

bool DiffersNoCase(const TXString& s, const char* text) {
    return s.CompareNoCase(text) != 0;
}

// Returns an index counted from the start of the text, not from start, or -1. A start at or past
// the end finds nothing, even for an empty target.
int TXString::Find(uint32_t start, const char* what, bool ignoreCase) const {
    if (start >= length_)
        return -1;
    if (ignoreCase) {
        TXString text(*this);
        TXString target(what);
        // Upper-casing replaces byte for byte, so an index in the copy is valid in this text too.
        return text.ToUpper().Find(start, target.ToUpper().GetCString(), false);
    }
    const char* found = std::strstr(GetCString() + start, OrEmpty(what));
    return found == nullptr ? -1 : static_cast<int>(found - GetCString());
}

int TXString::Find(uint32_t start, const TXString& what, bool ignoreCase) const {
    return Find(start, what.GetCString(), ignoreCase);
}

int TXString::Find(uint32_t start, const unsigned char* what, bool ignoreCase) const {
    char text[kPStringBufferSize];
    PStringToCString(what, text, sizeof text);
    return Find(start, text, ignoreCase);
}

// Marks each byte as single or as half of a two-byte character. The scan has to begin at the start
// of the text, because a byte's role depends on the bytes before it. A lead byte at the very end
// has no partner and stays single.
std::vector<TXString::MultiByteKind> TXString::ClassifyMultiByteText() const {
    std::vector<MultiByteKind> kinds(length_, kSingleByte);
    const auto* text = reinterpret_cast<const unsigned char*>(GetCString());
    for (uint32_t i = 0; i + 1 < length_; ++i) {
        if (win::IsLeadByte(text[i]) && win::IsTrailByte(text[i + 1])) {
            kinds[i] = kLeadByte;
            // Stepping over the trail byte keeps it from being taken for the lead of the next
            // pair.
            kinds[++i] = kTrailByte;
        }
    }
    return kinds;
}

// Classifies the whole text on each call, so a loop over many positions should call
// ClassifyMultiByteText once instead.
TXString::MultiByteKind TXString::MultiByteKindAt(uint32_t i) const {
    return i < length_ ? ClassifyMultiByteText()[i] : kSingleByte;
}

int TXString::FindChar(char ch, uint32_t start) const {
    if (start >= length_)
        return -1;
    const std::vector<MultiByteKind> kinds = ClassifyMultiByteText();
    for (uint32_t i = start; i < length_; ++i) {
        // In some code pages a trail byte has the value of an ASCII character such as the
        // backslash; the check on kinds keeps it from matching.
        if (GetCString()[i] == ch && kinds[i] == kSingleByte)
            return static_cast<int>(i);
    }
    return -1;
}

int TXString::ReverseFindChar(char ch) const {
    const std::vector<MultiByteKind> kinds = ClassifyMultiByteText();
    // Testing before the decrement lets the unsigned index visit 0 and then stop without wrapping,
    // also for an empty text.
    for (uint32_t i = length_; i-- > 0;) {
        if (GetCString()[i] == ch && kinds[i] == kSingleByte)
            return static_cast<int>(i);
    }
    return -1;
}

// Finds the first position, from either end, whose byte is in the set (member true) or outside it
// (member false). For " \tab" and a set of space and tab, member false gives 2 from the front and
// 3 from the end.
int TXString::FindInSet(const TXString& set, bool member, bool fromEnd) const {
    for (uint32_t k = 0; k < length_; ++k) {
        const uint32_t i = fromEnd ? length_ - 1 - k : k;
        if ((set.FindChar(GetCString()[i], 0) >= 0) == member)
            return static_cast<int>(i);
    }
    return -1;
}

int TXString::FindFirstOf(const TXString& set) const {
    return FindInSet(set, true, false);
}

int TXString::FindFirstNotOf(const TXString& set) const {
    return FindInSet(set, false, false);
}

int TXString::FindLastOf(const TXString& set) const {
    return FindInSet(set, true, true);
}

int TXString::FindLastNotOf(const TXString& set) const {
    return FindInSet(set, false, true);
}

int TXString::Replace(const char* what, const char* with, bool ignoreCase) {
    // Copies, so that texts taken from this string survive its changes.
    const TXString target(what);
    const TXString replacement(with);
    // An empty target would match at each position.
    if (target.IsEmpty())
        return -1;
    uint32_t position = 0;
    while (position < length_) {
        const int found = Find(position, target, ignoreCase);
        if (found < 0)
            return -1;
        const auto at = static_cast<uint32_t>(found);
        Splice(at, std::min(target.length_, length_ - at), replacement.GetCString(),
               replacement.length_);
        // Continues behind the inserted text, so a replacement that contains the target isn't
        // replaced again. Turning "\r" into "\r\n" in "a\rb" matches at 1 and goes on at 3.
        position = at + replacement.length_;
    }
    return static_cast<int>(position);
}

int TXString::ReplaceWithChar(const char* what, char with, bool ignoreCase) {
    // A zero character makes an empty replacement, so the matches are deleted.
    const char replacement[2] = {with, '\0'};
    return Replace(what, replacement, ignoreCase);
}

TXString& TXString::ConvertCRToCRLF() {
    // One existing "\r\n" leaves the whole text unchanged, lone "\r" included, since the
    // replacement would turn that pair into "\r\n\n".
    if (Find(0, "\r\n", false) < 0)
        Replace("\r", "\r\n", false);
    return *this;
}

TXString& TXString::ConvertCRLFToLF() {
    Replace("\r\n", "\n", false);
    return *this;
}
