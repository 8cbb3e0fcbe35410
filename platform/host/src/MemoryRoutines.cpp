// Host memory: fixed blocks and relocatable handles.
#include "RoutineSupport.h"

#include "simhost/RoutineTables.h"

namespace simhost {
namespace {

HostMemory& Memory() {
    return Host().Memory();
}

} // namespace

// A drawing object's handle goes only with its object (HostDeleteObject):
// freeing it here would leave the drawing holding memory that a later
// allocation may reuse.
void FreeHandleUnlessObject(intptr_t handle) {
    if (Doc().Find(handle) == nullptr)
        Host().Memory().FreeHandle(handle);
}

namespace {

// Sizes arrive as words; a negative one is refused.
bool ValidSize(intptr_t size) {
    return size >= 0;
}

} // namespace

void RegisterMemoryRoutines(HostRoutineRegistry& r) {
    r.Set<375>([](intptr_t size) {
        return ValidSize(size) ? Memory().AllocateHandle(static_cast<size_t>(size)) : 0;
    });
    r.Set<376>(&FreeHandleUnlessObject);
    r.Set<379>([](intptr_t handle, intptr_t size) {
        return ValidSize(size) && Memory().SetHandleSize(handle, static_cast<size_t>(size));
    });
    r.Set<380>([](intptr_t handle, intptr_t size) {
        if (ValidSize(size))
            Memory().SetHandleSize(handle, static_cast<size_t>(size));
    });
    r.Set<382>([](intptr_t handle, intptr_t flag) { Memory().SetHandleLocked(handle, flag != 0); });
    r.Set<383>([](intptr_t handle, intptr_t out) {
        PutAt(out, static_cast<uint32_t>(Memory().HandleSize(handle).value_or(0)));
    });
    r.Set<503>([](intptr_t size) {
        return ValidSize(size)
                   ? reinterpret_cast<intptr_t>(Memory().AllocateBlock(static_cast<size_t>(size)))
                   : 0;
    });
    r.Set<504>([](intptr_t block) { Memory().FreeBlock(reinterpret_cast<void*>(block)); });
}

} // namespace simhost
