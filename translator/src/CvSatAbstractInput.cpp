/*
 * Turns names found in the input into objects and lets those objects read their own bodies.
 * Curves, surfaces, pcurves and blend supports go through ReadDefinition: read a word, create the
 * object for it, then call its Read, which may come back here for nested definitions. Creation
 * goes through CreateByName, which builds the shared m_factories and the table of the wanted
 * family on first use. Unknown names are wrapped for entities and subtypes but refused with 1001
 * for the other families. Status 1000 means success, and callers test it before they use a result.
 */
#include "CvSatAbstractInput.h"

#include "CvSatEntityUnknown.h"
#include "CvSatObjectFactories.h"
#include "CvSatRecordSupport.h"
#include "CvSatSubtypeData.h"

#include "iwos_ErrorMessage.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";
constexpr const char* kUnknownSourceFile = ".\\src\\CvSatEntityUnknown";

} // namespace

CvSatAbstractInput::~CvSatAbstractInput() {
    // CreateByName makes the factories on first need, so the pointer may still be null here, which
    // delete accepts.
    delete m_factories;
}

long CvSatAbstractInput::ReadInt(unsigned& value) {
    int signedValue = 0;
    const long status = ReadInt(signedValue);
    if (status != 1000)
        return status;
    // Refused before the cast, which would turn -1 into 4294967295 where unsigned has 32 bits. On
    // failure value keeps what it held.
    if (signedValue < 0)
        return 1001;
    value = static_cast<unsigned>(signedValue);
    return 1000;
}

// The word is peeked at first and read only when it is an integer. Otherwise the result is still
// 1000, with present false, value untouched and the word left for the next read.
long CvSatAbstractInput::ReadOptionalInt(bool& present, int& value) {
    CvStdString word;
    const long status = PeekWord(word);
    if (status != 1000)
        return status;
    // An optional sign, then digits only.
    const char* first = word.begin();
    const char* last = word.end();
    // For "-12" digits points at "12" and the word counts as an integer. A lone "-" or an empty
    // word leaves digits equal to last, and "1.5" fails on the dot, so these are not.
    const char* digits = first != last && (*first == '-' || *first == '+') ? first + 1 : first;
    present =
        digits != last && std::all_of(digits, last, [](char c) { return c >= '0' && c <= '9'; });
    return present ? ReadInt(value) : 1000;
}

long CvSatAbstractInput::PeekNumber(unsigned skip, bool& number) {
    CvStdString word;
    const long status = PeekWord(skip, word);
    number = false;
    // Only 1002 is passed on. Another failed peek, such as one past the last word, counts as "not
    // a number" with status 1000.
    if (status == 1002)
        return status;
    // The length test matters: strtod stops at once on an empty word, where *end is already the
    // terminator, and the word would pass as a number.
    if (status == 1000 && word.length() > 0) {
        char* end = nullptr;
        std::strtod(word.c_str(), &end);
        // The whole word must be used up: "1e5" is a number, while "12ab" stops at the "a" and is
        // not.
        number = *end == '\0';
    }
    return 1000;
}

long CvSatAbstractInput::ReadLogical(bool& value, const CvStdString& falseWord,
                                     const CvStdString& trueWord) {
    // A string whose own status is bad must not reach c_str, so either one ends the call with
    // 1002.
    if (falseWord.IsOkay() != 1000 || trueWord.IsOkay() != 1000)
        return 1002;
    return ReadLogical(value, falseWord.c_str(), trueWord.c_str());
}

unsigned CvSatAbstractInput::GetNumberSubtypesRead() const {
    return m_subtypes ? m_subtypes->GetNumberSubtypes() : 0;
}

CvSatSubtype* CvSatAbstractInput::GetSubtypeRead(unsigned n) const {
    // Uses m_subtypes without a test, so it may be called only once the table exists.
    // GetNumberSubtypesRead gives 0 as long as it does not.
    return m_subtypes->GetSubtype(n);
}

long CvSatAbstractInput::NumberUnreadSubtypes(std::string_view recordText, unsigned numbered) {
    // Without a subtype table there is nothing to number, which counts as success.
    return m_subtypes ? m_subtypes->NumberUnreadDefinitions(recordText, numbered) : 1000;
}

long CvSatAbstractInput::ReadSubtype(CvSatSubtype*& subtype) {
    // Declared first so that it lives until the method returns and covers the nested reads below.
    // Input nested too deeply ends in 1001 instead of exhausting the stack.
    const NestingLevel level(*this);
    if (level.TooDeep())
        return 1001;
    const long status = cv_assert2(m_subtypes != nullptr, kSourceFile, __LINE__, 1005);
    return status == 1000 ? m_subtypes->ReadSubtype(*this, subtype) : status;
}

// family is a pointer to member that picks one table of m_factories, so one body serves entities,
// subtypes, curves, surfaces, pcurves and blend supports. Callers take status 1000 with a null
// object to mean that the name is not registered.
template <class Base>
long CvSatAbstractInput::CreateByName(CvFactory<CvStdString, Base> CvSatObjectFactories::*family,
                                      std::string_view name, Base*& object) {
    object = nullptr;
    if (!m_factories) {
        m_factories = new CvSatObjectFactories;
        if (!m_factories) {
            iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
            return 1002;
        }
    }
    CvFactory<CvStdString, Base>& factory = m_factories->*family;
    // A family is filled by its Base the first time a name of that family is asked for; later
    // calls find it filled.
    if (factory.IsEmpty()) {
        const long status = Base::BuildObjectFactory(factory);
        if (status != 1000)
            return status;
    }
    return factory.CreateFromText(name, object);
}

template <class Base>
long CvSatAbstractInput::CreateByName(CvFactory<CvStdString, Base> CvSatObjectFactories::*family,
                                      const CvStdString& name, Base*& object) {
    object = nullptr;
    if (name.IsOkay() != 1000)
        return 1002;
    return CreateByName(family, std::string_view(name.begin(), name.length()), object);
}

long CvSatAbstractInput::CreateEntityObjectFromName(const CvStdString& name,
                                                    CvSatEntityBase*& record) {
    record = nullptr;
    if (name.IsOkay() != 1000)
        return 1002;
    return CreateEntityObjectFromWord(std::string_view(name.begin(), name.length()), record);
}

// A registered name gives its own record. Another name gives a CvSatEntityUnknown that keeps the
// full name and holds an inner record, found by dropping leading parts of the name. The caller
// owns the record.
long CvSatAbstractInput::CreateEntityObjectFromWord(std::string_view name,
                                                    CvSatEntityBase*& record) {
    long status = CreateByName(&CvSatObjectFactories::entities, name, record);
    if (status != 1000 || record)
        return status;
    // An unregistered name keeps the record whose name it ends with: "x-y-attrib" is an
    // attribute when "y-attrib" is not known either.
    std::string_view rest = name;
    CvSatEntityBase* inner = nullptr;
    while (!inner && rest.size() > 0) {
        // Each turn drops the text up to and including the next dash: "a-b-c" is tried as "b-c",
        // then as "c". With no dash left, or nothing after it, rest becomes empty and the loop
        // ends without a match.
        const std::size_t dash = rest.find('-');
        rest.remove_prefix(dash == std::string_view::npos ? rest.size() : dash + 1);
        if (rest.size() == 0)
            break;
        // m_factories is set and its entity table filled by now, because CreateByName returned
        // 1000 above.
        status = m_factories->entities.CreateFromText(rest, inner);
        if (status != 1000)
            return status;
    }
    // No ending was known, so a plain CvSatEntityBase serves as the inner record and inner is not
    // null below.
    if (!inner) {
        status = CvSatNewRecord<CvSatEntityBase>(inner, kUnknownSourceFile);
        if (status != 1000)
            return status;
    }
    CvSatEntityUnknown* unknown = nullptr;
    status = CvSatNewRecord<CvSatEntityUnknown>(unknown, kUnknownSourceFile);
    if (status != 1000) {
        // Nothing else holds inner until it is stored in the wrapper, so it has to be freed here.
        delete inner;
        return status;
    }
    unknown->inner = inner;
    unknown->name = CvStdString(name.data(), static_cast<unsigned>(name.size()));
    status = unknown->name.IsOkay();
    if (status != 1000) {
        delete unknown;
        return status;
    }
    record = unknown;
    return 1000;
}

// An unregistered name is not an error: it gives a CvSatSubtypeUnknown that carries the name.
// subtype is set only after the copied name proves good.
long CvSatAbstractInput::CreateSubtypeObjectFromName(const CvStdString& name,
                                                     CvSatSubtype*& subtype) {
    long status = CreateByName(&CvSatObjectFactories::subtypes, name, subtype);
    if (status != 1000 || subtype)
        return status;
    CvSatSubtypeUnknown* unknown = nullptr;
    status = CvSatNewRecord<CvSatSubtypeUnknown>(unknown, kUnknownSourceFile);
    if (status != 1000)
        return status;
    unknown->name = name;
    status = unknown->name.IsOkay();
    if (status != 1000) {
        delete unknown;
        return status;
    }
    subtype = unknown;
    return 1000;
}

long CvSatAbstractInput::CreateCurveObjectFromName(const CvStdString& name,
                                                   CvSatCurveBase*& curve) {
    const long status = CreateByName(&CvSatObjectFactories::curves, name, curve);
    // "null_curve" is a valid word for no curve, so it gives 1000 with a null curve. Another
    // unregistered name gives 1001.
    if (status != 1000 || curve || name == "null_curve")
        return status;
    return 1001;
}

long CvSatAbstractInput::CreateSurfaceObjectFromName(const CvStdString& name,
                                                     CvSatSurfaceBase*& surface) {
    const long status = CreateByName(&CvSatObjectFactories::surfaces, name, surface);
    if (status != 1000 || surface || name == "null_surface")
        return status;
    return 1001;
}

long CvSatAbstractInput::CreatePcurveObjectFromName(const CvStdString& name,
                                                    CvSatPcurveBase*& pcurve) {
    const long status = CreateByName(&CvSatObjectFactories::pcurves, name, pcurve);
    // Unlike curves and surfaces, a pcurve has no word for "none", so a null result is an error.
    return status != 1000 || pcurve ? status : 1001;
}

long CvSatAbstractInput::CreateBlendSupportObjectFromName(const CvStdString& name,
                                                          CvSatBlendSupportBase*& support) {
    const long status = CreateByName(&CvSatObjectFactories::blendSupports, name, support);
    return status != 1000 || support ? status : 1001;
}

// create is the method that maps a name to an object of this Base. If Read fails, the partly read
// object stays in object, so the caller must deal with it on failure too.
template <class Base>
long CvSatAbstractInput::ReadDefinition(long (CvSatAbstractInput::*create)(const CvStdString&,
                                                                           Base*&),
                                        Base*& object) {
    const NestingLevel level(*this);
    if (level.TooDeep())
        return 1001;
    CvStdString name;
    long status = ReadWord(name);
    if (status == 1000)
        status = (this->*create)(name, object);
    // object is null here after "null_curve" or "null_surface", which have no body to read.
    if (status == 1000 && object)
        status = object->Read(*this);
    return status;
}

long CvSatAbstractInput::ReadCurve(CvSatCurveBase*& curve) {
    return ReadDefinition(&CvSatAbstractInput::CreateCurveObjectFromName, curve);
}

long CvSatAbstractInput::ReadSurface(CvSatSurfaceBase*& surface) {
    return ReadDefinition(&CvSatAbstractInput::CreateSurfaceObjectFromName, surface);
}

long CvSatAbstractInput::ReadPcurve(CvSatPcurveBase*& pcurve) {
    return ReadDefinition(&CvSatAbstractInput::CreatePcurveObjectFromName, pcurve);
}

long CvSatAbstractInput::ReadBlendSupport(CvSatBlendSupportBase*& support) {
    return ReadDefinition(&CvSatAbstractInput::CreateBlendSupportObjectFromName, support);
}
