/*
 * Provides a string that remembers failure as a state and an accumulator that reports failure as a
 * status. Assignments and appends in both go through WriteChars, which reserves room, finds its
 * source again if the buffer moved, and copies. In the string a failed write leads to MarkInError,
 * and later assignments and appends leave it failed, so a chain of operations can be checked once
 * at its end. Methods that read the string assert NotDirty() first. Writing leaves the text
 * without a terminator, which c_str adds on demand.
 */
#include "CvStdString.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvStdString";
// The first need that the growth rule refuses; lengths at or past it end in its assertion
// instead of wrapping around.
constexpr std::uint64_t kRefusedNeed = 2147483647u;

// Takes 64 bits so that a sum of two unsigned lengths arrives whole. For example 4294967295 + 2
// would wrap to 1 in 32 bits, but here it becomes 2147483647, which the growth rule refuses.
unsigned Clamped(std::uint64_t n) {
    return static_cast<unsigned>(n < kRefusedNeed ? n : kRefusedNeed);
}

unsigned TextLength(const char* text) {
    return Clamped(std::strlen(text));
}

// Writes n characters from chars at position `at` of a character buffer and makes the length
// at + n, growing the buffer by the rule of CvStringReserve. The characters may lie in the buffer
// itself; they are found again after a growth. False when the buffer cannot grow; nothing has
// changed then.
bool WriteChars(unsigned& capacity, char*& text, unsigned& length, unsigned at, const char* chars,
                unsigned n) {
    // std::less orders pointers even when they belong to different buffers, where the plain
    // operator promises nothing.
    const std::less<const char*> before;
    const bool inside = text && !before(chars, text) && before(chars, text + capacity + 1);
    // An offset survives a reallocation, a pointer into the old buffer does not.
    const std::size_t offset = inside ? static_cast<std::size_t>(chars - text) : 0;
    // The old text matters only when it is kept in front of the new characters or is their source;
    // otherwise nothing needs carrying over into a larger buffer.
    const unsigned carried = (at > 0 || inside) ? length : 0;
    if (!CvStringReserve(capacity, text, carried, Clamped(std::uint64_t(at) + n)))
        return false;
    if (inside)
        chars = text + offset;
    // memmove, because source and destination may overlap within the buffer. With n at 0 the
    // source may be null, so the call is skipped.
    if (n)
        std::memmove(text + at, chars, n);
    length = at + n;
    return true;
}

} // namespace

CvStdString::CvStdString(const char* text) : m_unchecked(true) {
    if (!text) {
        MarkInError();
        return;
    }
    Assign(text, TextLength(text));
}

// The count is tested before the pointer, so a null text with no characters gives an empty string
// and not a failed one.
CvStdString::CvStdString(const char* text, unsigned n) : m_unchecked(true) {
    if (n == 0)
        return;
    if (!text) {
        MarkInError();
        return;
    }
    Assign(text, n);
}

CvStdString::CvStdString(unsigned n, char c) : m_unchecked(true) {
    if (!CvStringReserve(m_capacity, m_text, 0, n)) {
        MarkInError();
        return;
    }
    std::memset(m_text, c, n);
    m_length = n;
}

CvStdString::CvStdString(const CvStdString& other) : m_unchecked(true) {
    if (other.InError()) {
        MarkInError();
        return;
    }
    Assign(other.m_text, other.m_length);
}

// The position is checked before it is subtracted, so the subtraction cannot wrap. A count of npos
// means the rest: position 2 in a string of 5 takes 3 characters.
CvStdString::CvStdString(const CvStdString& source, unsigned position, unsigned count)
    : m_unchecked(true) {
    cv_assert(source.NotDirty(), kSourceFile, __LINE__);
    cv_assert(position <= source.m_length, kSourceFile, __LINE__);
    if (count == npos)
        count = source.m_length - position;
    cv_assert(count <= source.m_length - position, kSourceFile, __LINE__);
    // A part of a failed string is failed too, rather than silently empty.
    if (source.InError()) {
        MarkInError();
        return;
    }
    Assign(source.m_text ? source.m_text + position : nullptr, count);
}

CvStdString::~CvStdString() {
    CvFree(m_text);
}

// Assigning does not revive a failed string: the target stays failed until it is destroyed,
// whatever the source holds. Self-assignment leaves the text alone but still marks the string as
// unchecked.
CvStdString& CvStdString::operator=(const CvStdString& other) {
    m_unchecked = true;
    if (this == &other)
        return *this;
    if (other.InError())
        MarkInError();
    else if (!InError())
        Assign(other.m_text, other.m_length);
    return *this;
}

CvStdString& CvStdString::operator=(const char* text) {
    m_unchecked = true;
    if (!text)
        MarkInError();
    else if (!InError())
        Assign(text, TextLength(text));
    return *this;
}

CvStdString& CvStdString::assign(const char* text, unsigned n) {
    m_unchecked = true;
    if (!text && n > 0)
        MarkInError();
    else if (!InError())
        Assign(text, n);
    return *this;
}

CvStdString& CvStdString::operator+=(char c) {
    m_unchecked = true;
    Append(&c, 1);
    return *this;
}

CvStdString& CvStdString::operator+=(const char* text) {
    m_unchecked = true;
    cv_assert(text != nullptr, kSourceFile, __LINE__);
    Append(text, TextLength(text));
    return *this;
}

// Appending a string to itself works, since the length is passed by value and WriteChars finds the
// characters again after a growth.
CvStdString& CvStdString::operator+=(const CvStdString& other) {
    m_unchecked = true;
    if (other.InError())
        MarkInError();
    else
        Append(other.m_text, other.m_length);
    return *this;
}

// The terminator goes into the buffer although the method is const. The pointer holds only until
// the string is next changed or destroyed.
const char* CvStdString::c_str() const {
    cv_assert(NotDirty(), kSourceFile, __LINE__);
    if (m_length == 0)
        return "";
    m_text[m_length] = '\0';
    return m_text;
}

unsigned CvStdString::find(char c) const {
    cv_assert(NotDirty(), kSourceFile, __LINE__);
    for (unsigned i = 0; i < m_length; ++i) {
        if (m_text[i] == c)
            return i;
    }
    return npos;
}

bool CvStdString::operator==(const CvStdString& other) const {
    cv_assert(NotDirty(), kSourceFile, __LINE__);
    cv_assert(other.NotDirty(), kSourceFile, __LINE__);
    return m_length == other.m_length &&
           (m_length == 0 || std::memcmp(m_text, other.m_text, m_length) == 0);
}

// The full strlen result is compared, not the clamped one, so an overlong text cannot match by
// accident.
bool CvStdString::operator==(const char* text) const {
    cv_assert(NotDirty(), kSourceFile, __LINE__);
    cv_assert(text != nullptr, kSourceFile, __LINE__);
    return std::strlen(text) == m_length &&
           (m_length == 0 || std::memcmp(m_text, text, m_length) == 0);
}

// Compares bytes as unsigned values over the common length; if they agree, the shorter string
// comes first. "ab" and "abc" share 2 equal bytes, and 2 < 3 puts "ab" first.
bool CvStdString::operator<(const CvStdString& other) const {
    cv_assert(NotDirty(), kSourceFile, __LINE__);
    cv_assert(other.NotDirty(), kSourceFile, __LINE__);
    const unsigned common = m_length < other.m_length ? m_length : other.m_length;
    const int order = common ? std::memcmp(m_text, other.m_text, common) : 0;
    return order != 0 ? order < 0 : m_length < other.m_length;
}

void CvStdString::erase(unsigned position, unsigned count) {
    cv_assert(NotDirty(), kSourceFile, __LINE__);
    // Comparing count with the remainder avoids position + count, which could wrap around.
    cv_assert(position <= m_length && count <= m_length - position, kSourceFile, __LINE__);
    if (count == 0)
        return;
    // Closes the gap by moving the tail down. Erasing 2 characters at position 1 of "abcdef" moves
    // 6 - 1 - 2 = 3 characters and leaves "adef"; the capacity stays as it was.
    std::memmove(m_text + position, m_text + position + count, m_length - position - count);
    m_length -= count;
}

void CvStdString::erase(char* position, unsigned count) {
    const std::less<const char*> before;
    cv_assert(NotDirty(), kSourceFile, __LINE__);
    cv_assert(!before(position, m_text) && !before(m_text + m_length, position), kSourceFile,
              __LINE__);
    erase(static_cast<unsigned>(position - m_text), count);
}

// Frees the buffer and leaves a null pointer with capacity 1 and length 0. The pointer is cleared
// so that the destructor does not free the same buffer again.
void CvStdString::MarkInError() {
    CvFree(m_text);
    m_text = nullptr;
    m_capacity = 1;
    m_length = 0;
}

void CvStdString::Assign(const char* chars, unsigned n) {
    // An empty text needs no buffer: empty strings are made and copied without allocating.
    if (n == 0) {
        m_length = 0;
        return;
    }
    if (!WriteChars(m_capacity, m_text, m_length, 0, chars, n))
        MarkInError();
}

void CvStdString::Append(const char* chars, unsigned n) {
    if (InError())
        return;
    // The growth rule does not release the old buffer on failure; the error state does.
    if (!WriteChars(m_capacity, m_text, m_length, m_length, chars, n))
        MarkInError();
}

// Printing goes through c_str, so output stops at a null character inside the text.
std::ostream& operator<<(std::ostream& stream, const CvStdString& string) {
    return stream << string.c_str();
}

CvStdString operator+(const CvStdString& a, const CvStdString& b) {
    CvStdString result(a);
    result += b;
    return result;
}

// A null a makes result fail at construction, and the append then leaves it failed.
CvStdString operator+(const char* a, const CvStdString& b) {
    CvStdString result(a);
    result += b;
    return result;
}

CvStringAccumulator::~CvStringAccumulator() {
    CvFree(m_text);
}

// A failed append returns 1002 and keeps the text gathered so far, whereas CvStdString drops its
// text in that case.
long CvStringAccumulator::operator+=(char c) {
    return WriteChars(m_capacity, m_text, m_length, m_length, &c, 1) ? 1000 : 1002;
}

long CvStringAccumulator::operator+=(const char* text) {
    cv_assert(text != nullptr, kSourceFile, __LINE__);
    return WriteChars(m_capacity, m_text, m_length, m_length, text, TextLength(text)) ? 1000 : 1002;
}

const char* CvStringAccumulator::c_str() const {
    if (!m_text)
        return "";
    m_text[m_length] = '\0';
    return m_text;
}
