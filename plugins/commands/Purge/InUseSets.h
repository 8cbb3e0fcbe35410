// The sets of resources in use that the purge command collects by walking the
// document, one per kind: resource indexes in an array with 32-bit counts,
// objects (fills, textures, symbol definitions, record formats) by handle in
// an array of object handles. A set knows whether it holds every value it was
// given: one that the host refused to grow is incomplete, and a purge must not
// delete on it.
#pragma once

#include "HandleArray32.h"
#include "ObjectHandleArray.h"

#include <cstdint>

class IndexSet {
public:
    IndexSet() : indexes_(sizeof(int32_t), HandleArray32::kFifth) {}
    // Adds the value unless present.
    void Add(int32_t index);
    bool Contains(int32_t index) const;
    bool Complete() const { return complete_; }
    uint32_t Count() const { return indexes_.Count(); }

private:
    HandleArray32 indexes_;
    bool complete_ = indexes_.Handle() != 0;
};

class ObjectSet {
public:
    // Adds the object unless present; 0 adds nothing.
    void Add(intptr_t object);
    bool Contains(intptr_t object) const;
    bool Complete() const { return complete_; }
    int16_t Count() const { return objects_.Count(); }

private:
    ObjectHandleArray objects_;
    bool complete_ = objects_.Handle() != 0;
};

// Class indexes of every object.
void CollectClasses(IndexSet& set);
// The fill resources named by every object and every class: hatches, image
// fills and gradients.
void CollectFills(ObjectSet& set);
// Resource indexes named by layers (variable 591) and by objects of type 122
// (variable 1006).
void CollectIndexedStyles(IndexSet& set);
// Resource indexes named by variable 1100 of the hatches, layers and objects.
void CollectStyles(IndexSet& set);
// Symbol definitions of symbol instances and of symbols inserted in roofs.
void CollectSymbols(ObjectSet& set);
// Textures of the objects' parts and of the classes.
void CollectTextures(ObjectSet& set);
// Formats of the records attached to objects.
void CollectRecordFormats(ObjectSet& set);

// The drawing header's auxiliary object of the type (57 the resource list,
// 65 the hatch list); 0 when there is none.
intptr_t HeaderList(int16_t type);
