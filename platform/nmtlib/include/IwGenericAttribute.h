/*
 * Holds long, double and character values in three member arrays and serves them through
 * IwAttribute's virtual counts and addresses, so callers can read them knowing only the base
 * class.
 */
#pragma once

// IwGenericAttribute: an attribute whose payload is nothing but the three generic arrays.

#include "IwAttribute.h"
#include "IwTA.h"

class IwGenericAttribute : public IwAttribute {
public:
    IwGenericAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior)
        : IwAttribute(attributeId, behavior) {}

    IwType GetType() const override { return IW_GENERIC_ATTRIBUTE_TYPE; }
    // Passes any other type up to the base, so a subclass must chain here likewise to keep
    // answering for its ancestors.
    bool IsKindOf(IwType type) const override {
        return type == IW_GENERIC_ATTRIBUTE_TYPE || IwAttribute::IsKindOf(type);
    }
    void Dump() const override;

    // Replaces the payload by copies of the arrays; 1002 (payload unchanged) when refused.
    long SetElements(const IwTA<long>& longs, const IwTA<double>& doubles,
                     const IwTA<char>& characters);

    unsigned long GetNumLongElements() const override { return m_longs.GetSize(); }
    unsigned long GetNumDoubleElements() const override { return m_doubles.GetSize(); }
    unsigned long GetNumCharacterElements() const override { return m_characters.GetSize(); }
    // Valid for GetNumLongElements values; fetch it again after SetElements, which replaces the
    // contents.
    const long* GetLongElementsAddress() const override;
    const double* GetDoubleElementsAddress() const override;
    const char* GetCharacterElementsAddress() const override;
    IwAttribute* MakeCopy(const IwContext& context) const override;

private:
    // Each count comes from its own array, so the three lengths may differ.
    IwTA<long> m_longs;
    IwTA<double> m_doubles;
    IwTA<char> m_characters;
};
