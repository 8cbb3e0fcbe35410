/*
 * Keeps the objects of one drawing as a tree of handles: their bytes live in HostMemory, their
 * bookkeeping in objects_. An object has at most one parent and stands in either its member list
 * or its auxiliary list; Insert and Detach change the list, parent and inAuxList together. The
 * adding and moving methods check, detach, then insert, and Insert ends in JoinedList, which hands
 * out format identifiers, resource indexes and the first active layer. Delete detaches the top
 * object and releases what it owns. Lookups and creation return a handle of 0 when they find or
 * make nothing.
 */
#include "simhost/Document.h"

#include "HostObjectTypes.h"

#include <algorithm>
#include <cstring>

namespace simhost {

// If an allocation fails the handle is 0 and AttachAux refuses it, so the creator has to look both
// objects up with Find before using the document, as ReadDrawing does.
Document::Document(HostMemory& memory, int majorVersion)
    : memory_(memory), majorVersion_(majorVersion) {
    header_ = CreateObject(kDrawingHeaderObject);
    resourceList_ = CreateObject(kResourceListObject);
    AttachAux(resourceList_, header_);
}

Document::~Document() {
    HoldDeletedHandles(false);
    // Release takes kept objects out of objects_ but leaves their memory allocated until here.
    // Handles that still have an object are left to the last loop, so that none is freed twice.
    for (const auto& [handle, keeps] : keptHandles_) {
        if (Find(handle) == nullptr)
            memory_.FreeHandle(handle);
    }
    std::vector<intptr_t> handles;
    for (const auto& [handle, object] : objects_)
        handles.push_back(handle);
    for (const intptr_t handle : handles)
        memory_.FreeHandle(handle);
}

// The block is never smaller than kObjectBytes, however few bytes are asked for. The type goes
// into a single byte, which limits it to 0 to 255, and TypeOf reads it back unsigned. The new
// object has the default attributes and the active class and is in no list yet.
intptr_t Document::CreateObject(int16_t type, size_t bytes) {
    const intptr_t handle = memory_.AllocateHandle(std::max(bytes, kObjectBytes));
    if (handle == 0)
        return 0;
    memory_.Contents(handle)[kObjectTypeByte] = static_cast<std::byte>(type);
    HostObject& object = objects_[handle];
    object.handle = handle;
    object.attributes = defaults_;
    object.classIndex = classes_.Active();
    return handle;
}

// An owner of 0 makes a free node; an unknown owner makes none, which is checked before memory is
// taken so that nothing has to be given back. No type byte is written: a tag settles the type, and
// without one TypeOf reads it from the bytes the caller fills in.
intptr_t Document::CreateDataNode(intptr_t owner, uint32_t tag, size_t size) {
    if (owner != 0 && Find(owner) == nullptr)
        return 0;
    const intptr_t handle = memory_.AllocateHandle(size);
    if (handle == 0)
        return 0;
    HostObject& node = objects_[handle];
    node.handle = handle;
    node.dataNode = true;
    node.tag = tag;
    if (owner != 0)
        AttachAux(handle, owner);
    return handle;
}

// Registers a handle allocated elsewhere, such as a format or record made by RecordCodec, so that
// Find knows it. A handle already registered keeps its entry. A new entry gets neither the
// document's default attributes nor the active class.
HostObject* Document::Adopt(intptr_t handle) {
    if (!memory_.IsHandle(handle))
        return nullptr;
    HostObject& object = objects_[handle];
    object.handle = handle;
    return &object;
}

intptr_t Document::CreateLayer(const std::string& name) {
    const intptr_t layer = CreateObject(kLayerObject);
    if (layer == 0)
        return 0;
    // SetName refuses a name that another object bears; the layer is then still made, but without
    // a name.
    SetName(layer, name);
    Insert(layer, header_, false, Find(header_)->members.size());
    return layer;
}

HostObject* Document::Find(intptr_t handle) {
    const auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : &it->second;
}

const HostObject* Document::Find(intptr_t handle) const {
    const auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : &it->second;
}

// A tagged data node has its fixed type whatever its bytes say. For the rest the size is checked
// first, so that a block too short to hold the type byte gives 0 instead of a read past its end.
int16_t Document::TypeOf(intptr_t handle) const {
    const HostObject* object = Find(handle);
    if (object == nullptr)
        return 0;
    if (object->dataNode && object->tag != 0)
        return kDataNodeObject;
    const auto size = memory_.HandleSize(handle);
    if (!size || *size <= kObjectTypeByte)
        return 0;
    return static_cast<int16_t>(uint8_t(memory_.Contents(handle)[kObjectTypeByte]));
}

// Null for a free object. The pointer leads into the parent's own list, so whoever changes the
// list through it must also bring parent and inAuxList into line.
std::vector<intptr_t>* Document::ListOf(const HostObject& object) {
    HostObject* parent = Find(object.parent);
    if (parent == nullptr)
        return nullptr;
    return object.inAuxList ? &parent->aux : &parent->members;
}

const std::vector<intptr_t>* Document::ListOf(const HostObject& object) const {
    const HostObject* parent = Find(object.parent);
    if (parent == nullptr)
        return nullptr;
    return object.inAuxList ? &parent->aux : &parent->members;
}

// Climbs from the container to the root, and the container counts as containing itself. Callers
// use it to refuse putting an object under itself or its own descendant, which would close a loop
// and make this walk endless.
bool Document::Contains(intptr_t container, intptr_t object) const {
    for (intptr_t at = container; at != 0; at = Parent(at)) {
        if (at == object)
            return true;
    }
    return false;
}

// Both handles must be known and the object must be in no list, since an old entry is not removed
// here. A position past the end means the end. The parent is set before JoinedList runs, because
// the checks for resources and layers read it.
void Document::Insert(intptr_t object, intptr_t parent, bool aux, size_t position) {
    HostObject& child = *Find(object);
    HostObject& owner = *Find(parent);
    std::vector<intptr_t>& list = aux ? owner.aux : owner.members;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(position, list.size())),
                object);
    child.parent = parent;
    child.inAuxList = aux;
    JoinedList(child);
}

void Document::JoinedList(HostObject& object) {
    GiveFormatIdentifier(object.handle);
    GiveResourceIndexes(object.handle);
    // A layer becomes active by joining the header only while there is no active one, so later
    // layers do not take over.
    if (object.parent == header_ && activeLayer_ == 0 && TypeOf(object.handle) == kLayerObject)
        activeLayer_ = object.handle;
}

// A format with identifier 0 gets the next number, and one that brings its own pushes the counter
// past it. With the counter at 3, a format bringing 7 moves it to 8, which the next blank format
// receives. The bytes go through memcpy because the offset need not be aligned for a uint32_t.
void Document::GiveFormatIdentifier(intptr_t format) {
    if (TypeOf(format) != kRecordFormatObject)
        return;
    const auto size = memory_.HandleSize(format);
    if (!size || *size < kFormatIdOffset + 4)
        return;
    std::byte* at = memory_.Contents(format) + kFormatIdOffset;
    uint32_t id = 0;
    std::memcpy(&id, at, 4);
    if (id == 0) {
        id = nextFormatId_++;
        std::memcpy(at, &id, 4);
    } else {
        nextFormatId_ = std::max(nextFormatId_, id + 1);
    }
}

// Cuts the link to the parent and leaves the object alive with everything under it. A free object
// stays as it is.
void Document::Detach(intptr_t object) {
    HostObject* child = Find(object);
    if (child == nullptr)
        return;
    if (std::vector<intptr_t>* list = ListOf(*child))
        list->erase(std::remove(list->begin(), list->end(), object), list->end());
    child->parent = 0;
    child->inAuxList = false;
}

// Also moves an object out of the list it is in; one that is already a member of the container
// goes to its end.
bool Document::AddToContainer(intptr_t object, intptr_t container) {
    if (Find(object) == nullptr || Find(container) == nullptr || Contains(container, object))
        return false;
    Detach(object);
    Insert(object, container, false, Find(container)->members.size());
    return true;
}

bool Document::AttachAux(intptr_t object, intptr_t owner) {
    if (Find(object) == nullptr || Find(owner) == nullptr || Contains(owner, object))
        return false;
    Detach(object);
    Insert(object, owner, true, Find(owner)->aux.size());
    return true;
}

// The other object must be in a list, since a free one has no place to stand next to. Its parent
// must not lie in the object being moved, or the tree would close into a loop.
bool Document::MoveNextTo(intptr_t object, intptr_t other, size_t after) {
    const HostObject* target = Find(other);
    if (Find(object) == nullptr || target == nullptr || object == other ||
        Contains(target->parent, object) || ListOf(*target) == nullptr)
        return false;
    Detach(object);
    const std::vector<intptr_t>& list = *ListOf(*target);
    // Looked up after Detach, because taking the object out of the same list shifts the places
    // behind it. To move A after B in A, B, C: the list is then B, C, B is at 0, and inserting at
    // 0 + 1 gives B, A, C.
    const auto position = std::find(list.begin(), list.end(), other) - list.begin();
    Insert(object, target->parent, target->inAuxList, static_cast<size_t>(position) + after);
    return true;
}

bool Document::MoveBefore(intptr_t object, intptr_t other) {
    return MoveNextTo(object, other, 0);
}

bool Document::MoveAfter(intptr_t object, intptr_t other) {
    return MoveNextTo(object, other, 1);
}

// Gives 0 for a free object and past either end. Each step searches the list from its start, so
// walking a long list with Next costs time that grows with the square of its length.
intptr_t Document::Neighbour(intptr_t object, std::ptrdiff_t step) const {
    const HostObject* child = Find(object);
    const std::vector<intptr_t>* list = child ? ListOf(*child) : nullptr;
    if (list == nullptr)
        return 0;
    const auto at = std::find(list->begin(), list->end(), object) - list->begin() + step;
    return at >= 0 && at < std::ssize(*list) ? (*list)[static_cast<size_t>(at)] : 0;
}

intptr_t Document::Next(intptr_t object) const {
    return Neighbour(object, 1);
}

intptr_t Document::Previous(intptr_t object) const {
    return Neighbour(object, -1);
}

intptr_t Document::FirstMember(intptr_t container) const {
    const HostObject* owner = Find(container);
    return owner == nullptr || owner->members.empty() ? 0 : owner->members.front();
}

intptr_t Document::Parent(intptr_t object) const {
    const HostObject* child = Find(object);
    return child == nullptr ? 0 : child->parent;
}

intptr_t Document::FindDataNode(intptr_t owner, uint32_t tag) const {
    const HostObject* object = Find(owner);
    if (object == nullptr)
        return 0;
    for (const intptr_t aux : object->aux) {
        const HostObject* node = Find(aux);
        if (node->dataNode && node->tag == tag)
            return aux;
    }
    return 0;
}

intptr_t Document::FindAuxOfType(intptr_t owner, int16_t type) const {
    const HostObject* object = Find(owner);
    if (object == nullptr)
        return 0;
    for (const intptr_t aux : object->aux) {
        if (TypeOf(aux) == type)
            return aux;
    }
    return 0;
}

// The object itself counts as a hit, so a search for further matches must start from Next of the
// last one.
intptr_t Document::FindNextOfType(intptr_t object, int16_t type) const {
    for (intptr_t at = object; at != 0; at = Next(at)) {
        if (TypeOf(at) == type)
            return at;
    }
    return 0;
}

// The header's own list, not a copy: it changes as layers come and go, so copy it before a loop
// that adds or deletes layers. The header must exist.
const std::vector<intptr_t>& Document::Layers() const {
    return Find(header_)->members;
}

// Dropping the edit container makes EditContainer fall back to the new layer.
bool Document::SetActiveLayer(intptr_t layer) {
    if (TypeOf(layer) != kLayerObject)
        return false;
    activeLayer_ = layer;
    editContainer_ = 0;
    return true;
}

intptr_t Document::EditContainer() const {
    return editContainer_ != 0 ? editContainer_ : activeLayer_;
}

bool Document::SetEditContainer(intptr_t container) {
    if (container != 0 && Find(container) == nullptr)
        return false;
    editContainer_ = container;
    return true;
}

bool Document::SetActiveSymbol(intptr_t definition) {
    if (definition != 0 && Find(definition) == nullptr)
        return false;
    activeSymbol_ = definition;
    return true;
}

// Depth first, with a container ahead of its members. Auxiliary objects are left out.
void Document::CollectMembers(intptr_t container, std::vector<intptr_t>& out) const {
    for (const intptr_t member : Find(container)->members) {
        out.push_back(member);
        CollectMembers(member, out);
    }
}

std::vector<intptr_t> Document::AllObjects() const {
    std::vector<intptr_t> all;
    for (const intptr_t layer : Layers())
        CollectMembers(layer, all);
    return all;
}

// Looks at the direct members of the layers and of the edit container, so an object selected
// deeper in a group is not reported. An edit container that is itself a layer is not added, since
// its selection would be listed twice.
std::vector<intptr_t> Document::Selection() const {
    std::vector<intptr_t> lists = Layers();
    const intptr_t edit = EditContainer();
    if (edit != 0 && TypeOf(edit) != kLayerObject)
        lists.push_back(edit);
    std::vector<intptr_t> selected;
    for (const intptr_t list : lists) {
        for (const intptr_t member : Find(list)->members) {
            if (Find(member)->selected)
                selected.push_back(member);
        }
    }
    return selected;
}

intptr_t Document::FindByName(const std::string& name) const {
    if (name.empty())
        return 0;
    for (const auto& [handle, object] : objects_) {
        if (object.name == name)
            return handle;
    }
    return 0;
}

// Keeps names unique within the document, which lets definitions and symbols be found by name. The
// empty name is exempt because FindByName finds nothing for it. Giving an object its present name
// again succeeds.
bool Document::SetName(intptr_t object, const std::string& name) {
    HostObject* named = Find(object);
    if (named == nullptr)
        return false;
    const intptr_t bearer = FindByName(name);
    if (bearer != 0 && bearer != object)
        return false;
    named->name = name;
    return true;
}

intptr_t Document::ResourceByIndex(int32_t index) const {
    if (index <= 0)
        return 0;
    for (const auto& [handle, object] : objects_) {
        // The index alone does not settle it: an object keeps its index after leaving the resource
        // list, and IsResource then rules it out.
        if (object.resourceIndex == index && IsResource(handle))
            return handle;
    }
    return 0;
}

// An auxiliary object is a resource when it hangs on a style node. A member is one when the climb
// through symbol folders ends at the resource list or a hatch list: a definition in a folder that
// is a member of the resource list passes after two rounds, while one inside a group fails in the
// first.
bool Document::IsResource(intptr_t handle) const {
    const HostObject* object = Find(handle);
    if (object != nullptr && object->inAuxList)
        return IsStyleNode(object->parent);
    for (; object != nullptr && !object->inAuxList; object = Find(object->parent)) {
        if (object->parent == resourceList_ || IsHatchList(object->parent))
            return true;
        if (TypeOf(object->parent) != kSymbolFolderObject)
            return false;
    }
    return false;
}

bool Document::IsHatchList(intptr_t handle) const {
    const HostObject* list = Find(handle);
    return list != nullptr && list->inAuxList && list->parent == header_ &&
           TypeOf(handle) == kHatchListObject;
}

bool Document::IsStyleNode(intptr_t handle) const {
    const HostObject* node = Find(handle);
    return node != nullptr && node->dataNode && node->tag == kStyleNodeTag && node->inAuxList &&
           node->parent == resourceList_;
}

// An object that brings an index keeps it and moves the counter past it: with the counter at 5,
// index 12 makes it 13, while an object with index 0 takes 5 and leaves 6. The recursion is needed
// because a folder may be filled while it is still free, when its members do not yet count as
// resources.
void Document::GiveResourceIndexes(intptr_t handle) {
    HostObject& object = *Find(handle);
    if (IsResource(handle)) {
        if (object.resourceIndex == 0)
            object.resourceIndex = nextResourceIndex_;
        nextResourceIndex_ = std::max(nextResourceIndex_, object.resourceIndex + 1);
    }
    // Lists of resources that joined a list of resources with their members.
    if (TypeOf(handle) == kSymbolFolderObject || IsHatchList(handle)) {
        for (const intptr_t member : std::vector<intptr_t>(object.members))
            GiveResourceIndexes(member);
    }
    if (IsStyleNode(handle)) {
        for (const intptr_t entry : std::vector<intptr_t>(object.aux))
            GiveResourceIndexes(entry);
    }
}

// A record holds just the identifier of its format, so the format is found by comparing
// identifiers, first among the members of the resource list and then among the hidden ones.
intptr_t Document::FormatOfRecord(intptr_t record) const {
    if (TypeOf(record) != kRecordObject)
        return 0;
    const RecordCodec codec = Records();
    const uint32_t id = codec.RecordFormatId(record);
    // Hidden formats live in the auxiliary lists of the resource list's nodes.
    std::vector<intptr_t> candidates = Find(resourceList_)->members;
    for (const intptr_t node : Find(resourceList_)->aux) {
        const auto& hidden = Find(node)->aux;
        candidates.insert(candidates.end(), hidden.begin(), hidden.end());
    }
    for (const intptr_t candidate : candidates) {
        if (TypeOf(candidate) == kRecordFormatObject && codec.FormatId(candidate) == id)
            return candidate;
    }
    return 0;
}

intptr_t Document::FormatNamed(const std::string& name) const {
    const intptr_t found = FindByName(name);
    return TypeOf(found) == kRecordFormatObject ? found : 0;
}

// Lists what has to go when the object goes, including objects that stand in no list, such as a
// plug-in object's path and profile; left out here, they would outlive their owner.
std::vector<intptr_t> Document::OwnedBy(const HostObject& object) {
    std::vector<intptr_t> owned = object.members;
    owned.insert(owned.end(), object.aux.begin(), object.aux.end());
    for (const auto& [part, mapping] : object.textureMappings)
        owned.push_back(mapping);
    for (const intptr_t extra :
         {object.plugin.path, object.plugin.profile, object.shape.text.node}) {
        if (extra != 0)
            owned.push_back(extra);
    }
    return owned;
}

void Document::Release(intptr_t object) {
    // Works on a copy of the handles. A handle may be recorded without having an object any more,
    // for instance when it was listed twice and its first turn released it, hence the check.
    for (const intptr_t child : OwnedBy(*Find(object))) {
        if (Find(child) != nullptr)
            Release(child);
    }
    if (activeLayer_ == object)
        activeLayer_ = 0;
    if (editContainer_ == object)
        editContainer_ = 0;
    if (activeSymbol_ == object)
        activeSymbol_ = 0;
    objects_.erase(object);
    // The memory of a kept handle stays allocated until the document is destroyed.
    if (keptHandles_.count(object) != 0)
        return;
    if (holdDeleted_)
        heldHandles_.push_back(object);
    else
        memory_.FreeHandle(object);
}

// The header and the resource list cannot go, since other methods use them without a check. Detach
// comes first because Release does not touch the parent's list, which would be left with a dead
// handle.
bool Document::Delete(intptr_t object) {
    if (Find(object) == nullptr || object == header_ || object == resourceList_)
        return false;
    Detach(object);
    Release(object);
    // Release clears the active layer when it was deleted; the first remaining layer takes its
    // place.
    if (activeLayer_ == 0 && !Layers().empty())
        activeLayer_ = Layers().front();
    return true;
}

} // namespace simhost
