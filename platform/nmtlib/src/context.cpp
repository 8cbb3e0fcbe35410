/*
 * Hands out heap blocks behind a replaceable gate and tracks registered objects in a doubly linked
 * list threaded through the objects themselves. Destroying a context deletes what is still listed;
 * its loop moves on only because deleting an object takes it off the list.
 */
#include "IwContext.h"
#include "IwObject.h"

#include <cstdlib>
#include <vector>

namespace {

nmtlib::AllocationGate g_gate = nullptr;

} // namespace

namespace nmtlib {

// Returns the gate it replaces so that a caller can put it back; a null gate allows every
// allocation.
AllocationGate SetAllocationGate(AllocationGate gate) {
    const AllocationGate previous = g_gate;
    g_gate = gate;
    return previous;
}

bool AllocationAllowed() {
    return !g_gate || g_gate();
}

} // namespace nmtlib

void* iwos_Allocate(std::size_t size) {
    if (!nmtlib::AllocationAllowed())
        return nullptr;
    // malloc(0) may return null, which a caller would take for a failure.
    return std::malloc(size == 0 ? 1 : size);
}

void iwos_Free(void* block) {
    std::free(block);
}

IwContext::IwContext(unsigned long, unsigned long, unsigned long, unsigned long) {}

// Objects without an owner go first, since deleting one may delete others it owns. The search
// therefore restarts from the head each time, and falls back to the head when all are owned.
IwContext::~IwContext() {
    while (m_pFirst) {
        IwObject* victim = m_pFirst;
        for (IwObject* object = m_pFirst; object; object = object->m_pNext) {
            if (!object->IsOwned()) {
                victim = object;
                break;
            }
        }
        delete victim;
    }
}

const IwContext& IwContext::Default() {
    static const IwContext context(1000, 200, 200, 200);
    return context;
}

unsigned long IwContext::GetObjectCount() const {
    return m_count;
}

void IwContext::Register(IwObject* object) const {
    object->m_pNext = m_pFirst;
    if (m_pFirst)
        m_pFirst->m_pPrevious = object;
    m_pFirst = object;
    ++m_count;
}

void IwContext::Unregister(IwObject* object) const {
    if (object->m_pPrevious)
        object->m_pPrevious->m_pNext = object->m_pNext;
    else
        m_pFirst = object->m_pNext;
    if (object->m_pNext)
        object->m_pNext->m_pPrevious = object->m_pPrevious;
    object->m_pPrevious = object->m_pNext = nullptr;
    --m_count;
}
