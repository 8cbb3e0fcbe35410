#include "CvIgesReader.h"

#include "CvFFD.h"
#include "CvNumberText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvIgesReader";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsExponentMark(char c) {
    return c == 'D' || c == 'd' || c == 'E' || c == 'e';
}

// The index of the first character of text at or after i that is not a digit (length when
// none). Eight characters are tested at once while the text holds them: a byte is a digit when
// its high nibble is 3 and stays 3 after adding 6 (a byte that would carry into the next one has
// a high nibble of F, so the test of its own byte already fails).
unsigned SkipDigits(const char* text, unsigned length, unsigned i) {
    constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0u;
    constexpr std::uint64_t kSixes = 0x0606060606060606u;
    constexpr std::uint64_t kThrees = 0x3333333333333333u;
    while (length - i >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + i, 8);
        if (((word & kHighNibbles) | (((word + kSixes) & kHighNibbles) >> 4)) != kThrees)
            break;
        i += 8;
    }
    while (i < length && IsDigit(text[i]))
        ++i;
    return i;
}

// The number of times delimiter occurs in text, eight characters at a time while the text holds
// them: the bytes equal to the delimiter become zero bytes, each of which is marked by its high
// bit (no carry crosses a byte), and the marks are summed by one multiplication.
unsigned CountDelimiters(const char* text, unsigned length, char delimiter) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(delimiter);
    unsigned count = 0;
    unsigned i = 0;
    for (; length - i >= 8; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + i, 8);
        const std::uint64_t x = word ^ pattern;
        const std::uint64_t zeros = ~(((x & kLow7) + kLow7) | x) & ~kLow7;
        count += static_cast<unsigned>(((zeros >> 7) * kOnes) >> 56);
    }
    for (; i < length; ++i)
        count += text[i] == delimiter;
    return count;
}

} // namespace

// Walks one free-formatted text character by character and appends its values.
class CvIgesFreeFormattedParser {
public:
    CvIgesFreeFormattedParser(CvFreeFormattedData& out, char parameterDelimiter,
                              char recordDelimiter, CvStdVector<unsigned>* miscounted)
        : m_out(&out), m_parameterDelimiter(parameterDelimiter), m_recordDelimiter(recordDelimiter),
          m_miscounted(miscounted) {}

    long Parse(const char* text, unsigned length);

private:
    enum State {
        kStart = 0,    // at the start of a value
        kDone = 1,     // the record delimiter was seen
        kInteger = 2,  // integer digits
        kFraction = 3, // real: after the decimal point
        kExponent = 4, // real: after the exponent mark
        kString = 5,   // string: after the "H" of a Hollerith count
    };

    // Most values are short: their characters are kept in place, and only a longer one moves to
    // a string.
    static constexpr unsigned kShortValue = 64;

    // Ends the value in progress at a delimiter; other characters are dropped.
    long HandleDelimiter(char c);
    long ProcessAccumulator();
    // Appends the number of the text [first, last) read in state (integer, fraction or
    // exponent); a number that does not fit its type is kept as an empty field.
    long AddNumber(State state, const char* first, const char* last);
    long Accumulate(char c) {
        if (m_length < kShortValue && !m_long) {
            m_short[m_length++] = c;
            return 1000;
        }
        return AccumulateLong(c);
    }
    long AccumulateLong(char c);
    void ClearAccumulator() {
        m_length = 0;
        m_long = false;
    }
    const char* AccumulatedBegin() const { return m_long ? m_accumulator.begin() : m_short; }
    const char* AccumulatedEnd() const { return m_long ? m_accumulator.end() : m_short + m_length; }
    // Takes a plain number that starts at position i of text (an optional sign, digits, an
    // optional point and digits, an optional exponent mark, sign and digits) and the delimiter
    // after it, as the character walk would, moving i past them. Anything else, or a number that
    // runs to the end of the text, is left to the walk (false).
    bool TakePlainNumber(const char* text, unsigned length, unsigned& i, long& status);
    // Takes the characters of a Hollerith string from position i of text; the index after them.
    unsigned TakeString(const char* text, unsigned length, unsigned i);
    // Whether only blanks stand between position i of text and a delimiter or the end.
    bool EndsAtDelimiter(const char* text, unsigned length, unsigned i) const;
    bool IsDelimiter(char c) const { return c == m_parameterDelimiter || c == m_recordDelimiter; }

    CvFreeFormattedData* m_out;
    char m_parameterDelimiter;
    char m_recordDelimiter;
    // When set, a Hollerith count that does not end at a delimiter is not trusted: the string
    // runs to the next delimiter instead, and its value index is listed here.
    CvStdVector<unsigned>* m_miscounted;
    State m_state = kStart;
    char m_short[kShortValue];
    unsigned m_length = 0;
    // The value has outgrown m_short and is in m_accumulator.
    bool m_long = false;
    CvStdString m_accumulator;
    // A taken Hollerith string.
    CvStdString m_string;
    // In the string state: the counted characters have been taken, and what follows up to the
    // next delimiter is dropped.
    bool m_stringTaken = false;
};

long CvIgesFreeFormattedParser::Parse(const char* text, unsigned length) {
    unsigned i = 0;
    long status = 1000;
    while (i < length && m_state != kDone && status == 1000) {
        const char c = text[i];
        switch (m_state) {
        case kStart:
            // Blanks between values are dropped (unless the file made the blank a delimiter).
            if (c == ' ' && !IsDelimiter(c)) {
                do
                    ++i;
                while (i < length && text[i] == ' ');
                continue;
            }
            if ((IsDigit(c) || c == '+' || c == '-' || c == '.') &&
                TakePlainNumber(text, length, i, status))
                continue;
            if (IsDigit(c) || c == '+' || c == '-') {
                status = Accumulate(c);
                m_state = kInteger;
            } else if (c == '.') {
                status = Accumulate(c);
                m_state = kFraction;
            } else {
                status = HandleDelimiter(c);
            }
            break;
        case kInteger:
            if (IsDigit(c) || c == '.') {
                status = Accumulate(c);
                if (c == '.')
                    m_state = kFraction;
            } else if (IsExponentMark(c)) {
                status = Accumulate('e');
                m_state = kExponent;
            } else if (c == 'H') {
                m_state = kString;
                m_stringTaken = false;
            } else {
                status = HandleDelimiter(c);
            }
            break;
        case kFraction:
            if (IsDigit(c) || c == '+' || c == '-') {
                status = Accumulate(c);
            } else if (IsExponentMark(c)) {
                status = Accumulate('e');
                m_state = kExponent;
            } else {
                status = HandleDelimiter(c);
            }
            break;
        case kExponent:
            if (c == m_parameterDelimiter || c == m_recordDelimiter)
                status = HandleDelimiter(c);
            else
                status = Accumulate(c);
            break;
        case kString:
            if (!m_stringTaken) {
                i = TakeString(text, length, i);
                continue;
            }
            status = HandleDelimiter(c);
            break;
        default:
            cv_failure("CvIgesFreeFormattedParser::Parse hit random state", kSourceFile, __LINE__);
        }
        ++i;
    }
    if (status != 1000)
        return status;
    if (m_state == kString && !m_stringTaken)
        TakeString(text, length, length);
    return m_state == kDone ? 1000 : ProcessAccumulator();
}

bool CvIgesFreeFormattedParser::TakePlainNumber(const char* text, unsigned length, unsigned& i,
                                                long& status) {
    const auto skipDigits = [&](unsigned j) { return SkipDigits(text, length, j); };
    unsigned j = i;
    if (text[j] == '+' || text[j] == '-')
        ++j;
    j = skipDigits(j);
    State state = kInteger;
    if (j < length && text[j] == '.') {
        state = kFraction;
        j = skipDigits(j + 1);
    }
    unsigned mark = length;
    if (j < length && IsExponentMark(text[j])) {
        state = kExponent;
        mark = j++;
        if (j < length && (text[j] == '+' || text[j] == '-'))
            ++j;
        j = skipDigits(j);
    }
    if (j >= length || !IsDelimiter(text[j]) || j - i > kShortValue)
        return false;
    // The number is read where it stands; only a "D" exponent mark, which the conversion does
    // not know, is first turned into "e" in a copy.
    const char* first = text + i;
    const char* last = text + j;
    if (mark < length && (text[mark] == 'D' || text[mark] == 'd')) {
        std::copy(first, last, m_short);
        m_short[mark - i] = 'e';
        first = m_short;
        last = m_short + (j - i);
    }
    status = AddNumber(state, first, last);
    m_state = text[j] == m_parameterDelimiter ? kStart : kDone;
    i = j + 1;
    return true;
}

unsigned CvIgesFreeFormattedParser::TakeString(const char* text, unsigned length, unsigned i) {
    const unsigned available = length - i;
    unsigned taken = available;
    long long count = 0;
    const char* first = AccumulatedBegin();
    const char* last = AccumulatedEnd();
    const bool negative = first != last && *first == '-';
    // A negative count takes nothing; one too large to read takes the rest of the text.
    if (negative)
        taken = 0;
    else if (CvDecimalPrefixToInteger(first, last, count) &&
             count < static_cast<long long>(available))
        taken = static_cast<unsigned>(count);
    if (m_miscounted && !EndsAtDelimiter(text, length, i + taken)) {
        taken = 0;
        while (i + taken < length && !IsDelimiter(text[i + taken]))
            ++taken;
        m_miscounted->push_back(m_out->Size());
    }
    m_string = CvStdString(text + i, taken);
    m_stringTaken = true;
    return i + taken;
}

bool CvIgesFreeFormattedParser::EndsAtDelimiter(const char* text, unsigned length,
                                                unsigned i) const {
    while (i < length && text[i] == ' ')
        ++i;
    return i == length || IsDelimiter(text[i]);
}

long CvIgesFreeFormattedParser::AccumulateLong(char c) {
    if (!m_long) {
        m_accumulator = CvStdString(m_short, m_length);
        m_long = true;
    }
    m_accumulator += c;
    return m_accumulator.IsOkay();
}

long CvIgesFreeFormattedParser::HandleDelimiter(char c) {
    const bool parameter = c == m_parameterDelimiter;
    if (!parameter && c != m_recordDelimiter)
        return 1000;
    const long status = ProcessAccumulator();
    ClearAccumulator();
    m_state = parameter ? kStart : kDone;
    return status;
}

long CvIgesFreeFormattedParser::AddNumber(State state, const char* first, const char* last) {
    if (state == kInteger) {
        int value = 0;
        return CvDecimalPrefixToInteger(first, last, value) ? m_out->AddInteger(value)
                                                            : m_out->AddDefault();
    }
    double value = 0.0;
    return CvDecimalTextToReal(first, last, value) ? m_out->AddReal(value) : m_out->AddDefault();
}

long CvIgesFreeFormattedParser::ProcessAccumulator() {
    if (m_long && m_accumulator.IsOkay() != 1000)
        return 1002;
    const char* first = AccumulatedBegin();
    const char* last = AccumulatedEnd();
    switch (m_state) {
    case kStart:
        return m_out->AddDefault();
    case kInteger:
    case kFraction:
    case kExponent:
        return AddNumber(m_state, first, last);
    case kString:
        return m_out->AddString(m_string);
    case kDone:
        cv_failure("Reached CvIgesFreeFormattedParser::ProcessAccumulator in DONE state",
                   kSourceFile, __LINE__);
    default:
        cv_failure("Reached CvIgesFreeFormattedParser::ProcessAccumulator in random state",
                   kSourceFile, __LINE__);
    }
}

long ParseIgesFFDText(const char* text, unsigned length, char parameterDelimiter,
                      char recordDelimiter, CvFreeFormattedData& out,
                      CvStdVector<unsigned>* miscounted) {
    // Each value but the last ends at a parameter delimiter: their count bounds the values, so
    // the list is sized once.
    const long status =
        out.Reserve(out.Size() + 1 + CountDelimiters(text, length, parameterDelimiter));
    if (status != 1000)
        return status;
    CvIgesFreeFormattedParser parser(out, parameterDelimiter, recordDelimiter, miscounted);
    return parser.Parse(text, length);
}

long ParseIgesFFDString(const CvStdString& text, char parameterDelimiter, char recordDelimiter,
                        CvFreeFormattedData& out, CvStdVector<unsigned>* miscounted) {
    if (text.IsOkay() != 1000)
        return 1002;
    const long status = ParseIgesFFDText(text.begin(), text.length(), parameterDelimiter,
                                         recordDelimiter, out, miscounted);
    return status == 1000 && miscounted ? miscounted->IsOkay() : status;
}
