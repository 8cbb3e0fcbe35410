#pragma once

// The base of the SAT surface definitions held inside records and subtypes: the u and v
// parameter ranges, present from version 106.

#include "CvCommon.h"
#include "CvSatTypeTag.h"
#include "CvSatValues.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;
class CvStdString;
template <class Key, class Base> class CvFactory;

class CvSatSurfaceBase : public CvNewDelete {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagSurfaceBase;

    CvSatSurfaceBase() = default;
    CvSatSurfaceBase(const CvSatSurfaceBase&) = default;
    CvSatSurfaceBase& operator=(const CvSatSurfaceBase&) = default;
    virtual ~CvSatSurfaceBase();

    virtual CvSatTypeTag GetType() const { return kTypeTag; }
    virtual const char* GetTypeName() const { return "lower-surface-base"; }
    virtual long Create(CvSatSurfaceBase*& surface) const;
    virtual long MakeCopy(CvSatSurfaceBase*& copy) const;
    virtual bool CanSafelyCastToType(CvSatTypeTag tag) const { return tag == kTypeTag; }
    virtual long Read(CvSatAbstractInput& input);
    virtual long Write(CvSatAbstractOutput& output) const;

    long CopyTo(CvSatSurfaceBase* target) const;
    // Registers the prototype of every surface definition class under its name.
    static long BuildObjectFactory(CvFactory<CvStdString, CvSatSurfaceBase>& factory);

    CvSatInterval uRange;
    CvSatInterval vRange;
};
