#pragma once

// The typed token reader that every SAT record reads its fields through. It carries the SAT
// version of the file, which many record layouts depend on, the table that numbers the file's
// subtypes, and the factories that make records, subtypes and definitions from their names.

#include "CvCommon.h"
#include "CvStdVector.h"

#include <string_view>

class CvSatBSplineCurve;
class CvSatBlendSupportBase;
class CvSatBSplineSurface;
class CvSatCurveBase;
class CvSatEntityBase;
class CvSatObjectFactories;
class CvSatPcurveBase;
class CvSatSubtype;
class CvSatSubtypeData;
class CvSatSurfaceBase;
class CvStdString;
struct CvSatInterval;
struct CvSatPosition;
struct CvSatUnitVector;
struct CvSatVector;
template <class Key, class Base> class CvFactory;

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
    // The same word seen where it stands in the input, valid until the next read.
    virtual long ReadWord(std::string_view& word) = 0;
    virtual long ReadEnum(CvStdString& word) { return ReadWord(word); }
    virtual long ReadId(CvStdString& word) { return ReadWord(word); }
    // A record pointer "$n"; -1 is the null pointer.
    virtual long ReadPointer(int& index) = 0;
    virtual long ReadBool(bool& value) = 0;
    // A word that is falseWord or "0" (false), or trueWord or "1" (true).
    virtual long ReadLogical(bool& value, const char* falseWord, const char* trueWord) = 0;
    // The same with the words as strings: 1002 for one in its error state.
    long ReadLogical(bool& value, const CvStdString& falseWord, const CvStdString& trueWord);
    virtual long ReadInterval(CvSatInterval& interval) = 0;
    virtual long ReadPosition(CvSatPosition& position) = 0;
    virtual long ReadVector(CvSatVector& vector) = 0;
    virtual long ReadUnitVector(CvSatUnitVector& vector) = 0;
    virtual long ReadSubtypeStart() = 0;
    virtual long ReadSubtypeEnd() = 0;
    // The rest of a record up to, not including, its terminator.
    virtual long ReadUnknownData(CvStdString& text) = 0;
    // The same text seen where it stands in the input, valid until the next read.
    virtual long ReadUnknownData(std::string_view& text) = 0;
    // The rest of a subtype up to, not including, its closing brace. Each nested subtype is
    // read and numbered through the subtype table, stands as one "{" in text and is listed in
    // nested, in order.
    virtual long ReadUnknownSubtypeData(CvStdString& text, CvStdVector<CvSatSubtype*>& nested) = 0;
    virtual long ReadTerminator() = 0;
    // The word that follows skip others, left unread with everything before it; 1001 when the
    // input ends before or inside it.
    virtual long PeekWord(unsigned skip, CvStdString& word) = 0;
    // The next word, left unread.
    long PeekWord(CvStdString& word) { return PeekWord(0, word); }
    // Whether the word that follows skip others is a number as a whole (left unread); false
    // when the input ends before it.
    long PeekNumber(unsigned skip, bool& number);
    // From now on the text read is kept, so that a record that cannot be read can be kept as it
    // stood; TakeKeptText hands the text over and stops keeping, StopKeepingText only stops.
    virtual void KeepText() = 0;
    virtual long TakeKeptText(CvStdString& text) = 0;
    virtual long StopKeepingText() = 0;

    // An integer when the next word is one (present true), else nothing read (present false).
    long ReadOptionalInt(bool& present, int& value);

    // The SAT version of the file; set from the header before any record is read.
    unsigned GetVersion() const { return m_version; }
    void SetVersion(unsigned version) { m_version = version; }
    // The table that owns and numbers the subtypes read; set by the file before its records.
    void SetSubtypeTable(CvSatSubtypeData* table) { m_subtypes = table; }

    // A subtype in braces: a new one, numbered and owned by the subtype table, or "ref n".
    long ReadSubtype(CvSatSubtype*& subtype);
    // How many subtypes the table holds, and the one of reference number n (below that count).
    unsigned GetNumberSubtypesRead() const;
    CvSatSubtype* GetSubtypeRead(unsigned n) const;
    // Numbers the subtypes defined in the text of a record that could not be read beyond the
    // `numbered` ones its read numbered (see CvSatSubtypeData::NumberUnreadDefinitions).
    long NumberUnreadSubtypes(std::string_view recordText, unsigned numbered);

    // Records and subtypes of unregistered names become unknown ones that keep their text.
    long CreateEntityObjectFromName(const CvStdString& name, CvSatEntityBase*& record);
    // The same for a name seen in the input, which need not outlive the call.
    long CreateEntityObjectFromWord(std::string_view name, CvSatEntityBase*& record);
    long CreateSubtypeObjectFromName(const CvStdString& name, CvSatSubtype*& subtype);
    // An unregistered name gives 1001; "null_curve" and "null_surface" give a null definition.
    long CreateCurveObjectFromName(const CvStdString& name, CvSatCurveBase*& curve);
    long CreateSurfaceObjectFromName(const CvStdString& name, CvSatSurfaceBase*& surface);
    long CreatePcurveObjectFromName(const CvStdString& name, CvSatPcurveBase*& pcurve);
    long CreateBlendSupportObjectFromName(const CvStdString& name, CvSatBlendSupportBase*& support);

    // A named definition: its name, then its fields. The definition belongs to the caller from
    // the moment it is made, also when reading its fields fails.
    long ReadCurve(CvSatCurveBase*& curve);
    long ReadSurface(CvSatSurfaceBase*& surface);
    long ReadPcurve(CvSatPcurveBase*& pcurve);
    long ReadBlendSupport(CvSatBlendSupportBase*& support);

    // B-spline blocks (null for "nullbs"), which belong to the caller from the moment they are
    // made.
    long ReadBSplineCurve(unsigned dimension, CvSatBSplineCurve*& curve);
    long ReadBSplineCurveSummary(unsigned dimension, CvSatBSplineCurve*& curve);
    long ReadBSplineSurface(CvSatBSplineSurface*& surface);

private:
    // Counts one level of nested subtypes and definitions while it lives, so that a file cannot
    // nest them deeper than the reader's stack allows.
    class NestingLevel {
    public:
        explicit NestingLevel(CvSatAbstractInput& input) : m_input(input) { ++m_input.m_nesting; }
        ~NestingLevel() { --m_input.m_nesting; }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;
        bool TooDeep() const { return m_input.m_nesting > kMaximumNesting; }

    private:
        CvSatAbstractInput& m_input;
    };
    static constexpr unsigned kMaximumNesting = 200;

    // The family's factory, made and filled on first use.
    template <class Base>
    long CreateByName(CvFactory<CvStdString, Base> CvSatObjectFactories::*family,
                      std::string_view name, Base*& object);
    template <class Base>
    long CreateByName(CvFactory<CvStdString, Base> CvSatObjectFactories::*family,
                      const CvStdString& name, Base*& object);
    // A word and the definition it names, made through create and read.
    template <class Base>
    long ReadDefinition(long (CvSatAbstractInput::*create)(const CvStdString&, Base*&),
                        Base*& object);

    unsigned m_version = 0;
    CvSatSubtypeData* m_subtypes = nullptr;
    CvSatObjectFactories* m_factories = nullptr;
    unsigned m_nesting = 0;
};
