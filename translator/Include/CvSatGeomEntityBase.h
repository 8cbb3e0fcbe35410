#pragma once

// The base of the SAT topology and geometry records: the entity fields, a second integer from
// version 1100 and, from version 700, a pointer that is carried and renumbered but not followed.

#include "CvSatEntityBase.h"

class CvSatGeomEntityBase : public CvSatEntityBase {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagGeomEntityBase;

    CvSatTypeTag GetType() const override { return kTypeTag; }
    const char* GetTypeName() const override { return "geomentity"; }
    long Create(CvSatEntityBase*& record) const override;
    long MakeCopy(CvSatEntityBase*& copy) const override;
    bool CanSafelyCastToType(CvSatTypeTag tag) const override {
        return tag == kTypeTag || CvSatEntityBase::CanSafelyCastToType(tag);
    }
    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;

    long CopyTo(CvSatGeomEntityBase* target) const;
    static const CvSatGeomEntityBase* Get(const CvSatFile& file, int index);

    int secondId = -1;
    int extraPointer = -1;
};
