#pragma once

// IwAttribute: the base of kit attributes. An attribute has an identifier saying what it means
// and a behaviour; its payload shows through three generic arrays (longs, doubles, characters),
// which is how the kit stores an attribute it does not know.

#include "IwObject.h"

class IwAObject;

class IwAttribute : public IwObject {
public:
    IwAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior)
        : m_attributeId(attributeId), m_behavior(behavior) {}

    IwType GetType() const override { return IW_ATTRIBUTE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_ATTRIBUTE_TYPE || IwObject::IsKindOf(type);
    }

    unsigned long GetAttributeID() const { return m_attributeId; }
    IwAttributeBehaviorType GetBehavior() const { return m_behavior; }

    // The payload as generic arrays; a kind without an array reports 0 elements and null.
    virtual unsigned long GetNumLongElements() const { return 0; }
    virtual unsigned long GetNumDoubleElements() const { return 0; }
    virtual unsigned long GetNumCharacterElements() const { return 0; }
    virtual const long* GetLongElementsAddress() const { return nullptr; }
    virtual const double* GetDoubleElementsAddress() const { return nullptr; }
    virtual const char* GetCharacterElementsAddress() const { return nullptr; }

    // A copy allocated in context, or null when it cannot be allocated.
    virtual IwAttribute* MakeCopy(const IwContext& context) const = 0;
    // Attaches a copy (made in target's context) to target. 1001 for a null target, 1002 when
    // the copy cannot be made, else the status of attaching it.
    virtual long Copy(IwAObject* target) const;

private:
    unsigned long m_attributeId;
    IwAttributeBehaviorType m_behavior;
};
