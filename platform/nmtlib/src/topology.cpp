/*
 * Allocates B-rep elements in the context of their owner and keeps a child's owner in step with
 * the owner's list of children. Both public insertions go through Insert, which takes only a child
 * that has no owner; Remove hands the child back undeleted, and children still listed are deleted
 * with their owner.
 */
#include "IwTopology.h"

void* IwTopology::operator new(std::size_t size, const IwObject& owner) noexcept {
    return IwObject::operator new(size, owner.GetContext());
}

void IwTopology::operator delete(void* block, const IwObject& owner) noexcept {
    IwObject::operator delete(block, owner.GetContext());
}

void IwTopology::SetOwnerOf(IwTopology& child, IwTopology* owner) {
    child.m_pOwner = owner;
    child.SetOwned(owner != nullptr);
}

IwOwningTopology::~IwOwningTopology() {
    for (unsigned long i = 0; i < m_children.GetSize(); ++i)
        delete m_children[i];
}

long IwOwningTopology::PostInsert(IwTopology* child) {
    return Insert(m_children.GetSize(), child);
}

long IwOwningTopology::PreInsert(IwTopology* child) {
    return Insert(0, child);
}

long IwOwningTopology::Insert(unsigned long position, IwTopology* child) {
    if (child == nullptr || child->GetOwner() != nullptr || child == this || !CanOwn(*child))
        return IW_ERR_GENERAL;
    if (long status = m_children.InsertAt(position, child); status != IW_SUCCESS)
        return status;
    // The owner is set only once the list has taken the child, so a failed insertion leaves it
    // with the caller.
    SetOwnerOf(*child, this);
    ChildInserted(position, *child);
    return IW_SUCCESS;
}

long IwOwningTopology::Remove(IwTopology* child) {
    unsigned long index = 0;
    if (child == nullptr || !m_children.FindElement(child, index))
        return IW_ERR_GENERAL;
    m_children.RemoveAt(index);
    SetOwnerOf(*child, nullptr);
    return IW_SUCCESS;
}
