#pragma once

// The base of the SAT curve definitions held inside records and subtypes: the curve's parameter
// range, present from version 106.

#include "CvCommon.h"
#include "CvSatTypeTag.h"
#include "CvSatValues.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;
class CvStdString;
template <class Key, class Base> class CvFactory;

class CvSatCurveBase : public CvNewDelete {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagCurveBase;

    CvSatCurveBase() = default;
    CvSatCurveBase(const CvSatCurveBase&) = default;
    CvSatCurveBase& operator=(const CvSatCurveBase&) = default;
    virtual ~CvSatCurveBase();

    virtual CvSatTypeTag GetType() const { return kTypeTag; }
    virtual const char* GetTypeName() const { return "lower-curve-base"; }
    virtual long Create(CvSatCurveBase*& curve) const;
    virtual long MakeCopy(CvSatCurveBase*& copy) const;
    virtual bool CanSafelyCastToType(CvSatTypeTag tag) const { return tag == kTypeTag; }
    virtual long Read(CvSatAbstractInput& input);
    virtual long Write(CvSatAbstractOutput& output) const;

    long CopyTo(CvSatCurveBase* target) const;
    // Registers the prototype of every curve definition class under its name.
    static long BuildObjectFactory(CvFactory<CvStdString, CvSatCurveBase>& factory);

    CvSatInterval range;
};
