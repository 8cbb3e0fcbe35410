#pragma once

// Identifiers name the source entity an object came from, for messages and for the caller's
// receptacles: the interface, the numbered identifier that the IGES and SAT identifiers extend,
// and the identifier of entities that have no name.

#include "CvCommon.h"
#include "CvStdString.h"
#include "CvStdVector.h"
#include "CvTranslatorCode.h"

class CvAbstractIdentifier : public CvNewDelete {
public:
    virtual ~CvAbstractIdentifier() = default;

    // Records that owner owns the entity this names.
    virtual long SetAsOwner(const CvAbstractIdentifier* owner) = 0;
    // A new identifier equal to this one, owned by the caller.
    virtual long MakeCopy(CvAbstractIdentifier*& copy) const = 0;
    // A new identifier of the same concrete type, named by a string or by an entity number.
    virtual long MakeSameTypeNewId(const CvStdString& name, CvAbstractIdentifier*& id) const = 0;
    virtual long MakeSameTypeNewId(unsigned number, CvAbstractIdentifier*& id) const = 0;
    // The format whose entity this names.
    virtual CvTranslatorCode GetConcreteType() const = 0;
    // The text that messages use for the entity.
    virtual CvStdString GetName() const = 0;

protected:
    // A new, empty identifier of the same concrete class.
    virtual long MakeSameType(CvAbstractIdentifier*& id) const = 0;
};

// An entity number with the numbers of the entities that own it, outermost owner first. The
// format's own identifier supplies GetConcreteType and MakeSameType.
class CvIdentifierNumbers : public CvAbstractIdentifier {
public:
    explicit CvIdentifierNumbers(unsigned number = 0) : m_number(number) {}
    CvIdentifierNumbers(unsigned number, const CvStdVector<unsigned>& owners)
        : m_number(number), m_owners(owners) {}
    CvIdentifierNumbers(const CvIdentifierNumbers&) = default;
    CvIdentifierNumbers& operator=(const CvIdentifierNumbers&) = default;

    // 1000, or 1002 when the owner numbers could not be kept.
    long IsOkay() const { return m_owners.IsOkay(); }

    unsigned GetDE() const { return m_number; }
    const CvStdVector<unsigned>& GetOwningDEs() const { return m_owners; }

    // Puts the owner's number, and in front of it the owner's own owners, before this entity's
    // owners. The owner must be a numbered identifier other than this one (1005 otherwise).
    long SetAsOwner(const CvAbstractIdentifier* owner) override;
    long MakeCopy(CvAbstractIdentifier*& copy) const override;
    // Numbered identifiers are not named by strings: 1001, and nothing is made.
    long MakeSameTypeNewId(const CvStdString& name, CvAbstractIdentifier*& id) const override;
    long MakeSameTypeNewId(unsigned number, CvAbstractIdentifier*& id) const override;
    // "17 (12 3)": the number, then the owners from the nearest to the outermost.
    CvStdString GetName() const override;

private:
    // MakeSameType, checked to give a numbered identifier.
    long MakeSameNumbers(CvIdentifierNumbers*& id) const;

    unsigned m_number;
    CvStdVector<unsigned> m_owners;
};

// The identifier of an entity that carries no name of its own.
class CvNoIdentifier : public CvAbstractIdentifier {
public:
    // The one shared instance, for code that needs an identifier where an object has none. It
    // lives until the process ends.
    static const CvNoIdentifier& Shared();

    long SetAsOwner(const CvAbstractIdentifier*) override { return 1000; }
    long MakeCopy(CvAbstractIdentifier*& copy) const override;
    long MakeSameTypeNewId(const CvStdString& name, CvAbstractIdentifier*& id) const override;
    long MakeSameTypeNewId(unsigned number, CvAbstractIdentifier*& id) const override;
    CvTranslatorCode GetConcreteType() const override { return CvTranslatorNone; }
    // "No name available".
    CvStdString GetName() const override;

protected:
    long MakeSameType(CvAbstractIdentifier*& id) const override;
};
