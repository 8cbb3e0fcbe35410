// Resources by type and id, resource files, and the document's resources by
// index and name.
#include "RoutineSupport.h"

#include "HostObjectTypes.h"

#include "simhost/DefinitionResources.h"
#include "simhost/RoutineTables.h"

#include <optional>

namespace simhost {
namespace {

constexpr uint32_t kStringListType = FourCharCode("STR#");

// A string list as a count (16-bit) and length-prefixed strings; a plug-in
// definition resource in its binary layout (nothing when it does not pack);
// any other resource as its lines joined by line feeds.
std::optional<std::string> ResourceBytes(uint32_t type, const std::vector<std::string>& items) {
    if (IsDefinitionResourceType(type)) {
        std::string error;
        return PackDefinitionResource(type, items, error);
    }
    std::string bytes;
    if (type == kStringListType) {
        const auto count = static_cast<uint16_t>(items.size());
        bytes.append(reinterpret_cast<const char*>(&count), 2);
        for (const std::string& item : items) {
            const size_t length = std::min<size_t>(item.size(), 255);
            bytes.push_back(static_cast<char>(length));
            bytes.append(item, 0, length);
        }
        return bytes;
    }
    for (size_t i = 0; i < items.size(); ++i)
        bytes += (i ? "\n" : "") + items[i];
    return bytes;
}

intptr_t GetResource(intptr_t type, intptr_t id, intptr_t) {
    const auto code = static_cast<uint32_t>(type);
    const std::vector<std::string>* items = Host().Res().Find(code, static_cast<int16_t>(id));
    if (items == nullptr)
        return 0;
    const std::optional<std::string> bytes = ResourceBytes(code, *items);
    if (!bytes)
        return 0;
    const intptr_t handle = Host().Memory().AllocateHandle(bytes->size());
    if (handle != 0)
        std::memcpy(Host().Memory().Contents(handle), bytes->data(), bytes->size());
    return handle;
}

// Resource files are looked for by name in the resource file folder.
int16_t OpenResourceFile(intptr_t name, intptr_t) {
    const std::string file = ReadPString(name);
    if (file.empty() || file.find('/') != std::string::npos)
        return -1;
    std::string error;
    return Host().Res().Open(Host().Res().fileFolder / file, error);
}

// A class entry of the resource list stands for the class of its name: its
// index is the class's.
bool GetResourceIndex(intptr_t name, intptr_t out) {
    const std::string text = ReadPString(name);
    const intptr_t found = Doc().FindByName(text);
    const HostObject* object = Doc().Find(found);
    if (object == nullptr || !Doc().IsResource(found))
        return false;
    const auto classIndex = Doc().Classes().IndexOf(text);
    if (Doc().TypeOf(found) == kClassEntryObject && !classIndex)
        return false;
    PutAt(out, Doc().TypeOf(found) == kClassEntryObject ? *classIndex : object->resourceIndex);
    return true;
}

void GetResourceName(intptr_t index, intptr_t out) {
    const HostObject* object = Doc().Find(Doc().ResourceByIndex(static_cast<int32_t>(index)));
    WritePString(out, object ? object->name : std::string());
}

} // namespace

void RegisterResourceRoutines(HostRoutineRegistry& r) {
    r.Set<385>(&GetResource);
    r.Set<386>(&FreeHandleUnlessObject);
    r.Set<444>([] { return Host().Res().Current(); });
    r.Set<445>(
        [](intptr_t reference) { Host().Res().SetCurrent(static_cast<int16_t>(reference)); });
    r.Set<449>([](intptr_t reference) { Host().Res().Close(static_cast<int16_t>(reference)); });
    r.Set<451>(&OpenResourceFile);
    r.Set<509>(&GetResourceIndex);
    r.Set<510>(&GetResourceName);
    r.Set<565>([](intptr_t index) { return Doc().ResourceByIndex(static_cast<int32_t>(index)); });
}

} // namespace simhost
