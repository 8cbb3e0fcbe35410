#pragma once

// The SAT attribute records hang off entity records in chains: the common base "attrib" and the
// bases of the attribute families of the various sending systems.

#include "CvSatEntityBase.h"
#include "CvSatRecordClass.h"

// The base of the attribute records: after the entity fields, the next and previous attributes of
// the same entity and the entity that owns the attribute.
class CvSatEntityAttribBase : public CvSatEntityRecordClass<CvSatEntityAttribBase, CvSatEntityBase,
                                                            CvSatTagEntityAttribBase> {
public:
    static constexpr const char* kTypeName = "attrib";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // -1 ends the chain of the entity's attributes.
    int nextAttribute = -1;
    int previousAttribute = -1;
    int owner = -1;
};

// The base of the attributes of the "st" family (colour and display); it adds no fields.
class CvSatEntitySTAttribBase
    : public CvSatEntityRecordClass<CvSatEntitySTAttribBase, CvSatEntityAttribBase,
                                    CvSatTagEntitySTAttribBase> {
public:
    static constexpr const char* kTypeName = "st-attrib";
};

// The base of the attributes that carry IGES colour and level data; it adds no fields.
class CvSatEntityGSSLAttribBase
    : public CvSatEntityRecordClass<CvSatEntityGSSLAttribBase, CvSatEntityAttribBase,
                                    CvSatTagEntityGSSLAttribBase> {
public:
    static constexpr const char* kTypeName = "attrib_gssl_iges-attrib";
};

// The base of the attributes of the "tsl" family (colour index); it adds no fields.
class CvSatEntityTSLAttribBase
    : public CvSatEntityRecordClass<CvSatEntityTSLAttribBase, CvSatEntityAttribBase,
                                    CvSatTagEntityTSLAttribBase> {
public:
    static constexpr const char* kTypeName = "tsl-attrib";
};

// The base of the attributes of the "sg" family (colour); it adds no fields.
class CvSatEntitySGAttribBase
    : public CvSatEntityRecordClass<CvSatEntitySGAttribBase, CvSatEntityAttribBase,
                                    CvSatTagEntitySGAttribBase> {
public:
    static constexpr const char* kTypeName = "sg-attrib";
};

// The base of the attributes of the "corvane" family (comments); it adds no fields.
class CvSatEntityCVAttribBase
    : public CvSatEntityRecordClass<CvSatEntityCVAttribBase, CvSatEntityAttribBase,
                                    CvSatTagEntityCVAttribBase> {
public:
    static constexpr const char* kTypeName = "corvane-attrib";
};

// The base of the attributes of the "adesk" family (colour index); it adds no fields.
class CvSatEntityAdeskAttribBase
    : public CvSatEntityRecordClass<CvSatEntityAdeskAttribBase, CvSatEntityAttribBase,
                                    CvSatTagEntityAdeskAttribBase> {
public:
    static constexpr const char* kTypeName = "adesk-attrib";
};
