#pragma once

// The SAT token reader over text: the lexical rules of the low-level reader, and the SAT forms
// of strings, pointers, logicals, intervals, braces, terminators and unread record text.

#include "CvLowLevelAsciiReader.h"
#include "CvOptional.h"
#include "CvSatAbstractInput.h"

class CvLowLevelAsciiInput;

class CvSatStandardASCIIInput : public CvSatAbstractInput {
public:
    CvSatStandardASCIIInput() = default;

    // Reads the named file, which the input owns: 1000, 1001 when it does not open, 1002 for a
    // name in its error state or when the file input cannot be allocated.
    long Open(const CvStdString& fileName);
    // Reads from a source the caller owns and keeps; 1000.
    long AttachInput(CvLowLevelAsciiInput& input);

    using CvSatAbstractInput::ReadInt;
    long ReadInt(int& value) override;
    long ReadLong(long& value) override;
    long ReadReal(double& value) override;
    // "@n text" or "n text": n characters taken as they are after one white-space character.
    long ReadString(CvStdString& text) override;
    long ReadWord(CvStdString& word) override;
    long ReadWord(std::string_view& word) override { return m_reader.ReadWord(word); }
    long ReadPointer(int& index) override;
    // Below version 200 an integer (non-zero is true); from 200 one of the words "no_rotate",
    // "no_reflect" and "no_shear", each false.
    long ReadBool(bool& value) override;
    using CvSatAbstractInput::ReadLogical;
    long ReadLogical(bool& value, const char* falseWord, const char* trueWord) override;
    // Two halves, each "I" (infinite) or "F" and a real.
    long ReadInterval(CvSatInterval& interval) override;
    long ReadPosition(CvSatPosition& position) override;
    long ReadVector(CvSatVector& vector) override;
    long ReadUnitVector(CvSatUnitVector& vector) override;
    long ReadSubtypeStart() override { return m_reader.TakeMark('{'); }
    long ReadSubtypeEnd() override { return m_reader.TakeMark('}'); }
    // Every character up to the next "#" that does not follow a ".", which stays unread.
    long ReadUnknownData(CvStdString& text) override;
    long ReadUnknownData(std::string_view& text) override {
        return m_reader.ReadTextBefore('#', '.', text);
    }
    long ReadUnknownSubtypeData(CvStdString& text, CvStdVector<CvSatSubtype*>& nested) override;
    long ReadTerminator() override { return m_reader.TakeMark('#'); }
    using CvSatAbstractInput::PeekWord;
    long PeekWord(unsigned skip, CvStdString& word) override {
        return m_reader.PeekWord(skip, word);
    }
    void KeepText() override { m_reader.KeepText(); }
    long TakeKeptText(CvStdString& text) override { return m_reader.TakeKeptText(text); }
    long StopKeepingText() override { return m_reader.StopKeepingText(); }

private:
    long ReadXyz(double& x, double& y, double& z);
    // One half of an interval.
    long ReadBound(CvOptional<double>& bound);

    CvLowLevelAsciiReader m_reader;
};
