#pragma once

// What the SAT record, subtype and definition classes do alike, written once: the tag and name
// of the class, making a new object of it or a copy through its CopyTo, and the cast test that
// accepts the class's tag and every tag its bases accept.

#include "CvIsOkay.h"
#include "CvSatRecordSupport.h"
#include "CvSatTypeTag.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;

// The root of a record family that no factory makes from a name: laws, law data, radius,
// cross-section and summary records, embedded in their owners and read and written in place.
template <class Family> class CvSatRecordRoot : public CvNewDelete {
public:
    virtual ~CvSatRecordRoot() = default;

    virtual CvSatTypeTag GetType() const = 0;
    virtual const char* GetTypeName() const = 0;
    virtual long Create(Family*& object) const = 0;
    virtual long MakeCopy(Family*& copy) const = 0;
    virtual bool CanSafelyCastToType(CvSatTypeTag) const { return false; }
    virtual long Read(CvSatAbstractInput& input) = 0;
    virtual long Write(CvSatAbstractOutput& output) const = 0;
};

// The state of one copied field: a record value by the test of its own copied fields, anything
// with an error state by that, anything else is sound.
template <class Field> long CvSatCopiedFieldOkay(const Field& field) {
    if constexpr (requires { field.CopiedFieldsOkay(); })
        return field.CopiedFieldsOkay();
    else
        return CvCheckElement(field);
}

// The first failure among copied fields, each of which is tested (and so marked checked).
template <class... Fields> long CvSatCopiedFieldsOkay(const Fields&... fields) {
    const long states[] = {1000L, CvSatCopiedFieldOkay(fields)...};
    for (const long state : states) {
        if (state != 1000)
            return state;
    }
    return 1000;
}

template <class Derived, class Base, class Family, CvSatTypeTag Tag>
class CvSatRecordClass : public Base {
public:
    static constexpr CvSatTypeTag kTypeTag = Tag;

    CvSatTypeTag GetType() const override { return Tag; }
    const char* GetTypeName() const override { return Derived::kTypeName; }
    long Create(Family*& object) const override { return CvSatNewRecord<Derived>(object); }
    long MakeCopy(Family*& copy) const override {
        return CvSatCopyRecord(static_cast<const Derived&>(*this), copy);
    }
    bool CanSafelyCastToType(CvSatTypeTag tag) const override {
        return tag == Tag || Base::CanSafelyCastToType(tag);
    }
    // Every field, bases included. A class whose copied strings or lists may end in their
    // error state tests them in CopiedFieldsOkay; a class with owned parts has a CopyTo of its
    // own.
    long CopyTo(Derived* target) const {
        *target = static_cast<const Derived&>(*this);
        if constexpr (requires { target->unreadTail; }) {
            const long status = target->unreadTail.IsOkay();
            if (status != 1000)
                return status;
        }
        if constexpr (requires { target->CopiedFieldsOkay(); })
            return target->CopiedFieldsOkay();
        return 1000;
    }
};

// An entity record class: a record of the file's entity table, found there by index.
template <class Derived, class Base, CvSatTypeTag Tag>
class CvSatEntityRecordClass : public CvSatRecordClass<Derived, Base, CvSatEntityBase, Tag> {
public:
    // The record at index (looking through an unknown-record wrapper) when it is of this class
    // or derives from it, else null.
    static const Derived* Get(const CvSatFile& file, int index) {
        return CvSatGetRecord<Derived>(file, index);
    }
};
