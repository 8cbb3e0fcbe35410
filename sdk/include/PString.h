// Length-prefixed strings (a length byte, then up to 255 characters, no
// terminator) and C strings: copies, conversions, appends, inserts, deletes
// and comparisons, always bounded by the size of the destination buffer. A
// size counts every byte of the buffer (the length byte or the terminator
// included); sizes above 256 count as 256 for length-prefixed destinations.
// A null source counts as an empty string; a null destination or a size of
// 0 leaves everything untouched.
#pragma once

#include <cstddef>

// The size of the buffer that holds any length-prefixed string.
inline constexpr size_t kPStringBufferSize = 256;

unsigned PStringLength(const unsigned char* p);
bool PStringIsEmpty(const unsigned char* p);
bool CStringIsEmpty(const char* s);

// Copies and conversions.
void PStringCopy(const unsigned char* src, unsigned char* dst, size_t size);
void CStringToPString(const char* src, unsigned char* dst, size_t size);
void CharsToPString(const char* chars, size_t count, unsigned char* dst, size_t size);
void PStringToCString(const unsigned char* src, char* dst, size_t size);
// dst must hold 256 bytes; returns dst.
char* PStringToCStringUnbounded(char* dst, const unsigned char* src);
void CStringCopy(const char* src, char* dst, size_t size);
void CharsToCString(const char* chars, size_t count, char* dst, size_t size);
// The C string in buffer becomes a length-prefixed string of its first 255
// characters in the same buffer.
void CStringToPStringInPlace(unsigned char* buffer);

// Appending, inserting, deleting.
void PStringAppend(unsigned char* dst, const unsigned char* src, size_t size);
void PStringAppendCString(unsigned char* dst, const char* src, size_t size);
void PStringAppendChars(unsigned char* dst, const char* chars, size_t count, size_t size);
void CStringAppend(char* dst, const char* src, size_t size);
void CStringAppendPString(char* dst, const unsigned char* src, size_t size);
void CStringAppendChars(char* dst, const char* chars, size_t count, size_t size);
// Inserts src before the 1-based position of dst (a 256-byte buffer), as many
// characters as keep dst within 255; a position past the end appends.
void PStringInsert(const unsigned char* src, unsigned char* dst, unsigned position);
// Removes count characters from the 1-based position, through the end at most.
void PStringDelete(unsigned char* s, unsigned position, unsigned count);
// Removes count characters from the 0-based position, through the end at most.
void CStringDelete(char* s, size_t position, size_t count);

// Comparison. A null string equals an empty one.
bool PStringEqual(const unsigned char* a, const unsigned char* b);
bool PStringEqualsCString(const unsigned char* p, const char* s);
bool CStringEqual(const char* a, const char* b);

// Comparison by the host (HostEqualStrings in mode 2, HostCompareStrings in
// the mode given, 1 or 2); length-prefixed arguments go to the host as C
// strings.
bool CStringEqualViaHost(const char* a, const char* b);
bool PStringEqualsCStringViaHost(const unsigned char* p, const char* s);
bool PStringEqualsCStringViaHost(const char* s, const unsigned char* p);
bool PStringCompareViaHost(const unsigned char* a, const unsigned char* b);
short CStringCompareViaHost(const char* a, const char* b, short mode);
short PStringCompareOrderViaHost(const unsigned char* a, const unsigned char* b, short mode);
short PStringCompareOrderViaHost(const unsigned char* a, const char* b, short mode);

// printf-style formatting into a buffer of the given size, cut to fit; each
// returns the C library's count of the whole formatted text (negative on an
// encoding error). The length-prefixed forms keep at most 255 characters.
int FormatCString(char* out, size_t size, const char* format, ...);
int FormatPString(unsigned char* out, size_t size, const char* format, ...);
int FormatCStringWithPFormat(char* out, size_t size, const unsigned char* format, ...);
int FormatPStringWithPFormat(unsigned char* out, size_t size, const unsigned char* format, ...);
// Writes the formatted text from byte 1 of a 256-byte buffer; cut at 255.
int PStringFormat(unsigned char* out, const char* format, ...);
