#pragma once

// Kit contexts and kit memory. Every kit object is allocated in a context; a context that dies
// releases the objects still alive in it. Kit allocations pass one allocation gate, so that tests
// can make any of them fail.

#include <cstddef>

class IwObject;

class IwContext {
public:
    // The four sizes tune the real kit's allocation pools; this kit allocates every object on
    // its own and keeps them only for the contract of the constructor callers use,
    // IwContext(1000, 200, 200, 200).
    IwContext(unsigned long objectBlock, unsigned long topologyBlock, unsigned long geometryBlock,
              unsigned long attributeBlock);
    IwContext(const IwContext&) = delete;
    IwContext& operator=(const IwContext&) = delete;
    // Deletes every object still alive in the context through its virtual destructor: first
    // those no other object owns (whose destructors release what they own), then any left.
    ~IwContext();

    // The context of kit objects that were not allocated in one (on the stack or as members).
    static const IwContext& Default();

    // Number of objects alive in the context.
    unsigned long GetObjectCount() const;

private:
    friend class IwObject;
    void Register(IwObject* object) const;
    void Unregister(IwObject* object) const;

    mutable IwObject* m_pFirst = nullptr;
    mutable unsigned long m_count = 0;
};

// A block of size bytes from kit memory, or null when the allocation gate refuses it or memory
// has run out.
void* iwos_Allocate(std::size_t size);
// Releases a kit-made block (buffers the kit hands out, kit objects' storage); null is ignored.
void iwos_Free(void* block);

namespace nmtlib {

// Consulted before every kit allocation when set: a false answer makes that allocation fail as if
// memory had run out. Returns the gate it replaces.
using AllocationGate = bool (*)();
AllocationGate SetAllocationGate(AllocationGate gate);

// Asks the gate whether one kit allocation may go ahead (true when no gate is set).
bool AllocationAllowed();

} // namespace nmtlib
