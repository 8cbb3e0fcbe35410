#pragma once

// The base of every SAT subtype: a block in braces inside a record, written once and referred
// to again by its number. The base itself has no fields.

#include "CvCommon.h"
#include "CvSatTypeTag.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;
class CvSatSubtypeData;
class CvStdString;
template <class Key, class Base> class CvFactory;

// From this version a subtype defined in braces writes its reference number after its name.
inline constexpr unsigned kCvSatSubtypeNumberVersion = 2600;

class CvSatSubtype : public CvNewDelete {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagSubtype;

    CvSatSubtype() = default;
    CvSatSubtype(const CvSatSubtype&) = default;
    CvSatSubtype& operator=(const CvSatSubtype&) = default;
    virtual ~CvSatSubtype();

    virtual CvSatTypeTag GetType() const { return kTypeTag; }
    virtual const char* GetTypeName() const { return "internal_subtype_base"; }
    virtual long Create(CvSatSubtype*& subtype) const;
    virtual long MakeCopy(CvSatSubtype*& copy) const;
    virtual bool CanSafelyCastToType(CvSatTypeTag tag) const { return tag == kTypeTag; }
    virtual long Read(CvSatAbstractInput&) { return 1000; }
    virtual long Write(CvSatAbstractOutput&) const { return 1000; }

    long CopyTo(CvSatSubtype*) const { return 1000; }
    // Registers the prototype of every subtype class under its name.
    static long BuildObjectFactory(CvFactory<CvStdString, CvSatSubtype>& factory);

    // Where the table that took the subtype holds it, so that a writer finds it there at once; a
    // copy carries its original's until a table takes it, so the table entry is to be compared.
    unsigned GetTablePosition() const { return m_tablePosition; }

private:
    friend class CvSatSubtypeData;

    unsigned m_tablePosition = 0;
};
