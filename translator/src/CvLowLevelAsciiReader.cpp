/*
 * Splits a character input into integers, reals, words, marks and delimited text. Characters put
 * back are read first, the latest one foremost; then come those of the block filled from an owned
 * file, or of an attached input, one at a time. Numbers, marks and words are first tried in place
 * inside the block. When the block's end or a possible comment prevents that, they are gathered
 * through GetChar and PutBackChar. While text is being kept, m_keptFrom marks its start in the
 * block, and the text moves to m_kept before a refill overwrites it.
 */
#include "CvLowLevelAsciiReader.h"

#include "CvLowLevelAsciiInput.h"
#include "CvNumberText.h"
#include "CvStdString.h"

#include "iwos_ErrorMessage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvLowLevelAsciiReader";
// Characters read from an owned input at a time.
constexpr unsigned kBlockSize = 1u << 16;

// Classes of characters, looked up in a table: the scans over a text test one per character.
enum CharacterClass : unsigned char {
    // White space of the C locale, whatever locale the process runs in.
    kWhitespace = 1,
    // The characters of a real's text: digits, signs, the point and the exponent letter.
    kRealCharacter = 2,
};

// The classes exclude one another, so lookups compare with == instead of testing bits. Lookups
// cast to unsigned char because a negative char would index outside the table.
constexpr std::array<unsigned char, 256> kCharacterClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        classes[static_cast<unsigned char>(c)] = kWhitespace;
    for (const char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '-', '.', 'E', 'e'})
        classes[static_cast<unsigned char>(c)] = kRealCharacter;
    return classes;
}();

bool IsWhitespace(char c) {
    return kCharacterClasses[static_cast<unsigned char>(c)] == kWhitespace;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSign(char c) {
    return c == '+' || c == '-';
}

bool IsRealCharacter(char c) {
    return kCharacterClasses[static_cast<unsigned char>(c)] == kRealCharacter;
}

// The first character of [first, last) that is not white space, or last. The space between
// tokens is short: a plain loop serves it better than an unrolled search.
const char* SkipWhitespaceIn(const char* first, const char* last) {
    while (first != last && IsWhitespace(*first))
        ++first;
    return first;
}

// A text of an optional sign and up to fifteen digits, which a double holds exactly, as its
// value; false for any other text.
bool WholeNumberToReal(const char* first, const char* last, double& value) {
    const bool negative = *first == '-';
    const char* digit = IsSign(*first) ? first + 1 : first;
    // Fifteen digits stay below 10^15, under the 2^53 up to which a double holds every integer. A
    // text such as "12.5" fails at the point, and ReadDouble then passes it to
    // CvDecimalTextToReal.
    if (digit == last || last - digit > 15)
        return false;
    std::int64_t whole = 0;
    for (; digit != last; ++digit) {
        if (!IsDigit(*digit))
            return false;
        whole = 10 * whole + (*digit - '0');
    }
    // The sign is applied to the double, so that "-0" gives negative zero.
    value = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    return true;
}

// The integer of a sign and a magnitude below 2^63 in value; false when T cannot hold it (value
// is then unchanged).
template <class T> bool MagnitudeToInteger(bool negative, std::uint64_t magnitude, T& value) {
    const auto largest = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    // The negative range reaches one further: for a 32-bit int, -2147483648 has the magnitude
    // 2147483648, which equals largest + 1 and passes, while the same magnitude without a minus
    // fails.
    if (magnitude > (negative ? largest + 1 : largest))
        return false;
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    value = static_cast<T>(negative ? -signedMagnitude : signedMagnitude);
    return true;
}

} // namespace

CvLowLevelAsciiReader::CvLowLevelAsciiReader(const CvLowLevelAsciiReader& other) {
    CopyMembers(other);
}

CvLowLevelAsciiReader& CvLowLevelAsciiReader::operator=(const CvLowLevelAsciiReader& other) {
    if (this != &other) {
        ReleaseInput();
        CopyMembers(other);
    }
    return *this;
}

CvLowLevelAsciiReader::CvLowLevelAsciiReader(CvLowLevelAsciiReader&& other) {
    *this = static_cast<CvLowLevelAsciiReader&&>(other);
}

// The block changes owner without being copied, so the pointers into it stay valid as they are.
// m_collected is not moved, so a word view into it still depends on the other reader.
CvLowLevelAsciiReader& CvLowLevelAsciiReader::operator=(CvLowLevelAsciiReader&& other) {
    if (this == &other)
        return *this;
    ReleaseInput();
    m_input = other.m_input;
    m_ownsInput = other.m_ownsInput;
    m_skipComments = other.m_skipComments;
    m_allowWhitespaceInDoubles = other.m_allowWhitespaceInDoubles;
    m_keeping = other.m_keeping;
    m_block = other.m_block;
    m_next = other.m_next;
    m_keptFrom = other.m_keptFrom;
    m_last = other.m_last;
    m_ended = other.m_ended;
    // The moved-from reader is left with empty lists, and this reader's old lists go.
    CvStdVector<char> pushedBack;
    CvStdVector<char> kept;
    pushedBack.CvSwap(other.m_pushedBack);
    kept.CvSwap(other.m_kept);
    m_pushedBack.CvSwap(pushedBack);
    m_kept.CvSwap(kept);
    other.m_input = nullptr;
    other.m_ownsInput = false;
    other.m_keeping = false;
    other.m_block = nullptr;
    other.m_next = other.m_last = other.m_keptFrom = nullptr;
    other.m_ended = false;
    return *this;
}

CvLowLevelAsciiReader::~CvLowLevelAsciiReader() {
    ReleaseInput();
}

// A copy draws on the same attached input as the original but has its own put-back and kept
// characters. No block is copied, since one exists only beside an owned input.
void CvLowLevelAsciiReader::CopyMembers(const CvLowLevelAsciiReader& other) {
    if (other.m_ownsInput)
        cv_failure("A reader that owns its input is moved, never copied", kSourceFile, __LINE__);
    m_input = other.m_input;
    m_ownsInput = false;
    m_skipComments = other.m_skipComments;
    m_allowWhitespaceInDoubles = other.m_allowWhitespaceInDoubles;
    m_pushedBack = other.m_pushedBack;
    m_keeping = other.m_keeping;
    m_kept = other.m_kept;
}

long CvLowLevelAsciiReader::IsOkay() const {
    const long status = m_pushedBack.IsOkay();
    return status == 1000 ? m_kept.IsOkay() : status;
}

// Only the address is stored and the reader does not delete this input, so it must live as long as
// the reader uses it.
long CvLowLevelAsciiReader::AttachInput(CvLowLevelAsciiInput& input) {
    ReleaseInput();
    m_input = &input;
    return 1000;
}

// The file is opened and the block allocated before ReleaseInput runs, so a failure leaves the
// reader on its former input.
long CvLowLevelAsciiReader::Open(const CvStdString& name) {
    CvLowLevelAsciiFileInput* input = new CvLowLevelAsciiFileInput;
    if (!input) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = input->Open(name);
    if (status != 1000) {
        delete input;
        return status;
    }
    char* block = static_cast<char*>(CvAllocate(kBlockSize, 1));
    if (!block) {
        delete input;
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    ReleaseInput();
    m_input = input;
    m_ownsInput = true;
    m_block = block;
    return 1000;
}

long CvLowLevelAsciiReader::GetChar(char& c) {
    // A character of the block that cannot open a comment is taken as it stands.
    if (InBlock() && !(m_skipComments && *m_next == '/')) {
        c = *m_next++;
        return 1000;
    }
    for (;;) {
        long status = GetRawChar(c);
        if (status != 1000 || !m_skipComments || c != '/')
            return status;
        char next = 0;
        status = GetRawChar(next);
        if (status != 1000)
            return status;
        if (next != '*')
            return PutBackChar(next);
        status = SkipCommentBody();
        if (status != 1000)
            return status;
    }
}

// Stepping back in the block works only if its last taken character equals c and m_pushedBack is
// empty, since that list is read first. Otherwise c joins the list. Several characters must go
// back in reverse: after reading "ab", first b, then a.
long CvLowLevelAsciiReader::PutBackChar(char c) {
    // The character just taken from the block is taken again from there.
    const bool fromBlock =
        m_next != m_block && m_next && m_next[-1] == c && m_pushedBack.size() == 0;
    // A character among the block's kept ones leaves the kept text by going back to the block.
    if (m_keeping && !(fromBlock && m_keptFrom < m_next)) {
        // Pending block text is copied first, so that the character put back is the last one in
        // m_kept and can be removed there. Otherwise it would be kept twice when it is read again.
        KeepTakenBlockText();
        if (m_kept.IsOkay() == 1000 && m_kept.size() > 0)
            m_kept.pop_back();
    }
    if (fromBlock) {
        --m_next;
        // The character has just left m_kept, so the start mark moves back with m_next and the
        // character is kept again when reread.
        if (m_keeping && m_keptFrom > m_next)
            m_keptFrom = m_next;
        return 1000;
    }
    m_pushedBack.push_back(c);
    return m_pushedBack.IsOkay();
}

// Keeping starts at the current position. Block text is only marked, while characters put back
// earlier enter m_kept when they are read again. The text is raw: comments and white space are
// included.
void CvLowLevelAsciiReader::KeepText() {
    m_keeping = true;
    m_keptFrom = m_next;
    if (m_kept.IsOkay() == 1000)
        m_kept.clear();
}

long CvLowLevelAsciiReader::TakeKeptText(CvStdString& text) {
    // This must come before m_keeping is cleared, because KeepTakenBlockText discards the marked
    // text once keeping is off.
    KeepTakenBlockText();
    m_keeping = false;
    if (m_kept.IsOkay() != 1000)
        return 1002;
    text = CvStdString(m_kept.size() > 0 ? &m_kept[0] : "", m_kept.size());
    m_kept.clear();
    return text.IsOkay();
}

long CvLowLevelAsciiReader::StopKeepingText() {
    m_keeping = false;
    if (m_kept.IsOkay() != 1000)
        return 1002;
    m_kept.clear();
    return 1000;
}

// True means that a token can be scanned in place from m_next. False sends the callers to GetChar,
// as when characters have been put back; white space already passed in the block stays taken.
inline bool CvLowLevelAsciiReader::SkipBlockWhitespace() {
    if (m_pushedBack.size() > 0)
        return false;
    TakeBlockUpTo(SkipWhitespaceIn(m_next, m_last));
    return EndsToken(m_next);
}

inline long CvLowLevelAsciiReader::SkipToToken() {
    return SkipBlockWhitespace() ? 1000 : SkipWhitespace();
}

// Meeting the end of the input counts as success here; the caller learns of it from its next
// GetChar, which returns 1001.
long CvLowLevelAsciiReader::SkipWhitespace() {
    if (SkipBlockWhitespace())
        return 1000;
    for (;;) {
        char c = 0;
        const long status = GetChar(c);
        if (status == 1001)
            return 1000;
        if (status != 1000)
            return status;
        if (!IsWhitespace(c))
            return PutBackChar(c);
    }
}

long CvLowLevelAsciiReader::ReadInt(int& value) {
    return ReadInteger(value);
}

long CvLowLevelAsciiReader::ReadLong(long& value) {
    return ReadInteger(value);
}

long CvLowLevelAsciiReader::ReadDouble(double& value) {
    long status = SkipToToken();
    if (status != 1000)
        return status;
    // Nothing is taken until the whole number is known to lie in the block. If it runs up to the
    // block's end, it is gathered below through GetChar, which carries on across the refill.
    if (InBlock() && !m_allowWhitespaceInDoubles && (IsDigit(*m_next) || IsSign(*m_next))) {
        const char* first = m_next;
        const char* end = std::find_if_not(first + 1, m_last, IsRealCharacter);
        if (EndsToken(end)) {
            TakeBlockUpTo(end);
            if (WholeNumberToReal(first, end, value))
                return 1000;
            return CvDecimalTextToReal(first, end, value) ? 1000 : 1001;
        }
    }
    char c = 0;
    status = GetChar(c);
    if (status != 1000)
        return status;
    // A lower-case L where a number begins is taken for the digit one.
    if (c == 'l')
        c = '1';
    if (!IsDigit(c) && !IsSign(c))
        return 1001;
    CvStdString text;
    // With white space allowed, "1 234.5;" is gathered as 1234.5 and the semicolon is put back. If
    // the input ends before such a closing character, the status of GetChar is returned and value
    // is not set.
    for (;;) {
        if (IsRealCharacter(c)) {
            text += c;
        } else if (!(m_allowWhitespaceInDoubles && IsWhitespace(c))) {
            status = PutBackChar(c);
            break;
        }
        status = GetChar(c);
        if (status != 1000)
            return status;
    }
    if (status != 1000)
        return status;
    if (text.IsOkay() != 1000)
        return 1002;
    return CvDecimalTextToReal(text.begin(), text.end(), value) ? 1000 : 1001;
}

long CvLowLevelAsciiReader::TakeMark(char mark) {
    return ReadMark(mark);
}

inline long CvLowLevelAsciiReader::ReadMark(char mark) {
    if (SkipBlockWhitespace()) {
        // The character is taken even when it is not the mark, so after a mismatch the reader
        // stands past it.
        TakeBlockUpTo(m_next + 1);
        return m_next[-1] == mark ? 1000 : 1001;
    }
    long status = SkipWhitespace();
    char c = 0;
    if (status == 1000)
        status = GetChar(c);
    if (status != 1000)
        return status;
    return c == mark ? 1000 : 1001;
}

long CvLowLevelAsciiReader::ReadMarkedInt(char mark, int& value) {
    // A mark and a number whole in the block, as most pointers stand, are taken in one pass.
    if (m_pushedBack.size() == 0) {
        // c only looks ahead, so the general path can still start from m_next. With the mark '#',
        // "#12 " is converted here, while "# 12" fails the digit test and goes to ReadMark and
        // ReadInteger, which skips the blank.
        const char* c = SkipWhitespaceIn(m_next, m_last);
        if (EndsToken(c) && *c == mark && c + 1 != m_last && (IsDigit(c[1]) || IsSign(c[1]))) {
            bool converted = false;
            if (const char* end = ScanInteger(c + 1, value, converted)) {
                TakeBlockUpTo(end);
                return converted ? 1000 : 1001;
            }
        }
    }
    const long status = ReadMark(mark);
    return status == 1000 ? ReadInteger(value) : status;
}

// The view points into the block or into m_collected. Use or copy it before the next read, which
// may refill the one or overwrite the other.
long CvLowLevelAsciiReader::ReadWord(std::string_view& word) {
    word = std::string_view();
    const long status = SkipToToken();
    if (status != 1000)
        return status;
    if (InBlock()) {
        const char* first = m_next;
        const char* end = std::find_if(first, m_last, IsWhitespace);
        // A word that touches the block's end may go on in the next block, and a slash may open a
        // comment, so both cases are collected character by character.
        if (end != m_last && !(m_skipComments && std::find(first, end, '/') != end)) {
            TakeBlockUpTo(end);
            word = std::string_view(first, static_cast<std::size_t>(end - first));
            return 1000;
        }
    }
    // A last word ended by the end of the input is still handed over in word, along with the
    // status 1001.
    const long wordStatus = ReadWordByCharacter(m_collected);
    if (m_collected.IsOkay() != 1000)
        return 1002;
    word = std::string_view(m_collected.begin(), m_collected.length());
    return wordStatus;
}

long CvLowLevelAsciiReader::ReadWord(CvStdString& word) {
    std::string_view whole;
    const long status = ReadWord(whole);
    word.assign(whole.data(), static_cast<unsigned>(whole.size()));
    const long wordStatus = word.IsOkay();
    return status == 1000 ? wordStatus : status;
}

// The characters taken are remembered and put back last one first, so the next read meets them
// again in order. With skip 1, "ab cd ef" gives "cd": each round clears word and stops at the
// white space after a word. A skipped comment is not put back.
long CvLowLevelAsciiReader::PeekWord(unsigned skip, CvStdString& word) {
    CvStdVector<char> taken;
    long status = 1000;
    for (unsigned n = 0; n <= skip; ++n) {
        word = "";
        // The input ended before this word.
        if (status != 1000)
            break;
        bool inWord = false;
        char c = 0;
        while ((status = GetChar(c)) == 1000) {
            taken.push_back(c);
            if (IsWhitespace(c) && inWord)
                break;
            if (!IsWhitespace(c)) {
                inWord = true;
                word += c;
            }
        }
    }
    if (taken.IsOkay() != 1000)
        return 1002;
    for (unsigned i = taken.size(); i > 0; --i) {
        const long putBack = PutBackChar(taken[i - 1]);
        if (putBack != 1000)
            return putBack;
    }
    return word.IsOkay() == 1000 ? status : 1002;
}

long CvLowLevelAsciiReader::ReadWordByCharacter(CvStdString& word) {
    word = "";
    long status = 1000;
    for (;;) {
        char c = 0;
        status = GetChar(c);
        if (status != 1000)
            break;
        if (IsWhitespace(c)) {
            status = PutBackChar(c);
            break;
        }
        word += c;
    }
    const long wordStatus = word.IsOkay();
    return status == 1000 ? wordStatus : status;
}

// The mark itself is left unread and escape characters stay in the text. With the mark ';' and the
// escape '?', "a?;b;" gives "a?;b". Only the character directly before a mark is looked at, and a
// mark at the very start gives an empty text.
long CvLowLevelAsciiReader::ReadTextBefore(char mark, char escape, std::string_view& text) {
    if (InBlock()) {
        const char* first = m_next;
        const char* end = first;
        while (end != m_last && !(*end == mark && (end == first || end[-1] != escape)))
            ++end;
        if (end != m_last && !(m_skipComments && std::find(first, end, '/') != end)) {
            TakeBlockUpTo(end);
            text = std::string_view(first, static_cast<std::size_t>(end - first));
            return 1000;
        }
    }
    m_collected = "";
    char previous = 0;
    for (;;) {
        char c = 0;
        long status = GetChar(c);
        if (status != 1000)
            return status;
        if (c == mark && previous != escape) {
            status = PutBackChar(c);
            if (status != 1000)
                return status;
            break;
        }
        m_collected += c;
        previous = c;
    }
    if (m_collected.IsOkay() != 1000)
        return 1002;
    text = std::string_view(m_collected.begin(), m_collected.length());
    return 1000;
}

long CvLowLevelAsciiReader::ReadTextBefore(char mark, char escape, CvStdString& text) {
    std::string_view collected;
    const long status = ReadTextBefore(mark, escape, collected);
    if (status != 1000)
        return status;
    text.assign(collected.data(), static_cast<unsigned>(collected.size()));
    return text.IsOkay();
}

bool CvLowLevelAsciiReader::EndOfFile() const {
    cv_assert(m_input != nullptr, kSourceFile, __LINE__);
    // The owned file is read ahead by whole blocks, so its own end flag can be set while
    // characters still wait in the block. m_ended is set only when a read brings nothing.
    return m_ownsInput ? m_ended : m_input->EndOfFile();
}

long CvLowLevelAsciiReader::GetRawChar(char& c) {
    cv_assert(m_input != nullptr, kSourceFile, __LINE__);
    bool fromBlock = false;
    if (m_pushedBack.size() > 0) {
        c = m_pushedBack.back();
        m_pushedBack.pop_back();
    } else if (m_ownsInput) {
        if (m_next == m_last && ReadBlock() != 1000)
            return 1001;
        c = *m_next++;
        fromBlock = true;
    } else {
        if (m_input->EndOfFile())
            return 1001;
        const long status = m_input->GetChar(c);
        if (status != 1000)
            return status;
        // An input may return 1000 although it has just met its end, as CvLowLevelAsciiFileInput
        // does, so the flag is tested again before c counts as read.
        if (m_input->EndOfFile())
            return 1001;
    }
    // A character of the block is kept by the block until the block moves on.
    if (m_keeping && !(m_ownsInput && fromBlock)) {
        KeepTakenBlockText();
        m_kept.push_back(c);
    }
    return 1000;
}

void CvLowLevelAsciiReader::KeepTakenBlockText() {
    // The start mark moves on even when nothing is copied, so text passed while keeping is off is
    // not picked up later.
    if (!m_keeping || m_next == m_keptFrom || m_kept.IsOkay() != 1000) {
        m_keptFrom = m_next;
        return;
    }
    const unsigned kept = m_kept.size();
    const unsigned count = static_cast<unsigned>(m_next - m_keptFrom);
    m_kept.resize(kept + count);
    if (m_kept.IsOkay() == 1000)
        std::memcpy(&m_kept[kept], m_keptFrom, count);
    m_keptFrom = m_next;
}

long CvLowLevelAsciiReader::ReadBlock() {
    if (m_ended)
        return 1001;
    KeepTakenBlockText();
    // Only a reader that owns its input gets here, and Open creates that input as a
    // CvLowLevelAsciiFileInput, so the cast holds.
    const unsigned count =
        static_cast<CvLowLevelAsciiFileInput*>(m_input)->ReadBlock(m_block, kBlockSize);
    m_next = m_keptFrom = m_block;
    m_last = m_block + count;
    // A short block is still handed out. Only an empty one ends the input, and later calls then
    // return at once.
    m_ended = count == 0;
    return m_ended ? 1001 : 1000;
}

long CvLowLevelAsciiReader::SkipCommentBody() {
    bool afterStar = false;
    for (;;) {
        char c = 0;
        const long status = GetRawChar(c);
        if (status != 1000)
            return status;
        if (afterStar && c == '/')
            return 1000;
        afterStar = c == '*';
    }
}

// The caller must have checked that first is a digit or a sign. Null means that the token cannot
// be settled within the block; value and converted are then unchanged. Otherwise the caller takes
// the text up to the returned end, even if converted is false.
template <class T>
inline const char* CvLowLevelAsciiReader::ScanInteger(const char* first, T& value,
                                                      bool& converted) const {
    // The digits are summed as they are scanned; the sum serves a token of up to eighteen
    // characters, whose magnitude a 64-bit integer holds, and a longer one is converted anew.
    std::uint64_t magnitude = IsDigit(*first) ? static_cast<unsigned>(*first - '0') : 0u;
    const char* end = first + 1;
    for (; end != m_last && IsDigit(*end); ++end)
        magnitude = 10 * magnitude + static_cast<unsigned>(*end - '0');
    if (!EndsToken(end))
        return nullptr;
    // Eighteen digits give at most 10^18 - 1, which is below 2^63. For a longer token the unsigned
    // sum may have wrapped around, so it is ignored.
    converted = end - first <= 18 ? MagnitudeToInteger(*first == '-', magnitude, value)
                                  : CvDecimalPrefixToInteger(first, end, value);
    return end;
}

// The number ends at the first character that is not a digit: "12ab" gives 12 and leaves "ab". For
// a 32-bit int, "3000000000" returns 1001 with its digits already taken.
template <class T> inline long CvLowLevelAsciiReader::ReadInteger(T& value) {
    long status = SkipToToken();
    if (status != 1000)
        return status;
    if (InBlock() && (IsDigit(*m_next) || IsSign(*m_next))) {
        bool converted = false;
        if (const char* end = ScanInteger(m_next, value, converted)) {
            TakeBlockUpTo(end);
            return converted ? 1000 : 1001;
        }
    }
    char c = 0;
    status = GetChar(c);
    if (status != 1000)
        return status;
    if (!IsDigit(c) && !IsSign(c))
        return 1001;
    CvStdString text;
    do {
        text += c;
        status = GetChar(c);
        if (status != 1000)
            return status;
    } while (IsDigit(c));
    status = PutBackChar(c);
    if (status != 1000)
        return status;
    if (text.IsOkay() != 1000)
        return 1002;
    return CvDecimalPrefixToInteger(text.begin(), text.end(), value) ? 1000 : 1001;
}

// An attached input belongs to the caller and is only forgotten. Clearing the block pointers
// leaves m_next equal to m_last, so no character of the freed block can be read.
void CvLowLevelAsciiReader::ReleaseInput() {
    if (m_ownsInput)
        delete m_input;
    CvFree(m_block);
    m_input = nullptr;
    m_ownsInput = false;
    m_block = nullptr;
    m_next = m_last = m_keptFrom = nullptr;
    m_ended = false;
}
