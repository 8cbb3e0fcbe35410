#pragma once

// Records and subtypes whose names are not registered: they keep their name and the text that
// no class reads, so that a file is written back as it was read.

#include "CvSatEntityBase.h"
#include "CvSatSubtype.h"
#include "CvSatSubtypeText.h"
#include "CvStdString.h"
#include "CvStdVector.h"

// An unknown record: the known record whose name its own name ends with (or a plain entity
// record), followed by the rest of its text.
class CvSatEntityUnknown : public CvSatEntityBase {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagEntityUnknown;

    CvSatEntityUnknown() = default;
    CvSatEntityUnknown(const CvSatEntityUnknown&) = delete;
    CvSatEntityUnknown& operator=(const CvSatEntityUnknown&) = delete;
    ~CvSatEntityUnknown() override;

    CvSatTypeTag GetType() const override { return kTypeTag; }
    // The full name as read.
    const char* GetTypeName() const override { return name.c_str(); }
    long Create(CvSatEntityBase*& record) const override;
    // A copy with its own copy of the inner record.
    long MakeCopy(CvSatEntityBase*& copy) const override;
    bool CanSafelyCastToType(CvSatTypeTag tag) const override {
        return tag == kTypeTag || CvSatEntityBase::CanSafelyCastToType(tag);
    }
    // The inner record's fields, then the text up to the terminator.
    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    // The inner record's pointers.
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;

    long CopyTo(CvSatEntityUnknown* target) const;

    CvStdString name;
    // Owned.
    CvSatEntityBase* inner = nullptr;
    CvStdString unknownData;
};

// An unknown subtype: its name and its text up to the closing brace, with the subtypes nested
// in it kept apart (numbered by the file's subtype table, which owns them).
class CvSatSubtypeUnknown : public CvSatSubtype {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagSubtypeUnknown;

    CvSatTypeTag GetType() const override { return kTypeTag; }
    const char* GetTypeName() const override { return name.c_str(); }
    long Create(CvSatSubtype*& subtype) const override;
    long MakeCopy(CvSatSubtype*& copy) const override;
    bool CanSafelyCastToType(CvSatTypeTag tag) const override {
        return tag == kTypeTag || CvSatSubtype::CanSafelyCastToType(tag);
    }
    long Read(CvSatAbstractInput& input) override { return data.Read(input); }
    long Write(CvSatAbstractOutput& output) const override { return data.Write(output); }

    long CopyTo(CvSatSubtypeUnknown* target) const;

    CvStdString name;
    CvSatSubtypeText data;
};
