#pragma once

// The supports of a SAT blend surface: a surface, a curve, a curve in the surface's parameter
// plane and a point, read and written under the support's name ("blendsupsur" or
// "blendsupcur"; both spell the same fields).

#include "CvCommon.h"
#include "CvSatTypeTag.h"
#include "CvSatValues.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;
class CvSatBSplineCurve;
class CvSatCurveBase;
class CvSatSurfaceBase;
class CvStdString;
template <class Key, class Base> class CvFactory;

class CvSatBlendSupportBase : public CvNewDelete {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagBlendSupportBase;

    CvSatBlendSupportBase() = default;
    // The support owns its definitions: copies go through CopyTo and MakeCopy.
    CvSatBlendSupportBase(const CvSatBlendSupportBase&) = delete;
    CvSatBlendSupportBase& operator=(const CvSatBlendSupportBase&) = delete;
    virtual ~CvSatBlendSupportBase();

    virtual CvSatTypeTag GetType() const { return kTypeTag; }
    virtual const char* GetTypeName() const { return "cv-blendsup"; }
    virtual long Create(CvSatBlendSupportBase*& support) const;
    virtual long MakeCopy(CvSatBlendSupportBase*& copy) const;
    virtual bool CanSafelyCastToType(CvSatTypeTag tag) const { return tag == kTypeTag; }
    // The surface, the curve, the parameter-plane B-spline and the point; definitions held
    // before are replaced and deleted.
    virtual long Read(CvSatAbstractInput& input);
    virtual long Write(CvSatAbstractOutput& output) const;

    // Copies of the definitions in place of the target's.
    long CopyTo(CvSatBlendSupportBase* target) const;
    // Registers the prototype of every blend support class under its name.
    static long BuildObjectFactory(CvFactory<CvStdString, CvSatBlendSupportBase>& factory);

    // Owned.
    CvSatSurfaceBase* surface = nullptr;
    // Owned.
    CvSatCurveBase* curve = nullptr;
    // Owned; dimension 2.
    CvSatBSplineCurve* pcurve = nullptr;
    CvSatPosition point;
};

class CvSatBlendSupportSurface : public CvSatBlendSupportBase {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagBlendSupportSurface;

    CvSatTypeTag GetType() const override { return kTypeTag; }
    const char* GetTypeName() const override { return "blendsupsur"; }
    long Create(CvSatBlendSupportBase*& support) const override;
    long MakeCopy(CvSatBlendSupportBase*& copy) const override;
    bool CanSafelyCastToType(CvSatTypeTag tag) const override {
        return tag == kTypeTag || CvSatBlendSupportBase::CanSafelyCastToType(tag);
    }
};

class CvSatBlendSupportCurve : public CvSatBlendSupportBase {
public:
    static constexpr CvSatTypeTag kTypeTag = CvSatTagBlendSupportCurve;

    CvSatTypeTag GetType() const override { return kTypeTag; }
    const char* GetTypeName() const override { return "blendsupcur"; }
    long Create(CvSatBlendSupportBase*& support) const override;
    long MakeCopy(CvSatBlendSupportBase*& copy) const override;
    bool CanSafelyCastToType(CvSatTypeTag tag) const override {
        return tag == kTypeTag || CvSatBlendSupportBase::CanSafelyCastToType(tag);
    }
};
