/*
 * Keeps an object's attributes as a singly linked chain whose first link the object owns. Deleting
 * a link also deletes the links after it, so an attribute must be unlinked before it is deleted on
 * its own. Adding appends at the tail, removing unlinks without deleting, and the Mimic methods
 * finish a whole copy before they touch the object's own chain. Status 1000 means success.
 */
#include "CvNlibObjectAttributes.h"

#include "CvNlibObject.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibObject";

} // namespace

CvNlibAttribute::~CvNlibAttribute() {
    // The tail is deleted link by link, so that a long chain cannot exhaust the stack.
    CvNlibAttribute* next = m_next;
    m_next = nullptr;
    while (next) {
        CvNlibAttribute* after = next->m_next;
        next->m_next = nullptr;
        delete next;
        next = after;
    }
}

// The argument may itself head a chain; all its links are then appended with it.
void CvNlibAttribute::AddAttribute(CvNlibAttribute* attribute) {
    cv_assert(attribute != nullptr, kSourceFile, __LINE__);
    CvNlibAttribute* last = this;
    for (;;) {
        // Linking an attribute into its own chain would make the chain a ring.
        cv_assert(last != attribute, kSourceFile, __LINE__);
        if (!last->m_next)
            break;
        last = last->m_next;
    }
    last->m_next = attribute;
}

// An attribute that is not in the chain is ignored. The first link cannot be removed here, so the
// object does that by moving its own head.
void CvNlibAttribute::RemoveAttribute(CvNlibAttribute* attribute) {
    cv_assert(attribute != this, kSourceFile, __LINE__);
    for (CvNlibAttribute* a = this; a->m_next; a = a->m_next) {
        if (a->m_next == attribute) {
            a->m_next = attribute->m_next;
            attribute->m_next = nullptr;
            return;
        }
    }
}

long CvNlibAttribute::MakeCopyChain(CvNlibAttribute*& copy) const {
    CvNlibAttribute* head = nullptr;
    CvNlibAttribute* tail = nullptr;
    for (const CvNlibAttribute* a = this; a; a = a->m_next) {
        CvNlibAttribute* single = nullptr;
        const long status = a->MakeCopySingle(single);
        if (status != 1000) {
            // The earlier copies hang on head, so one delete frees them all. copy is left as it
            // was.
            delete head;
            return status;
        }
        if (tail)
            tail->m_next = single;
        else
            head = single;
        tail = single;
    }
    copy = head;
    return 1000;
}

CvNlibAttribute* CvNlibObject::ReleaseAttributes() {
    CvNlibAttribute* chain = m_attributes;
    m_attributes = nullptr;
    return chain;
}

void CvNlibObject::ResetAttributes(CvNlibAttribute* chain) {
    if (chain == m_attributes)
        return;
    delete m_attributes;
    m_attributes = chain;
}

void CvNlibObject::AddAttribute(CvNlibAttribute* attribute) {
    cv_assert(attribute != nullptr, kSourceFile, __LINE__);
    if (m_attributes)
        m_attributes->AddAttribute(attribute);
    else
        m_attributes = attribute;
}

void CvNlibObject::RemoveAttribute(CvNlibAttribute* attribute) {
    cv_assert(attribute != nullptr, kSourceFile, __LINE__);
    if (attribute == m_attributes) {
        // The successor is read before the attribute is cut off from it, or the rest of the chain
        // would be lost.
        m_attributes = attribute->GetNextAttribute();
        attribute->Unlink();
    } else if (m_attributes) {
        m_attributes->RemoveAttribute(attribute);
    }
}

long CvNlibObject::MimicAttributes(const CvNlibAttribute* chain) {
    CvNlibAttribute* copy = nullptr;
    if (chain) {
        const long status = chain->MakeCopyChain(copy);
        if (status != 1000)
            return status;
    }
    // The old chain goes only after the copy is complete, so a failure leaves the object unchanged
    // and chain may be the object's own. A null chain clears the attributes.
    delete m_attributes;
    m_attributes = copy;
    return 1000;
}

long CvNlibObject::MimicAttributes(const CvNlibObject* other) {
    return MimicAttributes(other ? other->GetFirstAttribute() : nullptr);
}

long CvNlibObject::AddMimickedAttributes(const CvNlibAttribute* chain) {
    if (!chain)
        return 1000;
    CvNlibAttribute* copy = nullptr;
    const long status = chain->MakeCopyChain(copy);
    if (status != 1000)
        return status;
    AddAttribute(copy);
    return 1000;
}

long CvNlibObject::AddMimickedAttributes(const CvNlibObject* other) {
    return AddMimickedAttributes(other ? other->GetFirstAttribute() : nullptr);
}
