/*
 * Keeps the process's current code page as a pointer into a constant table and answers byte-class
 * questions from the entry it points to. Choosing another page moves the pointer, so later lead
 * and trail byte tests follow the new page at once.
 */
#include "win/CodePage.h"

#include "CodePageTable.h"

namespace win {
namespace {

// With low above high no byte can match, so this fills the unused range slots.
constexpr ByteRange kNone{1, 0};

constexpr CodePageInfo kCodePages[] = {
    {1252, "CP1252", {kNone, kNone}, {kNone, kNone, kNone}},
    // Japanese (Shift JIS)
    {932, "CP932", {{{0x81, 0x9F}, {0xE0, 0xFC}}}, {{{0x40, 0x7E}, {0x80, 0xFC}, kNone}}},
    // Simplified Chinese (GBK)
    {936, "CP936", {{{0x81, 0xFE}, kNone}}, {{{0x40, 0x7E}, {0x80, 0xFE}, kNone}}},
    // Korean (Unified Hangul)
    {949, "CP949", {{{0x81, 0xFE}, kNone}}, {{{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}}},
    // Traditional Chinese (Big5)
    {950, "CP950", {{{0x81, 0xFE}, kNone}}, {{{0x40, 0x7E}, {0xA1, 0xFE}, kNone}}},
};

const CodePageInfo* processCodePage = &kCodePages[0];

template <std::size_t N> bool InRanges(const std::array<ByteRange, N>& ranges, unsigned char byte) {
    for (const ByteRange& range : ranges)
        if (byte >= range.low && byte <= range.high)
            return true;
    return false;
}

} // namespace

const CodePageInfo& ProcessCodePageInfo() {
    return *processCodePage;
}

unsigned GetProcessCodePage() {
    return processCodePage->number;
}

// An unknown number leaves the pointer alone, so it always refers to a table entry and needs no
// null check.
bool SetProcessCodePage(unsigned codePage) {
    for (const CodePageInfo& info : kCodePages) {
        if (info.number == codePage) {
            processCodePage = &info;
            return true;
        }
    }
    return false;
}

bool IsLeadByte(unsigned char byte) {
    return InRanges(processCodePage->leadBytes, byte);
}

// Looks at the byte alone, not its position. Under 932, 0x41 counts as a trail byte although it is
// also a plain letter, so callers must know that a lead byte came before it.
bool IsTrailByte(unsigned char byte) {
    return InRanges(processCodePage->trailBytes, byte);
}

} // namespace win
