// The in-memory drawing behind the host routines: objects (each a host handle
// whose memory carries its type in byte 13), their lists in order with their
// parents, auxiliary lists and tagged data nodes, layers, the resource list,
// classes, selection and the document-wide defaults. Formats and records are
// ordinary objects whose memory follows the record layouts of the document's
// host major version.
#pragma once

#include "simhost/ClassTable.h"
#include "simhost/HostMemory.h"
#include "simhost/HostObject.h"
#include "simhost/RecordCodec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace simhost {

class Document {
public:
    // The whole drawing at one moment, for undo: every object with the bytes
    // of its memory, and the document-wide state.
    struct Snapshot {
        std::unordered_map<intptr_t, HostObject> objects;
        std::unordered_map<intptr_t, std::vector<std::byte>> contents;
        intptr_t activeLayer = 0, editContainer = 0, activeSymbol = 0;
        ClassTable classes;
        Attributes defaults;
        int32_t currentStyleIndex = 0;
        uint32_t nextFormatId = 1;
        int32_t nextResourceIndex = 1;
    };
    // An object with everything it holds (members, auxiliary list, owned
    // objects), each with the bytes of its memory, the object itself first,
    // and its place in its list: what the user's undo brings back of an
    // object that was deleted.
    struct Piece {
        std::vector<std::pair<HostObject, std::vector<std::byte>>> objects;
        size_t position = 0;
    };

    // Bytes of the memory of an object the host makes itself.
    static constexpr size_t kObjectBytes = 32;

    Document(HostMemory& memory, int majorVersion);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    HostMemory& Memory() { return memory_; }
    int MajorVersion() const { return majorVersion_; }
    RecordCodec Records() const { return RecordCodec(memory_, majorVersion_); }

    // A free object of the type (in no list); 0 when memory runs out.
    intptr_t CreateObject(int16_t type, size_t bytes = kObjectBytes);
    // A data node of the size, appended to the owner's auxiliary list, or free
    // when owner and tag are 0; 0 for an owner that is no object.
    intptr_t CreateDataNode(intptr_t owner, uint32_t tag, size_t size);
    // Takes a handle made elsewhere (formats, records) as a free object.
    HostObject* Adopt(intptr_t handle);
    // A new layer after the others; 0 when memory runs out.
    intptr_t CreateLayer(const std::string& name);
    // Deletes the object with its members, auxiliary list and owned objects.
    bool Delete(intptr_t object);

    HostObject* Find(intptr_t handle);
    const HostObject* Find(intptr_t handle) const;
    // The handle while its object lives, else 0: for handles kept in other
    // objects, which a plug-in may have deleted meanwhile.
    intptr_t Live(intptr_t handle) const { return Find(handle) != nullptr ? handle : 0; }
    // The type code; 0 for a value that is no object.
    int16_t TypeOf(intptr_t handle) const;

    // Lists. Every call refuses values that are no object, and moves that
    // would put a container inside itself.
    bool AddToContainer(intptr_t object, intptr_t container);
    bool AttachAux(intptr_t object, intptr_t owner);
    // Takes the object out of whatever list it is in; it stays alive.
    void Detach(intptr_t object);
    bool MoveBefore(intptr_t object, intptr_t other);
    bool MoveAfter(intptr_t object, intptr_t other);
    intptr_t Next(intptr_t object) const;
    intptr_t Previous(intptr_t object) const;
    intptr_t FirstMember(intptr_t container) const;
    intptr_t Parent(intptr_t object) const;
    intptr_t FindDataNode(intptr_t owner, uint32_t tag) const;
    intptr_t FindAuxOfType(intptr_t owner, int16_t type) const;
    // The object itself when it has the type, else the next one in its list.
    intptr_t FindNextOfType(intptr_t object, int16_t type) const;

    intptr_t Header() const { return header_; }
    intptr_t ResourceList() const { return resourceList_; }
    const std::vector<intptr_t>& Layers() const;
    intptr_t ActiveLayer() const { return activeLayer_; }
    bool SetActiveLayer(intptr_t layer);
    // The open group, or the active layer when none is open.
    intptr_t EditContainer() const;
    bool SetEditContainer(intptr_t container);
    intptr_t ActiveSymbol() const { return activeSymbol_; }
    bool SetActiveSymbol(intptr_t definition);

    // Every object of the drawing that lies in a layer, members of containers
    // after their container, depth first.
    std::vector<intptr_t> AllObjects() const;
    // The selected objects among the layers' and the edit container's members.
    std::vector<intptr_t> Selection() const;
    // The object with the name, searched in every list; 0 when none.
    intptr_t FindByName(const std::string& name) const;
    // Names are unique in a drawing; false when another object bears it.
    bool SetName(intptr_t object, const std::string& name);
    intptr_t ResourceByIndex(int32_t index) const;
    // A member of the resource list, directly or inside its symbol folders; a
    // member of the hatch list (the header's auxiliary object of type 65); an
    // entry of the style node (the resource list's data node tagged 'SKST').
    // Resources get their index when they join such a list.
    bool IsResource(intptr_t object) const;
    static constexpr uint32_t kStyleNodeTag = 0x534B5354; // 'SKST'

    ClassTable& Classes() { return classes_; }
    const ClassTable& Classes() const { return classes_; }
    Attributes& Defaults() { return defaults_; }
    int32_t CurrentStyleIndex() const { return currentStyleIndex_; }
    void SetCurrentStyleIndex(int32_t index) { currentStyleIndex_ = index; }

    // A format's identifier: given when the format first joins a list.
    void GiveFormatIdentifier(intptr_t format);
    // The format whose identifier the record carries, among the resource list
    // and the formats kept in its data nodes; 0 when none.
    intptr_t FormatOfRecord(intptr_t record) const;
    // The format with the name in the resource list, 0 when none.
    intptr_t FormatNamed(const std::string& name) const;

    Snapshot TakeSnapshot() const;
    // Brings the drawing back to the snapshot: objects made since are freed,
    // objects deleted since come back under their old handles.
    void Restore(const Snapshot& snapshot);
    bool Matches(const Snapshot& snapshot) const;
    // While held, a deleted object's handle stays allocated (and is not
    // reused), so that a restore can bring the object back; releasing the
    // hold frees them.
    void HoldDeletedHandles(bool hold);

    // The bytes of a handle's memory; empty for a value that is no handle.
    std::vector<std::byte> BytesOf(intptr_t handle) const;
    // The object as it is now; no objects for a value that is no object.
    Piece TakePiece(intptr_t object) const;
    // Keeps the handles of the piece's objects allocated when the objects are
    // deleted, until as many releases as keeps have come.
    void KeepHandles(const Piece& piece);
    void ReleaseHandles(const Piece& piece);
    // Brings back the piece's objects that are gone and whose handles were
    // kept, under those handles, as they were taken, the first one at its
    // place in its list (lists keep only the members that came back). False
    // when the first object lives, its handle was not kept or its list is
    // gone.
    bool PutBack(const Piece& piece);

private:
    std::vector<intptr_t>* ListOf(const HostObject& object);
    const std::vector<intptr_t>* ListOf(const HostObject& object) const;
    bool Contains(intptr_t container, intptr_t object) const;
    void Insert(intptr_t object, intptr_t parent, bool aux, size_t position);
    // Moves the object into other's list, before it (after 0) or after it (1).
    bool MoveNextTo(intptr_t object, intptr_t other, size_t after);
    intptr_t Neighbour(intptr_t object, std::ptrdiff_t step) const;
    void JoinedList(HostObject& object);
    bool IsHatchList(intptr_t handle) const;
    bool IsStyleNode(intptr_t handle) const;
    // Gives the object, and the resources of the lists it holds, their index.
    void GiveResourceIndexes(intptr_t handle);
    void Release(intptr_t object);
    // The objects that go with the object when it is deleted.
    static std::vector<intptr_t> OwnedBy(const HostObject& object);
    void CollectMembers(intptr_t container, std::vector<intptr_t>& out) const;

    HostMemory& memory_;
    int majorVersion_;
    std::unordered_map<intptr_t, HostObject> objects_;
    intptr_t header_ = 0;
    intptr_t resourceList_ = 0;
    intptr_t activeLayer_ = 0;
    intptr_t editContainer_ = 0;
    intptr_t activeSymbol_ = 0;
    ClassTable classes_;
    Attributes defaults_;
    int32_t currentStyleIndex_ = 0;
    uint32_t nextFormatId_ = 1;
    int32_t nextResourceIndex_ = 1;
    bool holdDeleted_ = false;
    std::vector<intptr_t> heldHandles_;
    std::unordered_map<intptr_t, int> keptHandles_; // handle -> number of keeps
};

} // namespace simhost
