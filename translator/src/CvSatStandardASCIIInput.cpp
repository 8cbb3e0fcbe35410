/*
 * Reads values from a text stream through m_reader, most methods handing the request straight on
 * and returning its status, where 1000 means success. Strings, booleans, logicals and intervals
 * have forms of their own and are taken apart here. Compound values are read part by part and stop
 * at the first failure. ReadUnknownSubtypeData gathers text that has no reader of its own, but
 * passes nested braces to ReadSubtype.
 */
#include "CvSatStandardASCIIInput.h"

#include "CvSatValues.h"
#include "CvStdString.h"

#include <string_view>

namespace {

// The same six characters as std::isspace in the C locale, whatever locale the program has set.
bool IsWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

long CvSatStandardASCIIInput::Open(const CvStdString& fileName) {
    return m_reader.Open(fileName);
}

long CvSatStandardASCIIInput::AttachInput(CvLowLevelAsciiInput& input) {
    return m_reader.AttachInput(input);
}

long CvSatStandardASCIIInput::ReadInt(int& value) {
    return m_reader.ReadInt(value);
}

long CvSatStandardASCIIInput::ReadLong(long& value) {
    return m_reader.ReadLong(value);
}

long CvSatStandardASCIIInput::ReadReal(double& value) {
    return m_reader.ReadDouble(value);
}

// Takes an optional '@', a count, one blank and then exactly that many characters: "@5 ab cd" and
// "5 ab cd" both give "ab cd".
long CvSatStandardASCIIInput::ReadString(CvStdString& text) {
    long status = m_reader.SkipWhitespace();
    char c = 0;
    if (status == 1000)
        status = m_reader.GetChar(c);
    if (status == 1000 && c != '@')
        status = m_reader.PutBackChar(c);
    int length = 0;
    if (status == 1000)
        status = m_reader.ReadInt(length);
    if (status == 1000)
        status = m_reader.GetChar(c);
    if (status != 1000)
        return status;
    // Just one blank parts the count from the text. A second one already belongs to the text, so
    // blanks must not be skipped here.
    if (!IsWhitespace(c))
        return 1001;
    // The characters are collected first, so that a text cut short by the end of input leaves
    // the caller's string as it was.
    CvStdString collected;
    for (int i = 0; i < length; ++i) {
        status = m_reader.GetChar(c);
        if (status != 1000)
            return status;
        collected += c;
    }
    if (collected.IsOkay() != 1000)
        return 1002;
    text = collected;
    return text.IsOkay();
}

long CvSatStandardASCIIInput::ReadWord(CvStdString& word) {
    return m_reader.ReadWord(word);
}

// The counterpart of WritePointer, which puts '$' right before the digits: index 12 is written as
// "$12".
long CvSatStandardASCIIInput::ReadPointer(int& index) {
    return m_reader.ReadMarkedInt('$', index);
}

// Below version 200 a boolean is a number, nonzero for true. From 200 on the three words taken all
// give false, and another word returns 1001 with value unchanged.
long CvSatStandardASCIIInput::ReadBool(bool& value) {
    if (GetVersion() < 200) {
        int number = 0;
        const long status = m_reader.ReadInt(number);
        if (status == 1000)
            value = number != 0;
        return status;
    }
    std::string_view word;
    const long status = m_reader.ReadWord(word);
    if (status != 1000)
        return status;
    if (word == "no_rotate" || word == "no_reflect" || word == "no_shear") {
        value = false;
        return 1000;
    }
    return 1001;
}

// The caller supplies the two words of its field, and "0" and "1" are accepted beside them at
// every version. Another word returns 1001 and leaves value as it was.
long CvSatStandardASCIIInput::ReadLogical(bool& value, const char* falseWord,
                                          const char* trueWord) {
    std::string_view word;
    const long status = m_reader.ReadWord(word);
    if (status != 1000)
        return status;
    if (word == falseWord || word == "0") {
        value = false;
        return 1000;
    }
    if (word == trueWord || word == "1" ||
        (std::string_view(trueWord) == "reverse_v" && word == "reversed_v")) {
        value = true;
        return 1000;
    }
    return 1001;
}

long CvSatStandardASCIIInput::ReadInterval(CvSatInterval& interval) {
    const long status = ReadBound(interval.start);
    return status == 1000 ? ReadBound(interval.end) : status;
}

// "I" clears the bound, and "F" announces a number. The interval "F 2.5 I" thus starts at 2.5 and
// has no end.
long CvSatStandardASCIIInput::ReadBound(CvOptional<double>& bound) {
    std::string_view word;
    long status = m_reader.ReadWord(word);
    if (status != 1000)
        return status;
    if (word == "I") {
        bound = CvOptional<double>();
        return 1000;
    }
    if (word != "F")
        return 1001;
    double value = 0.0;
    status = m_reader.ReadDouble(value);
    if (status == 1000)
        bound = value;
    return status;
}

long CvSatStandardASCIIInput::ReadPosition(CvSatPosition& position) {
    return ReadXyz(position.x, position.y, position.z);
}

long CvSatStandardASCIIInput::ReadVector(CvSatVector& vector) {
    return ReadXyz(vector.x, vector.y, vector.z);
}

// The components are taken as written; nothing here scales them to length one.
long CvSatStandardASCIIInput::ReadUnitVector(CvSatUnitVector& vector) {
    return ReadXyz(vector.x, vector.y, vector.z);
}

// Each coordinate goes straight into the caller's variable, so a failure at y leaves x already
// replaced.
long CvSatStandardASCIIInput::ReadXyz(double& x, double& y, double& z) {
    long status = m_reader.ReadDouble(x);
    if (status == 1000)
        status = m_reader.ReadDouble(y);
    if (status == 1000)
        status = m_reader.ReadDouble(z);
    return status;
}

long CvSatStandardASCIIInput::ReadUnknownData(CvStdString& text) {
    return m_reader.ReadTextBefore('#', '.', text);
}

long CvSatStandardASCIIInput::ReadUnknownSubtypeData(CvStdString& text,
                                                     CvStdVector<CvSatSubtype*>& nested) {
    CvStdString collected;
    CvStdVector<CvSatSubtype*> subtypes;
    for (;;) {
        char c = 0;
        long status = m_reader.GetChar(c);
        if (status != 1000)
            return status;
        // Either brace goes back to the reader: the closing one stays for whoever ends this
        // subtype, and the opening one is where ReadSubtype has to begin.
        if (c == '}' || c == '{') {
            status = m_reader.PutBackChar(c);
            if (status != 1000)
                return status;
        }
        if (c == '}')
            break;
        if (c == '{') {
            CvSatSubtype* subtype = nullptr;
            status = ReadSubtype(subtype);
            if (status != 1000)
                return status;
            subtypes.push_back(subtype);
            if (subtypes.IsOkay() != 1000)
                return 1002;
        }
        // After a nested subtype c still holds '{', so a single brace marks its place in the text.
        // The braces and the entries of nested match in order.
        collected += c;
    }
    if (collected.IsOkay() != 1000)
        return 1002;
    // The caller's text and list are first touched here, so a failure while reading leaves both as
    // they were.
    text = collected;
    nested = subtypes;
    if (nested.IsOkay() != 1000)
        return 1002;
    return text.IsOkay();
}
