#pragma once

// The base of every numbered SAT record: the pointer to the record's first attribute and, from
// version 700, an integer carried along. A plain object of it stands for a record that could
// not be read.

#include "CvCommon.h"
#include "CvSatTypeTag.h"
#include "CvStdString.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;
class CvSatFile;
class CvSatRenumberer;
template <class Key, class Base> class CvFactory;

class CvSatEntityBase : public CvNewDelete {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagEntityBase;

    CvSatEntityBase() = default;
    CvSatEntityBase(const CvSatEntityBase&) = default;
    CvSatEntityBase& operator=(const CvSatEntityBase&) = default;
    virtual ~CvSatEntityBase();

    virtual CvSatTypeTag GetType() const { return kTypeTag; }
    // The name written before the record's fields.
    virtual const char* GetTypeName() const { return "entity"; }
    // A new default object of this record's class.
    virtual long Create(CvSatEntityBase*& record) const;
    virtual long MakeCopy(CvSatEntityBase*& copy) const;
    // Whether the record is of the class with tag or derives from it.
    virtual bool CanSafelyCastToType(CvSatTypeTag tag) const { return tag == kTypeTag; }
    virtual long Read(CvSatAbstractInput& input);
    virtual long Write(CvSatAbstractOutput& output) const;
    // Maps every record pointer of the record to its new index.
    virtual long RenumberSatPointers(const CvSatRenumberer& renumberer);

    long CopyTo(CvSatEntityBase* target) const;
    static const CvSatEntityBase* Get(const CvSatFile& file, int index);
    // Registers the prototype of every entity record class under its name.
    static long BuildObjectFactory(CvFactory<CvStdString, CvSatEntityBase>& factory);

    int attribute = -1;
    int id = -1;
    // Text that stood after the fields, before the record's terminator, which the record's class
    // does not read; the file writes it back in its place.
    CvStdString unreadTail;
};
