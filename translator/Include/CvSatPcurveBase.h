#pragma once

// The SAT parameter-space curve definition: its sense, the subtype that gives its shape and,
// from version 105, two reals carried along.

#include "CvCommon.h"
#include "CvSatTypeTag.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;
class CvSatSubtype;
class CvStdString;
template <class Key, class Base> class CvFactory;

class CvSatPcurveBase : public CvNewDelete {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagPcurveBase;

    CvSatPcurveBase() = default;
    CvSatPcurveBase(const CvSatPcurveBase&) = default;
    CvSatPcurveBase& operator=(const CvSatPcurveBase&) = default;
    virtual ~CvSatPcurveBase();

    virtual CvSatTypeTag GetType() const { return kTypeTag; }
    virtual const char* GetTypeName() const { return "lower-pcurve"; }
    virtual long Create(CvSatPcurveBase*& pcurve) const;
    virtual long MakeCopy(CvSatPcurveBase*& copy) const;
    virtual bool CanSafelyCastToType(CvSatTypeTag tag) const { return tag == kTypeTag; }
    virtual long Read(CvSatAbstractInput& input);
    virtual long Write(CvSatAbstractOutput& output) const;

    long CopyTo(CvSatPcurveBase* target) const;
    // The pcurve family has no names of its own: adds nothing.
    static long BuildObjectFactory(CvFactory<CvStdString, CvSatPcurveBase>& factory);

    bool reversed = false;
    // Owned by the file's subtype table.
    CvSatSubtype* subtype = nullptr;
    double firstReal = 0.0;
    double secondReal = 0.0;
};
