/*
 * Keeps an object's attributes in a list that owns them, with an owned flag on each attribute so
 * that a second object cannot take it and delete it again.
 */
#include "IwAObject.h"
#include "IwAttribute.h"
#include "IwFaultInjection.h"

IwAObject::~IwAObject() {
    for (unsigned long i = 0; i < m_attributes.GetSize(); ++i)
        delete m_attributes[i];
}

long IwAObject::AddAttribute(IwAttribute* attribute) {
    if (const long injected = nmtlib::InjectedStatus("IwAObject::AddAttribute");
        injected != IW_SUCCESS)
        return injected;
    if (!attribute || attribute->IsOwned())
        return IW_ERR_GENERAL;
    // The flag follows a successful Add, so after a failure the attribute still belongs to the
    // caller.
    const long status = m_attributes.Add(attribute);
    if (status == IW_SUCCESS)
        attribute->SetOwned(true);
    return status;
}

IwAttribute* IwAObject::FindAttribute(unsigned long attributeId) const {
    // With duplicate identifiers, the one earliest in the list is found.
    for (unsigned long i = 0; i < m_attributes.GetSize(); ++i)
        if (m_attributes[i]->GetAttributeID() == attributeId)
            return m_attributes[i];
    return nullptr;
}

long IwAObject::RemoveAttribute(IwAttribute* attribute, bool keep) {
    unsigned long index = 0;
    if (!m_attributes.FindElement(attribute, index))
        return IW_ERR_GENERAL;
    m_attributes.RemoveAt(index);
    attribute->SetOwned(false);
    if (!keep)
        delete attribute;
    return IW_SUCCESS;
}
