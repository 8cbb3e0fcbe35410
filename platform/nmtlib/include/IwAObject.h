#pragma once

// IwAObject: a kit object that carries attributes. It owns every attribute attached to it and
// deletes them when it dies; attributes keep the order in which they were added.

#include "IwObject.h"
#include "IwTA.h"

class IwAttribute;

class IwAObject : public IwObject {
public:
    IwAObject() = default;
    // Copies carry no attributes: callers copy those they want (IwAttribute::Copy).
    IwAObject(const IwAObject& other) : IwObject(other) {}
    IwAObject& operator=(const IwAObject&) { return *this; }
    ~IwAObject() override;

    IwType GetType() const override { return IW_AOBJECT_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_AOBJECT_TYPE || IwObject::IsKindOf(type);
    }

    // Attaches attribute, which from then on belongs to this object. 1001 for a null attribute
    // or one already owned; 1002 when the list cannot grow (the caller keeps the attribute).
    long AddAttribute(IwAttribute* attribute);
    // The first attached attribute with that identifier, or null.
    IwAttribute* FindAttribute(unsigned long attributeId) const;
    const IwTA<IwAttribute*>& GetAttributes() const { return m_attributes; }
    // Detaches attribute and deletes it, or hands it back to the caller when keep is true;
    // 1001 when it is not attached here.
    long RemoveAttribute(IwAttribute* attribute, bool keep = false);

private:
    IwTA<IwAttribute*> m_attributes;
};
