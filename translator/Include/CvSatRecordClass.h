#pragma once

// What the SAT record, subtype and definition classes do alike, written once: the tag and name
// of the class, making a new object of it or a copy through its CopyTo, and the cast test that
// accepts the class's tag and every tag its bases accept.

#include "CvSatRecordSupport.h"
#include "CvSatTypeTag.h"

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
