#include "CvLowLevelAsciiReader.h"

#include "CvLowLevelAsciiInput.h"
#include "CvNumberText.h"
#include "CvStdString.h"

#include "iwos_ErrorMessage.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvLowLevelAsciiReader";

// White space of the C locale, whatever locale the process runs in.
bool IsWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSign(char c) {
    return c == '+' || c == '-';
}

bool IsRealCharacter(char c) {
    return IsDigit(c) || IsSign(c) || c == '.' || c == 'E' || c == 'e';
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

CvLowLevelAsciiReader& CvLowLevelAsciiReader::operator=(CvLowLevelAsciiReader&& other) {
    if (this == &other)
        return *this;
    ReleaseInput();
    m_input = other.m_input;
    m_ownsInput = other.m_ownsInput;
    m_skipComments = other.m_skipComments;
    m_allowWhitespaceInDoubles = other.m_allowWhitespaceInDoubles;
    m_keeping = other.m_keeping;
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
    return *this;
}

CvLowLevelAsciiReader::~CvLowLevelAsciiReader() {
    ReleaseInput();
}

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

long CvLowLevelAsciiReader::AttachInput(CvLowLevelAsciiInput& input) {
    ReleaseInput();
    m_input = &input;
    return 1000;
}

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
    ReleaseInput();
    m_input = input;
    m_ownsInput = true;
    return 1000;
}

long CvLowLevelAsciiReader::GetChar(char& c) {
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

long CvLowLevelAsciiReader::PutBackChar(char c) {
    if (m_keeping && m_kept.IsOkay() == 1000 && m_kept.size() > 0)
        m_kept.pop_back();
    m_pushedBack.push_back(c);
    return m_pushedBack.IsOkay();
}

void CvLowLevelAsciiReader::KeepText() {
    m_keeping = true;
    if (m_kept.IsOkay() == 1000)
        m_kept.clear();
}

long CvLowLevelAsciiReader::TakeKeptText(CvStdString& text) {
    m_keeping = false;
    if (m_kept.IsOkay() != 1000)
        return 1002;
    text = CvStdString(m_kept.size() > 0 ? &m_kept[0] : "", m_kept.size());
    m_kept.clear();
    return text.IsOkay();
}

long CvLowLevelAsciiReader::SkipWhitespace() {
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
    char c = 0;
    long status = GetFirstTokenChar(c);
    if (status != 1000)
        return status;
    // A lower-case L where a number begins is taken for the digit one.
    if (c == 'l')
        c = '1';
    if (!IsDigit(c) && !IsSign(c))
        return 1001;
    CvStdString text;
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

long CvLowLevelAsciiReader::ReadWord(CvStdString& word) {
    word = "";
    long status = SkipWhitespace();
    if (status != 1000)
        return status;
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

bool CvLowLevelAsciiReader::EndOfFile() const {
    cv_assert(m_input != nullptr, kSourceFile, __LINE__);
    return m_input->EndOfFile();
}

long CvLowLevelAsciiReader::GetRawChar(char& c) {
    cv_assert(m_input != nullptr, kSourceFile, __LINE__);
    if (m_pushedBack.size() > 0) {
        c = m_pushedBack.back();
        m_pushedBack.pop_back();
    } else {
        if (m_input->EndOfFile())
            return 1001;
        const long status = m_input->GetChar(c);
        if (status != 1000)
            return status;
        if (m_input->EndOfFile())
            return 1001;
    }
    if (m_keeping)
        m_kept.push_back(c);
    return 1000;
}

long CvLowLevelAsciiReader::GetFirstTokenChar(char& c) {
    const long status = SkipWhitespace();
    return status == 1000 ? GetChar(c) : status;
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

template <class T> long CvLowLevelAsciiReader::ReadInteger(T& value) {
    char c = 0;
    long status = GetFirstTokenChar(c);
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

void CvLowLevelAsciiReader::ReleaseInput() {
    if (m_ownsInput)
        delete m_input;
    m_input = nullptr;
    m_ownsInput = false;
}
