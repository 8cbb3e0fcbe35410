#pragma once

// The typed token reader that every SAT record reads its fields through. It carries the SAT
// version of the file, which many record layouts depend on.

#include "CvCommon.h"

class CvStdString;
struct CvSatInterval;
struct CvSatPosition;
struct CvSatUnitVector;
struct CvSatVector;

class CvSatAbstractInput : public CvNewDelete {
public:
    CvSatAbstractInput() = default;
    CvSatAbstractInput(const CvSatAbstractInput&) = delete;
    CvSatAbstractInput& operator=(const CvSatAbstractInput&) = delete;
    virtual ~CvSatAbstractInput();

    // An integer that must not be negative (1001 otherwise; value then unchanged).
    virtual long ReadInt(unsigned& value);
    virtual long ReadInt(int& value) = 0;
    virtual long ReadLong(long& value) = 0;
    virtual long ReadReal(double& value) = 0;
    virtual long ReadString(CvStdString& text) = 0;
    virtual long ReadWord(CvStdString& word) = 0;
    virtual long ReadEnum(CvStdString& word) { return ReadWord(word); }
    virtual long ReadId(CvStdString& word) { return ReadWord(word); }
    // A record pointer "$n"; -1 is the null pointer.
    virtual long ReadPointer(int& index) = 0;
    virtual long ReadBool(bool& value) = 0;
    // A word that is falseWord or "0" (false), or trueWord or "1" (true).
    virtual long ReadLogical(bool& value, const CvStdString& falseWord,
                             const CvStdString& trueWord) = 0;
    virtual long ReadInterval(CvSatInterval& interval) = 0;
    virtual long ReadPosition(CvSatPosition& position) = 0;
    virtual long ReadVector(CvSatVector& vector) = 0;
    virtual long ReadUnitVector(CvSatUnitVector& vector) = 0;
    virtual long ReadSubtypeStart() = 0;
    virtual long ReadSubtypeEnd() = 0;
    // The rest of a record up to, not including, its terminator.
    virtual long ReadUnknownData(CvStdString& text) = 0;
    virtual long ReadTerminator() = 0;

    // The SAT version of the file; set from the header before any record is read.
    unsigned GetVersion() const { return m_version; }
    void SetVersion(unsigned version) { m_version = version; }

private:
    unsigned m_version = 0;
};
