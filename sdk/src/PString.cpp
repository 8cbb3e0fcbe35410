/*
 * Copies, joins, edits and compares length-prefixed strings, whose first byte is the length, and C
 * strings. Copies and appends end in PutPStringChars or PutCStringChars, which cut text to the
 * buffer instead of failing. Sizes passed in cover the whole buffer, including the length byte or
 * the terminator. A null source acts as empty text in a copy, and a null destination is left
 * alone.
 */
#include "PString.h"

#include <algorithm>
#include <cstring>

namespace {

// One byte goes to the length, so a 64-byte buffer holds 63 characters. Size must not be 0, or the
// subtraction wraps around; callers check that first.
size_t PStringRoom(size_t size) {
    return std::min(size, kPStringBufferSize) - 1;
}

size_t BoundedLength(const char* s, size_t limit) {
    // Stops at limit, so a source without a terminator is not read beyond it.
    return s == nullptr ? 0 : strnlen(s, limit);
}

// The first count characters of chars replace the text after dst's first
// `offset` characters, cut to the characters the buffer size allows.
void PutPStringChars(unsigned char* dst, size_t offset, const char* chars, size_t count,
                     size_t size) {
    if (dst == nullptr || size == 0 || offset > PStringRoom(size))
        return;
    // With 60 characters present, a size of 64 and 10 more to add, 3 are kept and the length
    // becomes 63.
    const size_t kept = chars == nullptr ? 0 : std::min(count, PStringRoom(size) - offset);
    // memmove, because the source may lie in the same buffer as the destination.
    if (kept > 0)
        std::memmove(dst + 1 + offset, chars, kept);
    dst[0] = static_cast<unsigned char>(offset + kept);
}

void PutCStringChars(char* dst, const char* chars, size_t count, size_t size) {
    if (dst == nullptr || size == 0)
        return;
    const size_t kept = chars == nullptr ? 0 : std::min(count, size - 1);
    if (kept > 0)
        std::memmove(dst, chars, kept);
    dst[kept] = '\0';
}

const char* PChars(const unsigned char* p) {
    return reinterpret_cast<const char*>(p + 1);
}

// The end of dst's C string and the room behind it, when dst has a
// terminator within size and room for at least one more character.
bool CStringTail(char* dst, size_t size, char*& end, size_t& room) {
    if (dst == nullptr || size == 0)
        return false;
    const size_t length = strnlen(dst, size);
    // Covers a missing terminator, where length equals size, as well as a string that already
    // fills its buffer.
    if (length + 1 >= size)
        return false;
    end = dst + length;
    // The room counts the old terminator's place: "abc" in 8 bytes leaves 5, enough for four
    // characters and a new terminator.
    room = size - length;
    return true;
}

} // namespace

unsigned PStringLength(const unsigned char* p) {
    return p == nullptr ? 0 : p[0];
}

bool PStringIsEmpty(const unsigned char* p) {
    return PStringLength(p) == 0;
}

bool CStringIsEmpty(const char* s) {
    return s == nullptr || s[0] == '\0';
}

void PStringCopy(const unsigned char* src, unsigned char* dst, size_t size) {
    PutPStringChars(dst, 0, src == nullptr ? nullptr : PChars(src), PStringLength(src), size);
}

void CStringToPString(const char* src, unsigned char* dst, size_t size) {
    PutPStringChars(dst, 0, src, BoundedLength(src, kPStringBufferSize), size);
}

void CharsToPString(const char* chars, size_t count, unsigned char* dst, size_t size) {
    PutPStringChars(dst, 0, chars, count, size);
}

void PStringToCString(const unsigned char* src, char* dst, size_t size) {
    PutCStringChars(dst, src == nullptr ? nullptr : PChars(src), PStringLength(src), size);
}

// Takes no size, so dst must have space for the text and its terminator, at most
// kPStringBufferSize bytes.
char* PStringToCStringUnbounded(char* dst, const unsigned char* src) {
    PStringToCString(src, dst, kPStringBufferSize);
    return dst;
}

void CStringCopy(const char* src, char* dst, size_t size) {
    PutCStringChars(dst, src, BoundedLength(src, size), size);
}

void CharsToCString(const char* chars, size_t count, char* dst, size_t size) {
    PutCStringChars(dst, chars, count, size);
}

void CStringToPStringInPlace(unsigned char* buffer) {
    if (buffer == nullptr)
        return;
    const size_t length = strnlen(reinterpret_cast<const char*>(buffer), kPStringBufferSize - 1);
    // The text moves up one byte over its own terminator, so a terminated string needs no extra
    // space. The move must precede the length store, which overwrites the first character.
    std::memmove(buffer + 1, buffer, length);
    buffer[0] = static_cast<unsigned char>(length);
}

void PStringAppend(unsigned char* dst, const unsigned char* src, size_t size) {
    // Unlike in a copy, a null source leaves dst unchanged rather than emptying it.
    if (dst == nullptr || src == nullptr)
        return;
    PutPStringChars(dst, dst[0], PChars(src), src[0], size);
}

void PStringAppendCString(unsigned char* dst, const char* src, size_t size) {
    if (dst == nullptr || src == nullptr || size == 0)
        return;
    // No more of src is measured than could fit, and the put function then cuts again for the text
    // already in dst.
    PutPStringChars(dst, dst[0], src, BoundedLength(src, PStringRoom(size)), size);
}

void PStringAppendChars(unsigned char* dst, const char* chars, size_t count, size_t size) {
    if (dst == nullptr || chars == nullptr)
        return;
    PutPStringChars(dst, dst[0], chars, count, size);
}

void CStringAppend(char* dst, const char* src, size_t size) {
    char* end;
    size_t room;
    // When dst is full or has no terminator within size, nothing is appended.
    if (CStringTail(dst, size, end, room))
        CStringCopy(src, end, room);
}

void CStringAppendPString(char* dst, const unsigned char* src, size_t size) {
    char* end;
    size_t room;
    if (CStringTail(dst, size, end, room))
        PStringToCString(src, end, room);
}

void CStringAppendChars(char* dst, const char* chars, size_t count, size_t size) {
    char* end;
    size_t room;
    if (CStringTail(dst, size, end, room))
        CharsToCString(chars, count, end, room);
}

// Position counts from 1, and one past the end appends. There is no size argument, so dst must
// have space for the combined text, up to 255 characters; what exceeds that is cut from src.
void PStringInsert(const unsigned char* src, unsigned char* dst, unsigned position) {
    if (src == nullptr || dst == nullptr || position == 0)
        return;
    const size_t length = dst[0];
    const size_t at = std::min<size_t>(position - 1, length);
    const size_t inserted = std::min<size_t>(src[0], 255 - length);
    // The tail must move before src is copied into the gap. Inserting "XY" into "abcd" at position
    // 3 moves "cd" up by two and gives "abXYcd".
    std::memmove(dst + 1 + at + inserted, dst + 1 + at, length - at);
    std::memcpy(dst + 1 + at, src + 1, inserted);
    dst[0] = static_cast<unsigned char>(length + inserted);
}

void PStringDelete(unsigned char* s, unsigned position, unsigned count) {
    if (s == nullptr || position == 0 || count == 0 || position > s[0])
        return;
    const size_t length = s[0];
    // Clipped to the characters from position to the end. For "abcdef", position 2 and count 3,
    // three are removed, the two after them move down, and "aef" remains.
    const size_t removed = std::min<size_t>(count, length - position + 1);
    const size_t after = length - (position - 1) - removed;
    std::memmove(s + position, s + position + removed, after);
    s[0] = static_cast<unsigned char>(length - removed);
}

// Position counts from 0 here, unlike in PStringDelete.
void CStringDelete(char* s, size_t position, size_t count) {
    if (s == nullptr)
        return;
    const size_t length = std::strlen(s);
    if (position >= length)
        return;
    const size_t removed = std::min(count, length - position);
    // The extra 1 carries the terminator along with the tail.
    std::memmove(s + position, s + position + removed, length - position - removed + 1);
}

bool PStringEqual(const unsigned char* a, const unsigned char* b) {
    const unsigned length = PStringLength(a);
    // A null string equals an empty one. The comparison is by byte, so case matters.
    return length == PStringLength(b) && (length == 0 || std::memcmp(a + 1, b + 1, length) == 0);
}

bool PStringEqualsCString(const unsigned char* p, const char* s) {
    const unsigned length = PStringLength(p);
    // Measuring one character past length tells a longer s from an equal one: "abc" against "abcd"
    // measures 4, not 3.
    return BoundedLength(s, length + 1) == length &&
           (length == 0 || std::memcmp(p + 1, s, length) == 0);
}

bool CStringEqual(const char* a, const char* b) {
    // Null counts as empty on either side.
    return std::strcmp(a == nullptr ? "" : a, b == nullptr ? "" : b) == 0;
}
