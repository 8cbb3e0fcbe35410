// The SDK's string: a text of any length whose buffer is at the same time a
// length-prefixed string (byte 0 holds the length, capped at 255) and a C
// string (the text from byte 1, then a terminator). Single-byte code-page
// text; the character searches respect the double-byte characters of the
// process's code page. Copies copy the text.
#pragma once

#include "TDebugObject.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>

class TXString : public TDebugObject {
public:
    // Byte classes of the text in the process's code page; a byte that the
    // code page calls illegal counts as a single-byte character.
    enum MultiByteKind : uint8_t { kSingleByte = 0, kLeadByte = 1, kTrailByte = 2 };

    TXString();                             // room for 30 characters
    explicit TXString(unsigned n);          // empty, room for n characters
    TXString(const char* text);             // converts implicitly
    TXString(const unsigned char* pstring); // converts implicitly
    TXString(const TXString& other);
    TXString(char ch, unsigned n);
    ~TXString() override;

    TXString& operator=(const TXString& other) { return Assign(other); }
    TXString& operator=(const char* text) { return Assign(text); }
    TXString& operator=(const unsigned char* pstring) { return AssignPString(pstring); }
    TXString& Assign(const char* text);
    TXString& Assign(const TXString& other);
    TXString& AssignPString(const unsigned char* pstring);
    TXString& AssignInt(int value);

    // Access and conversion.
    uint32_t GetLength() const { return length_; }
    uint32_t GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return length_ == 0; }
    const char* GetCString() const;
    const unsigned char* GetPString() const;
    // Copies at most size - 1 characters and a terminator; a null destination
    // or a size of 0 is ignored.
    void CopyToCString(char* dst, std::size_t size) const;
    // Writes the length byte and up to 255 characters: at most 256 bytes.
    void CopyToPString(unsigned char* dst) const;
    char GetChar(uint32_t i) const;
    // The character at i (or the end with allowEnd); a shared, read-only
    // empty text for any other position.
    const char* CharPtrAt(uint32_t i, bool allowEnd) const;
    const char* CharPtr(uint32_t i) const { return CharPtrAt(i, false); }
    void SetChar(uint32_t i, char ch);
    int ToInteger() const;
    double ToReal() const;
    // Room for n characters, then the text for a caller that writes it
    // directly and then calls UpdateLength or SetLengthUnchecked.
    char* GetBuffer(uint32_t n);
    // The length becomes the C length of the text, within the capacity.
    void UpdateLength();
    // Ignored when the capacity cannot hold n characters.
    void SetLengthUnchecked(uint32_t n);

    // Growth, editing and capacity.
    TXString& Append(const char* text);
    TXString& Append(const TXString& other);
    TXString& operator+=(const char* text) { return Append(text); }
    TXString& operator+=(const TXString& other) { return Append(other); }
    TXString& AppendPString(const unsigned char* pstring);
    TXString& AppendChar(char ch);
    TXString& AppendInt(int value);
    // A position past the end inserts at the end.
    TXString& Insert(uint32_t pos, const char* text);
    TXString& InsertPString(uint32_t pos, const unsigned char* pstring);
    TXString& InsertChars(uint32_t pos, char ch, uint32_t n);
    TXString& Delete(uint32_t pos, uint32_t n);
    bool Fill(char ch, uint32_t n);
    TXString& Clear(bool keepCapacity);
    bool Reallocate(uint32_t bytes);
    bool Reserve(uint32_t n);
    bool Compact();
    bool TruncateOrReserve(uint32_t n);
    bool SetLength(uint32_t n, char fill);

    // Comparison, in unsigned byte order.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    int ComparePString(const unsigned char* pstring) const;
    int ComparePStringNoCase(const unsigned char* pstring) const;

    // Case and order, in place, byte by byte.
    TXString& ToUpper();
    TXString& ToLower();
    TXString& Reverse();

    // Searches: a position, or -1.
    int Find(uint32_t start, const char* what, bool ignoreCase) const;
    int Find(uint32_t start, const TXString& what, bool ignoreCase) const;
    int Find(uint32_t start, const unsigned char* what, bool ignoreCase) const;
    int Find(const char* what, bool ignoreCase) const { return Find(0, what, ignoreCase); }
    int Find(const TXString& what, bool ignoreCase) const { return Find(0, what, ignoreCase); }
    int Find(const unsigned char* what, bool ignoreCase) const { return Find(0, what, ignoreCase); }
    int FindChar(char ch, uint32_t start) const;
    int ReverseFindChar(char ch) const;
    int FindFirstOf(const TXString& set) const;
    int FindFirstOf(const char* set) const { return FindFirstOf(TXString(set)); }
    int FindFirstOf(const unsigned char* set) const { return FindFirstOf(TXString(set)); }
    int FindFirstNotOf(const TXString& set) const;
    int FindFirstNotOf(const char* set) const { return FindFirstNotOf(TXString(set)); }
    int FindFirstNotOf(const unsigned char* set) const { return FindFirstNotOf(TXString(set)); }
    int FindLastOf(const TXString& set) const;
    int FindLastOf(const char* set) const { return FindLastOf(TXString(set)); }
    int FindLastOf(const unsigned char* set) const { return FindLastOf(TXString(set)); }
    int FindLastNotOf(const TXString& set) const;
    int FindLastNotOf(const char* set) const { return FindLastNotOf(TXString(set)); }
    int FindLastNotOf(const unsigned char* set) const { return FindLastNotOf(TXString(set)); }
    MultiByteKind MultiByteKindAt(uint32_t i) const;
    std::vector<MultiByteKind> ClassifyMultiByteText() const;

    // Substrings and trimming: new strings; this one is unchanged.
    TXString Substring(uint32_t start, uint32_t n) const;
    TXString SubstringFrom(uint32_t start) const;
    TXString Prefix(uint32_t n) const { return Substring(0, n); }
    TXString Suffix(uint32_t n) const;
    TXString Span(const char* set, bool including) const;
    TXString Span(const unsigned char* set, bool including) const;
    TXString TrimLeft() const;
    TXString TrimRight() const;
    TXString EnsureTrailingBackslash() const;

    // Replacing, left to right; a replacement is never searched again. The
    // result is -1 when the last search found nothing, otherwise the
    // position where the replacing stopped. An empty what changes nothing.
    int Replace(const char* what, const char* with, bool ignoreCase);
    int ReplaceWithChar(const char* what, char with, bool ignoreCase);
    TXString& ConvertCRToCRLF();
    TXString& ConvertCRLFToLF();

    // printf-style formatting; the buffer is sized to the result. False, and
    // the text unchanged, when the text cannot be formatted or stored.
    bool FormatV(const char* format, va_list args);

    // The text replaced by the host's conversion of it to the system's text
    // and back (host service 5678); the number of bytes the host produced,
    // 0, and the text unchanged, when the string is empty or the conversion
    // could not be done.
    uint32_t ConvertToSystemText();
    uint32_t ConvertFromSystemText();

private:
    static TXString FromChars(const char* chars, uint32_t n);
    bool Grow(uint64_t n);
    void SetEnd(uint32_t n);
    char* Text() { return reinterpret_cast<char*>(buffer_) + 1; }
    char* OpenGap(uint32_t pos, uint32_t removed, uint32_t inserted);
    TXString& Splice(uint32_t pos, uint32_t removed, const char* chars, uint32_t n);
    int FindInSet(const TXString& set, bool member, bool fromEnd) const;
    uint32_t ConvertThroughHost(uint32_t kind);

    uint32_t capacity_ = 0;
    uint32_t length_ = 0;
    unsigned char* buffer_ = nullptr;
};

namespace TXStringDetail {
// The C variadic call behind the Format forms.
bool FormatArguments(TXString& s, const char* format, ...);
// A length-prefixed format as a C string.
TXString PFormat(const unsigned char* format);
} // namespace TXStringDetail

// TXString::FormatV with the arguments that follow the format, given as a C
// string, a TXString or a length-prefixed string. Templates, because the
// arguments of a C variadic function cannot follow a reference.
template <class... Args> bool Format(TXString& s, const char* format, Args... args) {
    return TXStringDetail::FormatArguments(s, format, args...);
}
template <class... Args> bool Format(TXString& s, const TXString& format, Args... args) {
    return TXStringDetail::FormatArguments(s, format.GetCString(), args...);
}
template <class... Args> bool Format(TXString& s, const unsigned char* format, Args... args) {
    return TXStringDetail::FormatArguments(s, TXStringDetail::PFormat(format).GetCString(),
                                           args...);
}

// True when the texts differ ignoring case.
bool DiffersNoCase(const TXString& s, const char* text);

TXString operator+(const TXString& left, const TXString& right);
TXString operator+(const TXString& left, char right);
TXString operator+(const TXString& left, const char* right);
TXString operator+(const TXString& left, const unsigned char* right);
TXString operator+(char left, const TXString& right);
TXString operator+(const char* left, const TXString& right);
TXString operator+(const unsigned char* left, const TXString& right);
