/*
 * Keeps one number inside the attribute and also presents it as an array of length one, so that
 * reading it by element or through GetValue gives the same value.
 */
#pragma once

// IwLongAttribute: an attribute holding one long (one long element).

#include "IwAttribute.h"

class IwLongAttribute : public IwAttribute {
public:
    IwLongAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior, long value)
        : IwAttribute(attributeId, behavior), m_value(value) {}

    IwType GetType() const override { return IW_LONG_ATTRIBUTE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_LONG_ATTRIBUTE_TYPE || IwAttribute::IsKindOf(type);
    }
    void Dump() const override;

    long GetValue() const { return m_value; }
    void SetValue(long value) { m_value = value; }

    unsigned long GetNumLongElements() const override { return 1; }
    // Points at the member itself: a later SetValue shows through it, and it dangles once the
    // attribute is deleted.
    const long* GetLongElementsAddress() const override { return &m_value; }
    IwAttribute* MakeCopy(const IwContext& context) const override;

private:
    long m_value;
};
