/*
 * Gathers the classes, fills, styles, symbols, textures and record formats that a drawing uses
 * into sets without duplicates. Each collector walks the drawing's objects, and some also walk the
 * layers, the valid classes or the hatch list, handing what they find to an IndexSet or an
 * ObjectSet. Fills and textures are known by index and pass through ResourcesByIndex, which turns
 * them into resource objects. A set that cannot store a member clears its complete_ flag and the
 * walk goes on.
 */
#include "InUseSets.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "ObjectVariable.h"
#include "PString.h"
#include "RecordMemory.h"
#include "Vector2D.h"

#include <cstring>
#include <functional>

namespace {

// Every object of the drawing that lies in a layer, containers' members
// included (HostForEachObject option words; both choose the same objects).
constexpr intptr_t kEveryObject = 198;
constexpr intptr_t kEveryObjectForParts = 70;

constexpr int16_t kIndexedStyleUser = 122;
constexpr int32_t kIndexedStyleVariable = 1006;
constexpr int32_t kLayerIndexedStyleVariable = 591;
constexpr int32_t kStyleVariable = 1100;

// The environment is the address of the function object handed to ForEachLayer, so it is good only
// while that call runs. The signature has to match what the host calls through the bare address.
void VisitLayer(intptr_t layer, HostCallbackProc, intptr_t environment) {
    (*reinterpret_cast<const std::function<void(intptr_t)>*>(environment))(layer);
}

void ForEachLayer(const std::function<void(intptr_t)>& visit) {
    HostForEachLayer(gHostCallback, reinterpret_cast<intptr_t>(&VisitLayer),
                     reinterpret_cast<intptr_t>(&visit));
}

// A variable holding a 32-bit integer; any other kind adds nothing.
void AddLongVariable(IndexSet& set, intptr_t object, int32_t number) {
    int32_t value = 0;
    if (ReadObjectVariable(object, number).GetLong(value))
        set.Add(value);
}

// Adds the resources named by their index, each found by its name. An index
// met before is not looked up again: its resource is in the set already.
class ResourcesByIndex {
public:
    explicit ResourcesByIndex(ObjectSet& set) : set_(set) {}

    void Add(int32_t index) {
        if (looked_.Contains(index))
            return;
        // Noted before the lookup, so that an index without a resource is not tried again either.
        // If the lookup gives 0, ObjectSet::Add drops it.
        looked_.Add(index);
        unsigned char name[kPStringBufferSize] = {};
        HostGetResourceName(gHostCallback, index, HostAddress(name));
        set_.Add(HostGetObjectByName(gHostCallback, HostAddress(name)));
    }
    // A fill pattern -n names the resource of index n; others name none.
    void AddFill(int32_t pattern) {
        // Pattern -5 asks for index 5. INT32_MIN is left out because its negation does not fit in
        // 32 bits.
        if (pattern < 0 && pattern != INT32_MIN)
            Add(-pattern);
    }
    void AddTexture(int32_t index) {
        // Only indexes from 1 up name a texture, so an entry that was left at 0 adds nothing.
        if (index > 0)
            Add(index);
    }

private:
    ObjectSet& set_;
    IndexSet looked_;
};

template <class Visit> void ForEachValidClass(Visit visit) {
    const int32_t last = static_cast<int32_t>(HostGetMaxClassIndex(gHostCallback));
    for (int32_t index = 0; index <= last && index >= 0; ++index) {
        // The range up to the largest index can have gaps, so each index is tested before it is
        // visited.
        if (HostIsValidClassIndex(gHostCallback, index))
            visit(index);
    }
}

// Asks for the roof's symbols by number and adds the resource behind each index. The point,
// rotation and mirroring are there only because the host call fills them in; a symbol the call
// fails for is skipped.
void AddRoofSymbols(ObjectSet& set, intptr_t roof) {
    const int16_t count = HostCountRoofSymbols(gHostCallback, roof);
    for (int16_t n = 0; n < count; ++n) {
        Vector2D point;
        double rotation = 0;
        uint8_t mirrored = 0;
        int32_t index = 0;
        if (HostGetRoofSymbol(gHostCallback, roof, n, HostAddress(point), HostAddress(rotation),
                              HostAddress(mirrored), HostAddress(index)))
            set.Add(HostGetResourceFromIndex(gHostCallback, index));
    }
}

} // namespace

// Looks through the whole set before appending, so an index is stored once; the cost of an Add
// grows with the number of members.
void IndexSet::Add(int32_t index) {
    if (Contains(index))
        return;
    // A failed append loses this index only. The flag stays false from then on, even if later ones
    // succeed.
    if (!indexes_.Append(&index))
        complete_ = false;
}

bool IndexSet::Contains(int32_t index) const {
    for (uint32_t i = 0; i < indexes_.Count(); ++i) {
        int32_t member = 0;
        std::memcpy(&member, indexes_.At(i), sizeof member);
        if (member == index)
            return true;
    }
    return false;
}

// 0 stands for no object and is ignored, so collectors can pass on the result of a host lookup
// without testing it.
void ObjectSet::Add(intptr_t object) {
    if (object == 0 || Contains(object))
        return;
    if (!objects_.AddObject(object))
        complete_ = false;
}

bool ObjectSet::Contains(intptr_t object) const {
    for (int16_t i = 0; i < objects_.Count(); ++i) {
        if (objects_.Object(i) == object)
            return true;
    }
    return false;
}

// Searches the auxiliary objects of the drawing's header and gives the first one of the type, or 0
// if there is none.
intptr_t HeaderList(int16_t type) {
    const intptr_t header = HostGetDrawingHeader(gHostCallback);
    for (intptr_t aux = HostGetFirstAuxObject(gHostCallback, header); aux != 0;
         aux = HostGetNextObject(gHostCallback, aux)) {
        if (HostGetObjectType(gHostCallback, aux) == type)
            return aux;
    }
    return 0;
}

void CollectClasses(IndexSet& set) {
    ForEachDrawingObject(
        [&](intptr_t object) {
            set.Add(static_cast<int32_t>(HostGetObjectClass(gHostCallback, object)));
        },
        kEveryObject);
}

// Fills set on objects and fills set on classes both count, so a valid class keeps its fill in the
// set even if no object belongs to it.
void CollectFills(ObjectSet& set) {
    // One instance serves both walks, so an index met on an object is not looked up again for a
    // class.
    ResourcesByIndex fills(set);
    ForEachDrawingObject(
        [&](intptr_t object) {
            fills.AddFill(static_cast<int32_t>(HostGetFillPattern(gHostCallback, object)));
        },
        kEveryObject);
    ForEachValidClass([&](int32_t index) {
        fills.AddFill(static_cast<int32_t>(HostGetClassFillPattern(gHostCallback, index)));
    });
}

void CollectIndexedStyles(IndexSet& set) {
    ForEachLayer([&](intptr_t layer) { AddLongVariable(set, layer, kLayerIndexedStyleVariable); });
    ForEachDrawingObject(
        [&](intptr_t object) {
            // The index is read from variable 1006 on objects of this type alone, whereas layers
            // keep theirs under 591.
            if (HostGetObjectType(gHostCallback, object) == kIndexedStyleUser)
                AddLongVariable(set, object, kIndexedStyleVariable);
        },
        kEveryObjectForParts);
}

// Hatches, layers and drawing objects are all asked for the same variable. The hatches need a walk
// of their own, through the members of the list that hangs from the drawing's header.
void CollectStyles(IndexSet& set) {
    const intptr_t hatches = HeaderList(kHatchListObject);
    // Without a hatch list the walk starts at 0 and ends at once; layers and objects are still
    // read.
    for (intptr_t hatch = hatches != 0 ? HostGetFirstMember(gHostCallback, hatches) : 0; hatch != 0;
         hatch = HostGetNextObject(gHostCallback, hatch))
        AddLongVariable(set, hatch, kStyleVariable);
    ForEachLayer([&](intptr_t layer) { AddLongVariable(set, layer, kStyleVariable); });
    ForEachDrawingObject([&](intptr_t object) { AddLongVariable(set, object, kStyleVariable); },
                         kEveryObject);
}

void CollectSymbols(ObjectSet& set) {
    ForEachDrawingObject(
        [&](intptr_t object) {
            const int16_t type = HostGetObjectType(gHostCallback, object);
            // An instance leads to its definition, while a roof has to be asked for its symbols
            // separately. Both kinds go into the same set.
            if (type == kSymbolInstance)
                set.Add(HostGetObjectDefinition(gHostCallback, object));
            else if (type == kRoofObject)
                AddRoofSymbols(set, object);
        },
        kEveryObject);
}

void CollectTextures(ObjectSet& set) {
    ResourcesByIndex textures(set);
    ForEachDrawingObject(
        [&](intptr_t object) {
            // The entries start at 0, so a part that the host leaves unset is passed over by
            // AddTexture.
            int32_t parts[3] = {};
            HostGetObjectPartTextures(gHostCallback, object, HostAddress(parts[0]),
                                      HostAddress(parts[1]), HostAddress(parts[2]));
            for (const int32_t index : parts)
                textures.AddTexture(index);
        },
        kEveryObjectForParts);
    ForEachValidClass([&](int32_t index) {
        // Slot 0 takes the class's own texture, slots 1 to 3 the parts from the first call and 4
        // to 6 those from the second. The slots not listed here start at 0, which AddTexture
        // skips.
        int32_t classTextures[7] = {
            static_cast<int32_t>(HostGetClassTexture(gHostCallback, index))};
        HostGetClassPartTextures1(gHostCallback, index, HostAddress(classTextures[1]),
                                  HostAddress(classTextures[2]), HostAddress(classTextures[3]));
        HostGetClassPartTextures2(gHostCallback, index, HostAddress(classTextures[4]),
                                  HostAddress(classTextures[5]), HostAddress(classTextures[6]));
        for (const int32_t texture : classTextures)
            textures.AddTexture(texture);
    });
}

void CollectRecordFormats(ObjectSet& set) {
    ForEachDrawingObject(
        [&](intptr_t object) {
            // An object can carry several records. Each search resumes at the object after the
            // record just found, so that the loop moves past it. What is added is the record's
            // definition, so many records that share one definition give a single member.
            for (intptr_t record = HostFindAuxObjectOfType(gHostCallback, object, kRecordObject);
                 record != 0;
                 record = HostFindNextObjectOfType(
                     gHostCallback, HostGetNextObject(gHostCallback, record), kRecordObject))
                set.Add(HostGetObjectDefinition(gHostCallback, record));
        },
        kEveryObject);
}
