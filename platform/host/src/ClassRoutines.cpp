// Classes: names, indexes, the active class, visibility, fill and textures,
// and the object's class.
#include "RoutineSupport.h"

#include "HostObjectTypes.h"

#include "simhost/RoutineTables.h"

namespace simhost {
namespace {

// Wide indexes are refused before the cast, because cutting to 32 bits would turn 4294967297 into
// 1 and reach the wrong class.
ClassEntry* Class(intptr_t index) {
    if (index < INT32_MIN || index > INT32_MAX)
        return nullptr;
    return Doc().Classes().Find(static_cast<int32_t>(index));
}

// The class goes with its entry in the resource list.
void DeleteClassByName(intptr_t name) {
    // The table refuses class 0 and an unknown name gives no index, so in both cases the resource
    // list and the objects stay as they are.
    const std::string text = ReadPString(name);
    const auto index = Doc().Classes().IndexOf(text);
    if (!index || !Doc().Classes().Delete(*index))
        return;
    // The name may belong to something other than a class entry, so both the type and the place in
    // the resource list are checked before deleting.
    const intptr_t entry = Doc().FindByName(text);
    if (Doc().TypeOf(entry) == kClassEntryObject && Doc().IsResource(entry))
        Doc().Delete(entry);
    // Objects of the deleted class fall back to class 0.
    for (const intptr_t object : Doc().AllObjects()) {
        // An index left behind could later mean another class: once the last class, say 5, is
        // deleted, the table shrinks and the next new class may be given 5 again.
        HostObject& found = *Doc().Find(object);
        if (found.classIndex == *index)
            found.classIndex = 0;
    }
}

// Copies three consecutive part textures starting at first, which is 0 for routine 406 and 3 for
// 407. For an unknown class the outputs are not written.
void GetPartTextures(intptr_t index, size_t first, intptr_t a, intptr_t b, intptr_t c) {
    const ClassEntry* entry = Class(index);
    if (entry == nullptr)
        return;
    PutAt(a, entry->partTextures[first]);
    PutAt(b, entry->partTextures[first + 1]);
    PutAt(c, entry->partTextures[first + 2]);
}

} // namespace

void RegisterClassRoutines(HostRoutineRegistry& r) {
    r.Set<70>([](intptr_t object) -> intptr_t {
        const HostObject* found = Doc().Find(object);
        return found ? found->classIndex : 0;
    });
    // Both the object and the class must exist, so an object can't be moved to an empty slot. The
    // cast loses nothing, as Class has already checked the range.
    r.Set<71>([](intptr_t object, intptr_t index) {
        HostObject* found = Doc().Find(object);
        if (found != nullptr && Class(index) != nullptr)
            found->classIndex = static_cast<int32_t>(index);
    });
    r.Set<74>([](intptr_t index, intptr_t out) {
        const ClassEntry* entry = Class(index);
        WritePString(out, entry ? entry->name : std::string());
    });
    // Deleted classes leave gaps below this index, so a caller that counts through the range has
    // to test each index with routine 202.
    r.Set<75>([] { return static_cast<intptr_t>(Doc().Classes().MaxIndex()); });
    r.Set<98>([] { return static_cast<intptr_t>(Doc().Classes().Active()); });
    r.Set<169>(&DeleteClassByName);
    r.Set<202>([](intptr_t index) { return Class(index) != nullptr; });
    r.Set<266>([](intptr_t index) {
        const ClassEntry* entry = Class(index);
        return entry != nullptr && entry->visible;
    });
    r.Set<267>([](intptr_t index, intptr_t flag) {
        if (ClassEntry* entry = Class(index))
            entry->visible = flag != 0;
    });
    r.Set<401>([](intptr_t index) -> intptr_t {
        const ClassEntry* entry = Class(index);
        return entry ? entry->fillPattern : 0;
    });
    r.Set<402>([](intptr_t index) -> intptr_t {
        const ClassEntry* entry = Class(index);
        return entry ? entry->texture : 0;
    });
    r.Set<406>([](intptr_t index, intptr_t a, intptr_t b, intptr_t c) {
        GetPartTextures(index, 0, a, b, c);
    });
    r.Set<407>([](intptr_t index, intptr_t a, intptr_t b, intptr_t c) {
        GetPartTextures(index, 3, a, b, c);
    });
    r.Set<693>([] { return static_cast<intptr_t>(Doc().Classes().MinIndex()); });
}

} // namespace simhost
