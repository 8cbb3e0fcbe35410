/*
 * Stores a text in one heap block that serves as both a Pascal and a C string: a length byte, the
 * characters, then a zero byte. A block therefore needs two bytes more than the text, and SetEnd
 * keeps length_, the length byte and the terminator in step. Most edits go through Splice, which
 * has OpenGap make room and then copies the new characters in. When memory runs out, such an edit
 * leaves the old text in place, and a string without a block reads as empty.
 */
#include "TXString.h"

#include "PString.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Longest text: positions stay within an int and buffer sizes within 32 bits.
constexpr uint64_t kMaxLength = 0x7FFFFFF0;

// The shared, read-only empty text: a length byte of 0 and a terminator.
const unsigned char kEmpty[2] = {0, 0};

const char* EmptyText() {
    return reinterpret_cast<const char*>(kEmpty + 1);
}

// Room for n characters, rounded up to a multiple of 16 bytes.
uint32_t RoundedSize(uint64_t n) {
    // The 2 covers the length byte and the terminator: 30 characters take 32 bytes, 31 take 48.
    return static_cast<uint32_t>((n + 2 + 15) / 16 * 16);
}

uint32_t CLength(const char* text) {
    return text == nullptr ? 0 : static_cast<uint32_t>(std::strlen(text));
}

} // namespace

TXString::TXString() : TXString(30u) {}

// If the allocation fails, buffer_ stays null and the string is a valid empty one, which is why
// the other methods check for null.
TXString::TXString(unsigned n) {
    Grow(n);
    SetEnd(0);
}

TXString::TXString(const char* text) : TXString(CLength(text)) {
    Append(text);
}

TXString::TXString(const unsigned char* pstring) : TXString(PStringLength(pstring)) {
    AppendPString(pstring);
}

// Copies by way of the C string, so the copy ends at the first zero byte.
TXString::TXString(const TXString& other) : TXString(other.length_) {
    Append(other);
}

TXString::TXString(char ch, unsigned n) : TXString(n) {
    Fill(ch, n);
}

TXString::~TXString() {
    std::free(buffer_);
    buffer_ = nullptr;
    capacity_ = 0;
    length_ = 0;
}

// Takes exactly n characters, zero bytes included. If memory runs out the result is empty, which
// Splice detects by comparing lengths.
TXString TXString::FromChars(const char* chars, uint32_t n) {
    TXString result(n);
    result.Splice(0, 0, chars, n);
    return result;
}

// Sets the block to exactly this many bytes, larger or smaller. The old block is released only
// after the new one is filled, so a failure changes nothing.
bool TXString::Reallocate(uint32_t bytes) {
    if (bytes == capacity_)
        return true;
    // A smaller block would cut the text without a terminator.
    if (bytes < uint64_t{length_} + 2)
        return false;
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    if (block == nullptr)
        return false;
    if (buffer_ != nullptr)
        std::memcpy(block, buffer_, std::min(capacity_, bytes));
    std::free(buffer_);
    buffer_ = block;
    capacity_ = bytes;
    // A shrinking copy may have left the old terminator behind, so it is written again.
    SetEnd(length_);
    return true;
}

// Ensures room for n characters and never shrinks the block. Pointers into the text become invalid
// when it reallocates.
bool TXString::Grow(uint64_t n) {
    if (n > kMaxLength)
        return false;
    return capacity_ >= n + 2 || Reallocate(RoundedSize(n));
}

// The caller must have ensured n + 2 bytes of capacity.
void TXString::SetEnd(uint32_t n) {
    length_ = n;
    if (buffer_ == nullptr)
        return;
    buffer_[n + 1] = 0;
    // The length byte stops at 255: a text of 300 characters stores 255, so a Pascal reader sees
    // only the first 255, while length_ keeps 300.
    buffer_[0] = static_cast<unsigned char>(std::min(n, 255u));
}

// Replaces a range by uninitialized room and returns its start, or null with the text unchanged.
// The range must lie within the text. In "abcdef", pos 2, removed 1 and inserted 3 move "def" from
// offset 3 to 5 and set the length to 8; the caller then fills offsets 2 to 4.
char* TXString::OpenGap(uint32_t pos, uint32_t removed, uint32_t inserted) {
    const uint64_t newLength = uint64_t{length_} - removed + inserted;
    if (!Grow(newLength) || buffer_ == nullptr)
        return nullptr;
    // Computed only after Grow, which may have moved the block.
    char* at = Text() + pos;
    // The extra byte carries the terminator along; memmove is needed because the two ranges can
    // overlap.
    std::memmove(at + inserted, at + removed, length_ - pos - removed + 1);
    SetEnd(static_cast<uint32_t>(newLength));
    return at;
}

// Replaces removed characters at pos by n characters from chars, which may be null if n is 0.
// Appending, inserting and assigning are special cases of it.
TXString& TXString::Splice(uint32_t pos, uint32_t removed, const char* chars, uint32_t n) {
    const auto address = reinterpret_cast<uintptr_t>(chars);
    const auto start = reinterpret_cast<uintptr_t>(buffer_);
    if (buffer_ != nullptr && address >= start && address < start + capacity_) {
        // The text comes from this string's own buffer, which may move.
        const TXString copy = FromChars(chars, n);
        // The copy has a buffer of its own, so this recursion goes one level deep. A shorter copy
        // means that memory ran out, and the text then stays as it was.
        if (copy.length_ == n)
            Splice(pos, removed, copy.GetCString(), n);
        return *this;
    }
    char* gap = OpenGap(pos, removed, n);
    if (gap != nullptr && n > 0)
        std::memcpy(gap, chars, n);
    return *this;
}

// A null text counts as empty and clears the string.
TXString& TXString::Assign(const char* text) {
    return Splice(0, length_, text, CLength(text));
}

TXString& TXString::Assign(const TXString& other) {
    return Assign(other.GetCString());
}

TXString& TXString::AssignPString(const unsigned char* pstring) {
    return Splice(0, length_,
                  pstring == nullptr ? nullptr : reinterpret_cast<const char*>(pstring + 1),
                  PStringLength(pstring));
}

TXString& TXString::AssignInt(int value) {
    char digits[16];
    // to_chars writes no terminator, so the length comes from the end pointer. The longest value,
    // -2147483648, takes 11 of the 16 characters.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return Splice(0, length_, digits, static_cast<uint32_t>(end - digits));
}

// The pointer holds only until a change reallocates or frees the block.
const char* TXString::GetCString() const {
    return buffer_ == nullptr ? EmptyText() : reinterpret_cast<const char*>(buffer_) + 1;
}

const unsigned char* TXString::GetPString() const {
    return buffer_ == nullptr ? kEmpty : buffer_;
}

void TXString::CopyToCString(char* dst, size_t size) const {
    CharsToCString(GetCString(), length_, dst, size);
}

void TXString::CopyToPString(unsigned char* dst) const {
    CharsToPString(GetCString(), length_, dst, kPStringBufferSize);
}

char TXString::GetChar(uint32_t i) const {
    return i < length_ ? GetCString()[i] : '\0';
}

// With allowEnd, the index just past the text gives a pointer to the terminator. Other indexes
// outside the text give the shared empty text, not a place in this buffer.
const char* TXString::CharPtrAt(uint32_t i, bool allowEnd) const {
    return i < length_ || (allowEnd && i == length_) ? GetCString() + i : EmptyText();
}

// Writing at the index just past the text appends; further out it does nothing.
void TXString::SetChar(uint32_t i, char ch) {
    if (i < length_)
        Text()[i] = ch;
    else if (i == length_)
        AppendChar(ch);
}

// Reads the leading number and limits it to the int range: "99999999999" gives 2147483647, and a
// text without a number gives 0.
int TXString::ToInteger() const {
    const long long value = std::strtoll(GetCString(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double TXString::ToReal() const {
    const char* text = GetCString();
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped here. The
    // plus stays in front of a minus, so that "+-5" fails and gives 0 instead of -5.
    if (text[0] == '+' && text[1] != '-')
        ++text;
    double value = 0.0;
    if (std::from_chars(text, GetCString() + length_, value).ec != std::errc())
        return 0.0;
    return value;
}

// Gives direct access to room for n characters and cuts a longer text to n. After writing, call
// UpdateLength or SetLengthUnchecked, as length_ doesn't follow by itself.
char* TXString::GetBuffer(uint32_t n) {
    if (!TruncateOrReserve(n) || buffer_ == nullptr)
        return nullptr;
    return Text();
}

void TXString::UpdateLength() {
    // The search stops two bytes short of the capacity, so the terminator fits even if the writer
    // left none.
    if (buffer_ != nullptr)
        SetEnd(static_cast<uint32_t>(strnlen(Text(), capacity_ - 2)));
}

void TXString::SetLengthUnchecked(uint32_t n) {
    if (buffer_ != nullptr && uint64_t{n} + 2 <= capacity_)
        SetEnd(n);
}

TXString& TXString::Append(const char* text) {
    return text == nullptr ? *this : Splice(length_, 0, text, CLength(text));
}

TXString& TXString::Append(const TXString& other) {
    return Append(other.GetCString());
}

TXString& TXString::AppendPString(const unsigned char* pstring) {
    if (pstring == nullptr)
        return *this;
    return Splice(length_, 0, reinterpret_cast<const char*>(pstring + 1), pstring[0]);
}

// A zero character is ignored, as it would end the C string early.
TXString& TXString::AppendChar(char ch) {
    return ch == '\0' ? *this : Splice(length_, 0, &ch, 1);
}

TXString& TXString::AppendInt(int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return Splice(length_, 0, digits, static_cast<uint32_t>(end - digits));
}

TXString& TXString::Insert(uint32_t pos, const char* text) {
    return text == nullptr ? *this : Splice(std::min(pos, length_), 0, text, CLength(text));
}

TXString& TXString::InsertPString(uint32_t pos, const unsigned char* pstring) {
    char text[kPStringBufferSize];
    PStringToCString(pstring, text, sizeof text);
    return Insert(pos, text);
}

TXString& TXString::InsertChars(uint32_t pos, char ch, uint32_t n) {
    if (n == 0)
        return *this;
    char* gap = OpenGap(std::min(pos, length_), 0, n);
    if (gap != nullptr)
        std::memset(gap, ch, n);
    return *this;
}

// The count is cut to what follows pos, as OpenGap requires: Delete(4, 100) on six characters
// removes two.
TXString& TXString::Delete(uint32_t pos, uint32_t n) {
    if (pos < length_)
        OpenGap(pos, std::min(n, length_ - pos), 0);
    return *this;
}

bool TXString::Fill(char ch, uint32_t n) {
    if (!Reserve(n) || buffer_ == nullptr)
        return false;
    std::memset(Text(), ch, n);
    SetEnd(n);
    return true;
}

TXString& TXString::Clear(bool keepCapacity) {
    // The length must drop to 0 first, because Reallocate refuses a block too small for the
    // current text.
    SetEnd(0);
    if (!keepCapacity)
        Reallocate(2);
    return *this;
}

bool TXString::Reserve(uint32_t n) {
    return Grow(n);
}

bool TXString::Compact() {
    return Reallocate(length_ + 2);
}

// Zero also gives up the block's spare room, a smaller n cuts the text but keeps the block, and a
// larger n adds room without changing the length.
bool TXString::TruncateOrReserve(uint32_t n) {
    if (n == 0) {
        Clear(false);
        return true;
    }
    if (n < length_) {
        SetEnd(n);
        return true;
    }
    return Reserve(n);
}

bool TXString::SetLength(uint32_t n, char fill) {
    if (!TruncateOrReserve(n))
        return false;
    if (n > length_) {
        // Only the added part is filled: "ab" set to length 5 with 'x' becomes "abxxx".
        std::memset(Text() + length_, fill, n - length_);
        SetEnd(n);
    }
    return true;
}

TXString& TXString::ToUpper() {
    for (uint32_t i = 0; i < length_; ++i)
        Text()[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(Text()[i])));
    return *this;
}

TXString& TXString::ToLower() {
    for (uint32_t i = 0; i < length_; ++i)
        Text()[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(Text()[i])));
    return *this;
}

TXString& TXString::Reverse() {
    if (length_ > 1)
        std::reverse(Text(), Text() + length_);
    return *this;
}

TXString TXString::Substring(uint32_t start, uint32_t n) const {
    // The suffix in 0u selects the capacity constructor; a plain 0 would also fit the pointer ones
    // and be ambiguous.
    if (start >= length_)
        return TXString(0u);
    return FromChars(GetCString() + start, std::min(n, length_ - start));
}

TXString TXString::SubstringFrom(uint32_t start) const {
    return start >= length_ ? TXString(0u) : Substring(start, length_ - start);
}

// Asking for more characters than there are gives an empty text, not the whole one.
TXString TXString::Suffix(uint32_t n) const {
    return n > length_ ? TXString(0u) : Substring(length_ - n, n);
}

TXString TXString::Span(const char* set, bool including) const {
    const int end = including ? FindFirstNotOf(set) : FindFirstOf(set);
    return end <= 0 ? TXString(0u) : Prefix(static_cast<uint32_t>(end));
}

TXString TXString::Span(const unsigned char* set, bool including) const {
    return Span(TXString(set).GetCString(), including);
}

TXString TXString::TrimLeft() const {
    const int first = FindFirstNotOf(" \t");
    return first < 0 ? TXString(0u) : SubstringFrom(static_cast<uint32_t>(first));
}

TXString TXString::TrimRight() const {
    const int last = FindLastNotOf(" \t");
    // The last kept index plus one is the number of characters to keep.
    return last < 0 ? TXString(0u) : Prefix(static_cast<uint32_t>(last) + 1);
}

TXString TXString::EnsureTrailingBackslash() const {
    TXString result(*this);
    if (length_ == 0 || GetCString()[length_ - 1] != '\\')
        result.AppendChar('\\');
    return result;
}

TXString operator+(const TXString& left, const TXString& right) {
    return TXString(left).Append(right);
}

TXString operator+(const TXString& left, char right) {
    return TXString(left).AppendChar(right);
}

TXString operator+(const TXString& left, const char* right) {
    return TXString(left).Append(right);
}

TXString operator+(const TXString& left, const unsigned char* right) {
    return TXString(left).AppendPString(right);
}

TXString operator+(char left, const TXString& right) {
    return TXString(1u).AppendChar(left).Append(right);
}

TXString operator+(const char* left, const TXString& right) {
    return TXString(left).Append(right);
}

TXString operator+(const unsigned char* left, const TXString& right) {
    return TXString(left).Append(right);
}
