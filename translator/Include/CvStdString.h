#pragma once

// The translator's string, and a bare append-only text builder. The string follows the container
// rules: no exceptions, a lasting error state after a failed allocation, an unchecked flag set by
// every change and asserted clear by every read, IsOkay to clear it.

#include "CvCommon.h"

#include <iosfwd>

class CvStdString {
public:
    static constexpr unsigned npos = 0xFFFFFFFFu;

    CvStdString() = default;
    // A null text gives the error state.
    CvStdString(const char* text);
    // The first n bytes of text as they are, zero bytes included; n = 0 does not read text.
    CvStdString(const char* text, unsigned n);
    CvStdString(unsigned n, char c);
    CvStdString(const CvStdString& other);
    // count characters of source from position; npos means up to the end.
    CvStdString(const CvStdString& source, unsigned position, unsigned count);
    ~CvStdString();

    CvStdString& operator=(const CvStdString& other);
    CvStdString& operator=(const char* text);
    // The first n bytes of text as they are, as assigning CvStdString(text, n) would give them
    // but without a second buffer: a string in its error state stays in it, a null text with
    // n > 0 or a failed allocation puts it there.
    CvStdString& assign(const char* text, unsigned n);
    CvStdString& operator+=(char c);
    CvStdString& operator+=(const char* text);
    CvStdString& operator+=(const CvStdString& other);

    unsigned length() const {
        cv_assert(NotDirty(), kHeaderFile, __LINE__);
        return m_length;
    }
    unsigned size() const { return length(); }

    char* begin() {
        cv_assert(NotDirty(), kHeaderFile, __LINE__);
        return m_text;
    }
    const char* begin() const {
        cv_assert(NotDirty(), kHeaderFile, __LINE__);
        return m_text;
    }
    char* end() { return begin() + m_length; }
    const char* end() const { return begin() + m_length; }

    char& operator[](unsigned i) {
        cv_assert(NotDirty(), kHeaderFile, __LINE__);
        cv_assert(i < m_length, kHeaderFile, __LINE__);
        return m_text[i];
    }
    char operator[](unsigned i) const {
        cv_assert(NotDirty(), kHeaderFile, __LINE__);
        cv_assert(i < m_length, kHeaderFile, __LINE__);
        return m_text[i];
    }

    // The text with a terminating zero written behind it; an empty string gives "".
    const char* c_str() const;
    // Index of the first c, or npos.
    unsigned find(char c) const;

    bool operator==(const CvStdString& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const CvStdString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    // Byte order, unsigned; a proper prefix is less.
    bool operator<(const CvStdString& other) const;

    // Removes count characters at position; does not set the unchecked flag.
    void erase(unsigned position, unsigned count);
    void erase(char* position, unsigned count);

    // Clears the unchecked flag; 1000, or 1002 in the error state.
    long IsOkay() const {
        m_unchecked = false;
        return InError() ? 1002 : 1000;
    }

    // Releases the buffer and enters the error state, which lasts until destruction.
    void MarkInError();

private:
    static constexpr const char* kHeaderFile = "..\\Include\\CvStdString";

    bool InError() const { return m_capacity == 1 && m_text == nullptr; }
    bool NotDirty() const { return !m_unchecked; }

    // Replaces the characters by n characters from chars, allocating from capacity 0 when the
    // string has no buffer yet.
    void Assign(const char* chars, unsigned n);
    // Appends n characters from chars, which may lie in this string's own text.
    void Append(const char* chars, unsigned n);

    char* m_text = nullptr;
    unsigned m_capacity = 0;
    unsigned m_length = 0;
    mutable bool m_unchecked = false;
};

std::ostream& operator<<(std::ostream& stream, const CvStdString& string);

CvStdString operator+(const CvStdString& a, const CvStdString& b);
CvStdString operator+(const char* a, const CvStdString& b);

// An append-only text builder that reports a failed append by its status and keeps its text.
class CvStringAccumulator {
public:
    CvStringAccumulator() = default;
    CvStringAccumulator(const CvStringAccumulator&) = delete;
    CvStringAccumulator& operator=(const CvStringAccumulator&) = delete;
    ~CvStringAccumulator();

    // 1000, or 1002 when the text cannot grow (it is then unchanged).
    long operator+=(char c);
    long operator+=(const char* text);

    const char* c_str() const;
    unsigned Length() const { return m_length; }

private:
    char* m_text = nullptr;
    unsigned m_capacity = 0;
    unsigned m_length = 0;
};
