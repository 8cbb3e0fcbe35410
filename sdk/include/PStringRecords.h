// Fixed-capacity string records: plain byte arrays whose capacity is part of
// the type, laid out as the host reads them (PString255 is the 256-byte
// buffer of every host text).
#pragma once

#include "PString.h"

#include <cstdint>

// A length byte and room for Capacity characters.
template <unsigned Capacity> class PStringRecord {
public:
    static constexpr size_t kSize = Capacity + 1;

    PStringRecord() { Clear(); }

    void Clear() { bytes_[0] = 0; }
    unsigned GetLength() const { return bytes_[0]; }
    // Lengths beyond the capacity are ignored.
    void SetLength(unsigned n) {
        if (n <= Capacity)
            bytes_[0] = static_cast<unsigned char>(n);
    }
    const unsigned char* GetPString() const { return bytes_; }
    unsigned char* GetPString() { return bytes_; }

protected:
    void AssignPString(const unsigned char* p) { PStringCopy(p, bytes_, kSize); }
    void AppendPString(const unsigned char* p) { PStringAppend(bytes_, p, kSize); }
    void AppendCharacter(char ch) { PStringAppendChars(bytes_, &ch, 1, kSize); }
    void AppendDecimal(long value) {
        unsigned char text[kPStringBufferSize];
        PStringFormat(text, "%ld", value);
        PStringAppend(bytes_, text, kSize);
    }
    void TruncateTo(unsigned n) {
        if (n < bytes_[0])
            bytes_[0] = static_cast<unsigned char>(n);
    }

    unsigned char bytes_[kSize];
};

class PString255 : public PStringRecord<255> {
public:
    void Assign(const unsigned char* p) { AssignPString(p); }
    void Assign(const char* s) { CStringToPString(s, bytes_, kSize); }
    // Ignored at length 255.
    void AppendChar(char ch) { AppendCharacter(ch); }
    void AppendInt(int32_t value) { AppendDecimal(value); }
    void Truncate(unsigned n) { TruncateTo(n); }
    // Equality as the host decides it (comparison mode 2).
    bool operator==(const PString255& other) const {
        return PStringCompareViaHost(bytes_, other.bytes_);
    }
};

class PString63 : public PStringRecord<63> {
public:
    void Assign(const unsigned char* p) { AssignPString(p); }
    void Append(const unsigned char* p) { AppendPString(p); }
    void Truncate(unsigned n) { TruncateTo(n); }
};

class PString20 : public PStringRecord<20> {
public:
    // Ignored at length 20.
    void AppendChar(char ch) { AppendCharacter(ch); }
    void AppendInt(int32_t value) { AppendDecimal(value); }
    void AppendShort(int16_t value) { AppendDecimal(value); }
};

// A C string of up to 20 characters.
class CString20 {
public:
    static constexpr size_t kSize = 21;

    CString20() { Clear(); }

    void Clear() { text_[0] = '\0'; }
    unsigned GetLength() const;
    // Lengths beyond 20 are ignored.
    void SetLength(unsigned n);
    const char* GetCString() const { return text_; }
    void Assign(const unsigned char* p) { PStringToCString(p, text_, kSize); }
    // Equality with a length-prefixed string as the host decides it.
    bool EqualsViaHost(const unsigned char* p) const {
        return PStringEqualsCStringViaHost(p, text_);
    }

private:
    char text_[kSize];
};

static_assert(sizeof(PString255) == 256 && sizeof(PString63) == 64 && sizeof(PString20) == 21 &&
              sizeof(CString20) == 21);
