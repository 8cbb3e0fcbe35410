#include "CvFFD.h"

#include "iwos_ErrorMessage.h"

#include <cstring>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvFFD";

// Passes the line on and starts an empty one.
long PassLine(CvStdString& line, CvFFDStringReceptacle& receiver) {
    const long status = receiver.PassString(line);
    if (status != 1000)
        return status;
    line = "";
    return line.IsOkay();
}

// Makes room for a string's text: keeps its count and "H" on one line, then fills lines to
// exactly maximumLength with its head until the rest and one more character fit.
long BreakString(CvStdString& text, unsigned maximumLength, CvStdString& line,
                 CvFFDStringReceptacle& receiver) {
    const unsigned h = text.find('H');
    if (h != CvStdString::npos && line.length() + h + 1 > maximumLength) {
        const long status = PassLine(line, receiver);
        if (status != 1000)
            return status;
    }
    while (text.length() + line.length() + 1 > maximumLength) {
        // A line already past the maximum (a long value placed alone) takes nothing more.
        const unsigned room = line.length() < maximumLength ? maximumLength - line.length() : 0;
        line += CvStdString(text, 0, room);
        text.erase(0u, room);
        if (line.IsOkay() != 1000)
            return 1002;
        const long status = PassLine(line, receiver);
        if (status != 1000)
            return status;
    }
    return 1000;
}

} // namespace

CvFreeFormattedData::CvFreeFormattedData(const CvFreeFormattedData& other)
    : CvNewDelete(), m_tags(other.m_tags), m_values(other.m_values) {
    // Half a copy would share the other list's strings; a failed copy keeps nothing.
    if (m_tags.IsOkay() != 1000 || m_values.IsOkay() != 1000) {
        m_tags.MarkInError();
        m_values.MarkInError();
        return;
    }
    const unsigned count = Size();
    for (unsigned i = 0; i < count; ++i) {
        if (m_tags[i] != CvFFDString)
            continue;
        char* copy = OwnString(m_values[i].GetString());
        if (!copy)
            m_tags[i] = CvFFDStringFailed;
        m_values[i] = CvFFDData(static_cast<const char*>(copy));
    }
}

CvFreeFormattedData::~CvFreeFormattedData() {
    FreeStrings();
}

long CvFreeFormattedData::AddDefault() {
    return Add(CvFFDDefault, CvFFDData());
}

long CvFreeFormattedData::AddInteger(int value) {
    return Add(CvFFDInteger, CvFFDData(value));
}

long CvFreeFormattedData::AddReal(double value) {
    return Add(CvFFDReal, CvFFDData(value));
}

long CvFreeFormattedData::AddString(const CvStdString& value) {
    if (value.IsOkay() != 1000)
        return 1002;
    char* copy = OwnString(value.c_str());
    if (!copy) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = Add(CvFFDString, CvFFDData(static_cast<const char*>(copy)));
    if (status != 1000)
        ReleaseNewestString();
    return status;
}

long CvFreeFormattedData::Reserve(unsigned count) {
    const unsigned size = Size();
    if (count <= size)
        return 1000;
    // Growing the lists to count entries and back keeps the room and the entries.
    m_tags.resize(count);
    m_values.resize(count);
    m_tags.resize(size);
    m_values.resize(size);
    return m_tags.IsOkay() != 1000 || m_values.IsOkay() != 1000 ? 1002 : 1000;
}

unsigned CvFreeFormattedData::Size() const {
    // Only a failed growth leaves the two apart; then only whole entries count.
    m_tags.IsOkay();
    m_values.IsOkay();
    const unsigned tags = m_tags.size();
    const unsigned values = m_values.size();
    return tags < values ? tags : values;
}

CvFFDTaggedDataType CvFreeFormattedData::GetTag(unsigned i) const {
    cv_assert(i < Size(), kSourceFile, __LINE__);
    return static_cast<CvFFDTaggedDataType>(m_tags[i]);
}

int CvFreeFormattedData::GetInteger(unsigned i) const {
    cv_assert(i < Size(), kSourceFile, __LINE__);
    return m_values[i].GetInteger();
}

double CvFreeFormattedData::GetReal(unsigned i) const {
    cv_assert(i < Size(), kSourceFile, __LINE__);
    return m_values[i].GetReal();
}

const char* CvFreeFormattedData::GetString(unsigned i) const {
    cv_assert(i < Size(), kSourceFile, __LINE__);
    return m_values[i].GetString();
}

void CvFreeFormattedData::IncrementInteger(unsigned i) {
    if (i < Size() && m_tags[i] == CvFFDInteger)
        m_values[i].IncrementInteger();
}

long CvFreeFormattedData::IsOkay() const {
    if (m_tags.IsOkay() != 1000 || m_values.IsOkay() != 1000)
        return 1002;
    for (char tag : m_tags) {
        if (tag == CvFFDStringFailed)
            return 1001;
    }
    return 1000;
}

bool CvFreeFormattedData::operator==(const CvFreeFormattedData& other) const {
    const unsigned count = Size();
    if (count != other.Size() || m_tags.size() != m_values.size() ||
        other.m_tags.size() != other.m_values.size())
        return false;
    for (unsigned i = 0; i < count; ++i) {
        if (m_tags[i] != other.m_tags[i])
            return false;
        const CvFFDData& a = m_values[i];
        const CvFFDData& b = other.m_values[i];
        bool equal = true;
        switch (m_tags[i]) {
        case CvFFDString:
            equal = std::strcmp(a.GetString(), b.GetString()) == 0;
            break;
        case CvFFDReal:
            equal = a.GetReal() == b.GetReal();
            break;
        case CvFFDInteger:
            equal = a.GetInteger() == b.GetInteger();
            break;
        default:
            break;
        }
        if (!equal)
            return false;
    }
    return true;
}

bool CvFreeFormattedData::operator<(const CvFreeFormattedData& other) const {
    m_values.IsOkay();
    other.m_values.IsOkay();
    return m_values.size() < other.m_values.size();
}

long CvFreeFormattedData::CreateStrings(const CvStdString& prefix, CvFFDDataToString& formatter,
                                        unsigned maximumLength, char delimiter, char terminator,
                                        CvFFDStringReceptacle& receiver) const {
    CvStdString line(prefix);
    if (line.IsOkay() != 1000)
        return 1002;
    long status = cv_assert2(line.length() < maximumLength, kSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    const unsigned count = Size();
    for (unsigned i = 0; i < count; ++i) {
        CvStdString text;
        bool isString = false;
        status = formatter.Make(GetTag(i), m_values[i], text, isString);
        if (status != 1000)
            return status;
        if (isString) {
            status = BreakString(text, maximumLength, line, receiver);
            if (status != 1000)
                return status;
        }
        // A value that is not a string is never broken: it starts a new line when it does not
        // fit, and one longer than a whole line makes that line longer than the maximum.
        if (text.length() + line.length() + 1 > maximumLength) {
            status = PassLine(line, receiver);
            if (status != 1000)
                return status;
        }
        line += text;
        if (i + 1 < count)
            line += delimiter;
        if (line.IsOkay() != 1000)
            return 1002;
    }
    if (terminator != '\0')
        line += terminator;
    if (line.IsOkay() != 1000)
        return 1002;
    return receiver.PassString(line);
}

long CvFreeFormattedData::Add(CvFFDTaggedDataType tag, const CvFFDData& value) {
    m_tags.push_back(static_cast<char>(tag));
    if (m_tags.IsOkay() != 1000)
        return 1002;
    m_values.push_back(value);
    return m_values.IsOkay();
}

// Each owned text sits behind a link to the text owned before it, so that every text is freed
// even after a failed growth has emptied the value vectors.
char* CvFreeFormattedData::OwnString(const char* text) {
    const std::size_t length = std::strlen(text);
    if (length > UINT32_MAX - sizeof(void*) - 1)
        return nullptr;
    void* block = CvAllocate(static_cast<unsigned>(sizeof(void*) + length + 1), 1);
    if (!block)
        return nullptr;
    std::memcpy(block, &m_strings, sizeof(void*));
    m_strings = block;
    char* copy = static_cast<char*>(block) + sizeof(void*);
    std::memcpy(copy, text, length + 1);
    return copy;
}

void CvFreeFormattedData::ReleaseNewestString() {
    void* previous = nullptr;
    std::memcpy(&previous, m_strings, sizeof(void*));
    CvFree(m_strings);
    m_strings = previous;
}

void CvFreeFormattedData::FreeStrings() {
    while (m_strings)
        ReleaseNewestString();
}

bool CvFFDIterator::IsDefault() const {
    return m_position >= m_data->Size() || m_data->GetTag(m_position) == CvFFDDefault;
}

int CvFFDIterator::GetInteger(int defaultValue) {
    if (IsDefault())
        return defaultValue;
    if (m_data->GetTag(m_position) == CvFFDInteger)
        return m_data->GetInteger(m_position);
    m_wrongType = true;
    return defaultValue;
}

unsigned CvFFDIterator::GetUnsignedInteger(unsigned defaultValue) {
    if (IsDefault())
        return defaultValue;
    const int value = GetInteger(0);
    if (value >= 0)
        return static_cast<unsigned>(value);
    m_wrongType = true;
    return defaultValue;
}

bool CvFFDIterator::GetLogical(bool defaultValue) {
    if (IsDefault())
        return defaultValue;
    const int value = GetInteger(0);
    if (value == 0 || value == 1)
        return value == 1;
    m_wrongType = true;
    return defaultValue;
}

double CvFFDIterator::GetReal(double defaultValue) {
    if (IsDefault())
        return defaultValue;
    switch (m_data->GetTag(m_position)) {
    case CvFFDReal:
        return m_data->GetReal(m_position);
    case CvFFDInteger:
        return m_data->GetInteger(m_position);
    default:
        m_wrongType = true;
        return defaultValue;
    }
}

CvStdString CvFFDIterator::GetString(const CvStdString& defaultValue) {
    if (IsDefault())
        return defaultValue;
    if (m_data->GetTag(m_position) == CvFFDString)
        return CvStdString(m_data->GetString(m_position));
    m_wrongType = true;
    return defaultValue;
}

long CvFFDIterator::operator++(int) {
    if (m_position < m_data->Size())
        ++m_position;
    return m_wrongType ? 2021 : 1000;
}

long CvFFDDataToString::Make(CvFFDTaggedDataType tag, const CvFFDData& value, CvStdString& text,
                             bool& isString) {
    isString = false;
    switch (tag) {
    case CvFFDDefault:
        text = "";
        break;
    case CvFFDString:
        text = FormatString(value.GetString());
        break;
    case CvFFDReal:
        text = FormatReal(value.GetReal());
        break;
    case CvFFDInteger:
        text = FormatInteger(value.GetInteger());
        break;
    default:
        cv_failure("CvFFDData::GetStringForm hit random state", kSourceFile, __LINE__);
    }
    return text.IsOkay();
}

long CvFFDStringReceptacle::PassString(const CvStdString&) {
    cv_failure("Pure virtual function CvFFDStringReceptacle::GetString called", kSourceFile,
               __LINE__);
}
