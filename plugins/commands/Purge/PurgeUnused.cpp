/*
 * Deletes unused resources kind by kind. For most kinds a purge function fills a set of what is in
 * use, then walks the list that holds the resources and deletes those the set lacks; empty layers
 * need no set. PurgeUnused runs the chosen kinds in a fixed order, and each set is collected only
 * when its turn comes, so it reflects what the earlier steps have deleted. Members are matched
 * either by object handle or by the resource index of their name.
 */
#include "PurgeUnused.h"

#include "InUseSets.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "PString.h"

#include <functional>

namespace {

constexpr int32_t kAlerts = 11000;
constexpr int32_t kActiveLayerStaysAlert = 2;
constexpr uint32_t kStyleNodeTag = 0x534B5354; // 'SKST'

// Plug-in kinds whose formats stay even when unused.
constexpr int16_t kKeptPluginKinds[] = {0, 1};

// Every direct deletion in the purge goes through here; classes are the exception, being deleted
// by name.
void Delete(intptr_t object) {
    HostDeleteObject(gHostCallback, object, 0);
}

// The buffer starts zeroed and is filled once, so the name stays usable after its object has been
// deleted.
struct ResourceName {
    unsigned char text[kPStringBufferSize] = {};
    explicit ResourceName(intptr_t object) {
        HostGetObjectName(gHostCallback, object, HostAddress(text));
    }
};

// The resource index of the object's name; false when the name has none.
bool IndexOfName(const ResourceName& name, int32_t& index) {
    return HostGetResourceIndex(gHostCallback, HostAddress(name.text), HostAddress(index));
}

// Visits the members of a list up to its end or to a member of type 0. The
// next member is fetched before the visit, which may delete the member.
void WalkMembers(intptr_t list, const std::function<void(intptr_t, int16_t)>& visit) {
    // A list of 0, such as HeaderList gives when the header has none, is simply an empty walk.
    if (list == 0)
        return;
    intptr_t member = HostGetFirstMember(gHostCallback, list);
    while (member != 0) {
        const int16_t type = HostGetObjectType(gHostCallback, member);
        if (type == kNoObject)
            return;
        const intptr_t next = HostGetNextObject(gHostCallback, member);
        visit(member, type);
        member = next;
    }
}

// Deletes the list's members of the type that the set does not hold.
void DeleteUnusedOfType(intptr_t list, int16_t type, const ObjectSet& used) {
    // An incomplete set could lack a resource that is in use, and that resource would then be
    // deleted. A complete but empty set is valid and means that every member of the type goes.
    if (!used.Complete())
        return;
    WalkMembers(list, [&](intptr_t member, int16_t memberType) {
        if (memberType == type && !used.Contains(member))
            Delete(member);
    });
}

intptr_t ResourceList() {
    return HeaderList(kResourceListObject);
}

// The host calls this for each layer by the address passed in PurgeEmptyLayers, so the signature
// must stay as the host expects it.
void VisitEmptyLayer(intptr_t layer, HostCallbackProc, intptr_t) {
    if (HostGetObjectType(gHostCallback, layer) != kLayerObject ||
        HostGetFirstMember(gHostCallback, layer) != 0)
        return;
    // The active layer is kept even when it is empty, and the user is told so instead.
    if (layer == HostGetActiveLayer(gHostCallback))
        HostShowAlertFromList(gHostCallback, kAlerts, kActiveLayerStaysAlert);
    else
        Delete(layer);
}

void PurgeEmptyLayers() {
    HostForEachLayer(gHostCallback, reinterpret_cast<intptr_t>(&VisitEmptyLayer), 0);
}

// Deletes the list's members of the type whose name's resource index is not
// in use; members whose name has no index stay.
void DeleteUnusedByIndex(intptr_t list, int16_t type, const IndexSet& used,
                         const std::function<void(intptr_t, const ResourceName&)>& remove) {
    if (!used.Complete())
        return;
    WalkMembers(list, [&](intptr_t member, int16_t memberType) {
        // The type is tested before the name is read, so other members of the shared resource list
        // cost no name lookup.
        if (memberType != type)
            return;
        const ResourceName name(member);
        int32_t index = 0;
        // The index must be found before it is compared: without the first test a nameless member
        // would be judged by the initial 0.
        if (IndexOfName(name, index) && !used.Contains(index))
            remove(member, name);
    });
}

void PurgeIndexedStyles() {
    IndexSet used;
    CollectIndexedStyles(used);
    DeleteUnusedByIndex(ResourceList(), kIndexedStyleObject, used,
                        [](intptr_t member, const ResourceName&) { Delete(member); });
}

// The list entry only supplies the name; the deletion itself is left to the host's class routine,
// which takes that name and not the entry's handle.
void PurgeClasses() {
    IndexSet used;
    CollectClasses(used);
    DeleteUnusedByIndex(ResourceList(), kClassEntryObject, used,
                        [](intptr_t, const ResourceName& name) {
                            HostDeleteClassByName(gHostCallback, HostAddress(name.text));
                        });
}

// Folders are searched to any depth but are never deleted themselves, even when their last
// definition goes. The same set serves all levels, and the caller must have checked that it is
// complete, since this function does not.
void DeleteUnusedSymbols(intptr_t folder, const ObjectSet& used) {
    WalkMembers(folder, [&](intptr_t member, int16_t type) {
        if (type == kSymbolDefinition && !used.Contains(member))
            Delete(member);
        else if (type == kSymbolFolderObject)
            DeleteUnusedSymbols(member, used);
    });
}

void PurgeSymbols() {
    ObjectSet used;
    CollectSymbols(used);
    if (used.Complete())
        DeleteUnusedSymbols(HostGetSymbolLibrary(gHostCallback), used);
}

void PurgeTextures() {
    ObjectSet used;
    CollectTextures(used);
    DeleteUnusedOfType(ResourceList(), kTextureObject, used);
}

// A plug-in's format stays when the host does not know the plug-in's kind or
// knows it as kind 0 or 1.
bool IsKeptPluginFormat(intptr_t format) {
    // Formats that belong to no plug-in get no protection here, so for them being unused is enough
    // to be deleted.
    if (!HostIsPluginFormat(gHostCallback, format))
        return false;
    const ResourceName name(format);
    int16_t kind = 0;
    // An unknown plug-in cannot be judged, so its format is kept. A known one of kind 2, for
    // example, matches neither kept kind and may go.
    if (!HostGetPluginKindByName(gHostCallback, HostAddress(name.text), HostAddress(kind)))
        return true;
    for (const int16_t kept : kKeptPluginKinds) {
        if (kind == kept)
            return true;
    }
    return false;
}

void PurgeRecordFormats() {
    ObjectSet used;
    CollectRecordFormats(used);
    if (!used.Complete())
        return;
    // This walk does the work of DeleteUnusedOfType with one more condition. The plug-in test
    // stands last, so the host is asked only about formats already found unused.
    WalkMembers(ResourceList(), [&](intptr_t member, int16_t type) {
        if (type == kRecordFormatObject && !used.Contains(member) && !IsKeptPluginFormat(member))
            Delete(member);
    });
}

// One set covers all three kinds, so it is collected once however many of them are chosen. Hatches
// are looked up in the hatch list, image fills and gradients in the resource list.
void PurgeFills(PurgeFlags flags) {
    ObjectSet used;
    CollectFills(used);
    if ((flags & kPurgeHatches) != 0)
        DeleteUnusedOfType(HeaderList(kHatchListObject), kHatchObject, used);
    if ((flags & kPurgeImageFills) != 0)
        DeleteUnusedOfType(ResourceList(), kImageFillObject, used);
    if ((flags & kPurgeGradients) != 0)
        DeleteUnusedOfType(ResourceList(), kGradientObject, used);
}

// The entries of the resource list's style node; the current one stays.
void PurgeStyles() {
    IndexSet used;
    CollectStyles(used);
    const intptr_t node = HostFindDataNode(gHostCallback, ResourceList(), kStyleNodeTag);
    if (node == 0 || !used.Complete())
        return;
    const int32_t current = static_cast<int32_t>(HostGetCurrentStyleIndex(gHostCallback));
    // The entries hang from the node as auxiliary objects, so WalkMembers does not fit here. The
    // loop keeps its rule, though: the next entry is fetched before the current one may be
    // deleted.
    intptr_t entry = HostGetFirstAuxObject(gHostCallback, node);
    while (entry != 0) {
        const intptr_t next = HostGetNextObject(gHostCallback, entry);
        const ResourceName name(entry);
        int32_t index = 0;
        // Three conditions must hold for a deletion: the name has an index, it is not the current
        // style, and nothing uses it.
        if (IndexOfName(name, index) && index != current && !used.Contains(index))
            Delete(entry);
        entry = next;
    }
}

} // namespace

void PurgeUnused(PurgeFlags flags) {
    // The order matters. Layers name indexed styles and styles, classes name textures and fills,
    // and hatches name styles. Deleting the users first lets resources that only they named go in
    // the same run; with styles ahead of hatches, a style named only by an unused hatch would
    // survive.
    if ((flags & kPurgeEmptyLayers) != 0)
        PurgeEmptyLayers();
    if ((flags & kPurgeIndexedStyles) != 0)
        PurgeIndexedStyles();
    if ((flags & kPurgeSymbols) != 0)
        PurgeSymbols();
    if ((flags & kPurgeClasses) != 0)
        PurgeClasses();
    if ((flags & kPurgeTextures) != 0)
        PurgeTextures();
    if ((flags & kPurgeRecordFormats) != 0)
        PurgeRecordFormats();
    if ((flags & (kPurgeHatches | kPurgeImageFills | kPurgeGradients)) != 0)
        PurgeFills(flags);
    if ((flags & kPurgeStyles) != 0)
        PurgeStyles();
    // The redraw comes once, after all kinds, and also when no bit was set.
    HostRedrawAll(gHostCallback);
}
