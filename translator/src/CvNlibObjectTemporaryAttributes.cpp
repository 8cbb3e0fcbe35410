/*
 * Hangs attributes on an object for the lifetime of a guard, whose destructor takes them off in
 * reverse order and deletes them. The object must therefore outlive the guard.
 */
#include "CvNlibObject.h"
#include "CvNlibObjectAttributes.h"

#include "iwos_ErrorMessage.h"

CvNlibTemporaryAttributes::~CvNlibTemporaryAttributes() {
    // A list that failed holds nothing to take back.
    if (m_added.IsOkay() != 1000)
        return;
    for (unsigned i = m_added.size(); i > 0; --i) {
        CvNlibAttribute* attribute = m_added[i - 1];
        m_object->RemoveAttribute(attribute);
        // Cut off whatever follows, in case someone else took the attribute out meanwhile.
        attribute->Unlink();
        delete attribute;
    }
}

long CvNlibTemporaryAttributes::AddAttribute(CvNlibAttribute* attribute) {
    // The attribute is listed before it is hung on the object, so a failed list leaves the object
    // unchanged and the attribute still the caller's.
    m_added.push_back(attribute);
    if (m_added.IsOkay() != 1000)
        return 1002;
    m_object->AddAttribute(attribute);
    return 1000;
}

long CvNlibTemporaryAttributes::AddIdAttribute(const CvAbstractIdentifier& id) {
    CvNlibIdProperty* property = new CvNlibIdProperty;
    if (!property) {
        iwos_ErrorMessage(1002, ".\\src\\CvNlibObject", __LINE__, nullptr);
        return 1002;
    }
    CvAbstractIdentifier* copy = nullptr;
    long status = id.MakeCopy(copy);
    if (status == 1000) {
        property->SetId(copy);
        status = AddAttribute(property);
    }
    // AddAttribute takes the property over only when it succeeds.
    if (status != 1000)
        delete property;
    return status;
}
