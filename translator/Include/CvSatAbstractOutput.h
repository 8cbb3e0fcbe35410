#pragma once

// The typed token writer that every SAT record writes its fields through. It carries the SAT
// version of the file being written, which many record layouts depend on, and the reference
// numbers of the subtypes it has written.

#include "CvCommon.h"
#include "CvSatSubtypeDataExporter.h"
#include "CvSatWord.h"

class CvSatBSplineCurve;
class CvSatBlendSupportBase;
class CvSatBSplineSurface;
class CvSatCurveBase;
class CvSatPcurveBase;
class CvSatSubtype;
class CvSatSurfaceBase;
class CvStdString;
struct CvSatInterval;
struct CvSatPosition;
struct CvSatUnitVector;
struct CvSatVector;

class CvSatAbstractOutput : public CvNewDelete {
public:
    CvSatAbstractOutput() = default;
    CvSatAbstractOutput(const CvSatAbstractOutput&) = delete;
    CvSatAbstractOutput& operator=(const CvSatAbstractOutput&) = delete;
    virtual ~CvSatAbstractOutput();

    virtual long WriteInt(unsigned value) = 0;
    virtual long WriteInt(int value) = 0;
    virtual long WriteLong(long value) = 0;
    virtual long WriteReal(double value) = 0;
    // The string must have been checked since its last change.
    virtual long WriteString(const CvStdString& text) = 0;
    virtual long WriteWord(CvSatWord word) = 0;
    virtual long WriteEnum(CvSatWord word) { return WriteWord(word); }
    virtual long WriteId(CvSatWord word) { return WriteWord(word); }
    virtual long WritePointer(const int& index) = 0;
    virtual long WriteBool(bool value) = 0;
    virtual long WriteLogical(bool value, CvSatWord falseWord, CvSatWord trueWord) = 0;
    virtual long WriteInterval(const CvSatInterval& interval) = 0;
    virtual long WritePosition(const CvSatPosition& position) = 0;
    virtual long WriteVector(const CvSatVector& vector) = 0;
    virtual long WriteUnitVector(const CvSatUnitVector& vector) = 0;
    virtual long WriteSubtypeStart() = 0;
    virtual long WriteSubtypeEnd() = 0;
    virtual long WriteUnknownData(const CvStdString& text) = 0;
    virtual long WriteUnknownSubtypeData(const CvStdString& text) = 0;
    virtual long WriteTerminator() = 0;
    virtual long WriteSequenceNumber(unsigned index) = 0;
    // Breaks a long record into lines where the text form has lines; 1000.
    virtual long WriteNewLine() { return 1000; }

    // The SAT version of the file; set by the header when it has been written.
    unsigned GetVersion() const { return m_version; }
    void SetVersion(unsigned version) { m_version = version; }

    // The subtype in braces the first time this output writes it, "{ ref n }" after that.
    long WriteSubtype(const CvSatSubtype* subtype) {
        return m_exporter.WriteSubtype(*this, subtype);
    }
    // Numbers a subtype that text written as it stood defines, as writing it would.
    long NumberSubtype(const CvSatSubtype* subtype) { return m_exporter.NumberSubtype(subtype); }
    // Makes room for the numbers of the subtypes of table, which the output is to write and which
    // must outlive the writes: 1000, or 1002.
    long ReserveSubtypes(const CvSatSubtypeData& table) { return m_exporter.Reserve(table); }
    // A named definition: its name, then its fields; a null curve or surface is the word
    // "null_curve" or "null_surface". A pcurve must not be null.
    long WriteCurve(const CvSatCurveBase* curve);
    long WriteSurface(const CvSatSurfaceBase* surface);
    long WritePcurve(const CvSatPcurveBase* pcurve);
    // The support's name, then its fields; a support must not be null.
    long WriteBlendSupport(const CvSatBlendSupportBase* support);
    // B-spline blocks; "nullbs" for a null curve or surface.
    long WriteBSplineCurve(unsigned dimension, const CvSatBSplineCurve* curve);
    long WriteBSplineCurveSummary(unsigned dimension, const CvSatBSplineCurve* curve);
    long WriteBSplineSurface(const CvSatBSplineSurface* surface);

private:
    // The definition's name as a word, then its fields.
    template <class Definition> long WriteDefinition(const Definition& definition);

    unsigned m_version = 0;
    CvSatSubtypeDataExporter m_exporter;
};
