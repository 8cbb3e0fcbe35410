#pragma once

// IwVector3dAttribute: an attribute holding one vector (three double elements); the kit's
// colour attribute (identifier 100) holds red, green and blue as fractions.

#include "IwAttribute.h"
#include "IwVector.h"

class IwVector3dAttribute : public IwAttribute {
public:
    IwVector3dAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior,
                        const IwVector3d& value)
        : IwAttribute(attributeId, behavior), m_value{value.x, value.y, value.z} {}

    IwType GetType() const override { return IW_VECTOR3D_ATTRIBUTE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_VECTOR3D_ATTRIBUTE_TYPE || IwAttribute::IsKindOf(type);
    }
    void Dump() const override;

    IwVector3d GetValue() const { return {m_value[0], m_value[1], m_value[2]}; }
    void SetValue(const IwVector3d& value);

    unsigned long GetNumDoubleElements() const override { return 3; }
    const double* GetDoubleElementsAddress() const override { return m_value; }
    IwAttribute* MakeCopy(const IwContext& context) const override;

private:
    double m_value[3];
};
