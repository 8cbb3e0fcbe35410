// Drawing objects: lists and containers, iteration, selection, visibility,
// lock, names, layers, auxiliary lists and data nodes, object variables.
#include "DerivedVariables.h"
#include "RoutineSupport.h"

#include "HostObjectTypes.h"

#include "simhost/RoutineTables.h"

namespace simhost {
namespace {

using VisitProc = void (*)(intptr_t item, HostCallbackProc callback, intptr_t environment);

// Calls the plug-in's function for each item still alive when its turn
// comes: the function may delete objects.
void Visit(const std::vector<intptr_t>& items, intptr_t function, intptr_t environment,
           HostCallbackProc callback) {
    if (function == 0)
        return;
    const auto visit = reinterpret_cast<VisitProc>(function);
    for (const intptr_t item : items) {
        if (Doc().Find(item) != nullptr)
            visit(item, callback, environment);
    }
}

// The flags of objects: false for a value that is no object.
template <bool HostObject::*Flag> bool GetFlag(intptr_t object) {
    // A plug-in may pass any number as an object, so it is looked up before the flag is read.
    const HostObject* found = Doc().Find(object);
    return found != nullptr && found->*Flag;
}

// Any nonzero flag sets the member, and a value that is no object is ignored.
template <bool HostObject::*Flag> void SetFlag(intptr_t object, intptr_t flag) {
    if (HostObject* found = Doc().Find(object))
        found->*Flag = flag != 0;
}

void SetSelected(intptr_t object, intptr_t flag) {
    SetFlag<&HostObject::selected>(object, flag);
}

bool IsVisible(intptr_t object) {
    return GetFlag<&HostObject::visible>(object);
}

// Option words with this bit (70 and 198 among them) choose every object of
// the drawing that lies in a layer: each layer's members in order, the members
// of groups and other containers after their container, depth first. Not
// visited: the layers themselves, the resource list and what it holds (symbol
// definitions and their contents among them), and auxiliary lists. The other
// words (0 and 37 among them) choose the selected objects.
constexpr intptr_t kEveryObject = 2;

void ForEachObject(intptr_t option, intptr_t function, intptr_t environment,
                   HostCallbackProc callback) {
    // Only this one bit decides. 70 is 64 + 4 + 2 and so has it, while 37 is 32 + 4 + 1 and falls
    // to the selection.
    const bool every = (option & kEveryObject) != 0;
    Visit(every ? Doc().AllObjects() : Doc().Selection(), function, environment, callback);
}

void ForEachLayer(intptr_t function, intptr_t environment, HostCallbackProc callback) {
    Visit(Doc().Layers(), function, environment, callback);
}

// Returns 0, which stands for no object, when nothing is selected.
intptr_t FirstSelected() {
    const std::vector<intptr_t> selection = Doc().Selection();
    return selection.empty() ? 0 : selection.front();
}

// Writes an empty name for a value that is no object, so the plug-in's buffer is set either way.
void GetName(intptr_t object, intptr_t out) {
    const HostObject* found = Doc().Find(object);
    WritePString(out, found ? found->name : std::string());
}

// Plug-ins get a status here, not a truth value: 0 when the document took the name, -1 when it
// refused.
intptr_t SetName(intptr_t object, intptr_t name) {
    return Doc().SetName(object, ReadPString(name)) ? 0 : -1;
}

// Looks only at the direct members of the active layer and compares the point with their bounding
// boxes, not their outlines. A container is therefore hit as a whole, and a click in the empty
// corner of an object's box still finds that object.
intptr_t FindObjectAtPoint(intptr_t point) {
    if (point == 0)
        return 0;
    const auto at = GetAt<PlanPoint>(point);
    const HostObject* layer = Doc().Find(Doc().ActiveLayer());
    if (layer == nullptr)
        return 0;
    // The topmost object: the last in the list.
    for (auto it = layer->members.rbegin(); it != layer->members.rend(); ++it) {
        const HostObject& object = *Doc().Find(*it);
        const Bounds& b = object.bounds;
        // All four edges of the box count as inside. A hidden object is passed over, so the one
        // beneath it can be found.
        if (object.visible && at.x >= b.left && at.x <= b.right && at.y >= b.bottom &&
            at.y <= b.top)
            return *it;
    }
    return 0;
}

void GetRowColumnCounts(intptr_t object, intptr_t rows, intptr_t columns) {
    const HostObject* found = Doc().Find(object);
    // A value that is no object reports zero rows and zero columns, so both outputs are written in
    // every case.
    const std::array<int16_t, 2> counts = found ? found->rowColumnCounts : std::array<int16_t, 2>{};
    PutAt(rows, counts[0]);
    PutAt(columns, counts[1]);
}

// Leaves the output as it was when the value is not a layer; a plug-in that may pass something
// else has to set its matrix beforehand.
void GetLayerMatrix(intptr_t layer, intptr_t out) {
    if (Doc().TypeOf(layer) == kLayerObject)
        PutAt(out, Doc().Find(layer)->layer.transform);
}

// Like GetLayerMatrix, writes nothing for a value that is not a layer.
void GetLayerScale(intptr_t layer, intptr_t out) {
    if (Doc().TypeOf(layer) == kLayerObject)
        PutAt(out, Doc().Find(layer)->layer.scale);
}

// Unlike GetLayerMatrix, fills the output every time: without an active layer the plug-in gets the
// identity matrix.
void GetCurrentMatrix(intptr_t out) {
    const HostObject* layer = Doc().Find(Doc().ActiveLayer());
    PutAt(out, layer ? layer->layer.transform : kIdentityMatrix);
}

// Data nodes share the auxiliary list with attached objects, so they are stepped over and the
// first entry of another sort is returned. The result is 0 for a value that is not a layer and for
// a layer holding nothing but data nodes.
intptr_t LayerAttachedObject(intptr_t layer) {
    const HostObject* found = Doc().Find(layer);
    if (found == nullptr || Doc().TypeOf(layer) != kLayerObject)
        return 0;
    for (const intptr_t aux : found->aux) {
        if (!Doc().Find(aux)->dataNode)
            return aux;
    }
    return 0;
}

// Where the definition comes from depends on the type. A record leads to its format, a plug-in
// object to the format that bears its plug-in's name, and other objects to the definition they
// refer to themselves.
intptr_t ObjectDefinition(intptr_t object) {
    const HostObject* found = Doc().Find(object);
    if (found == nullptr)
        return 0;
    switch (Doc().TypeOf(object)) {
    case kRecordObject:
        return Doc().FormatOfRecord(object);
    case kProfileGroupObject: // a plug-in object
        return Doc().FormatNamed(found->plugin.pluginName);
    default:
        // The stored reference goes through Live and is not returned as it stands.
        return Doc().Live(found->definition);
    }
}

// Deletes only when the object really sits in the auxiliary list of the given owner. An ordinary
// member of the owner, or an auxiliary object of another one, is left alone.
void DeleteAux(intptr_t object, intptr_t owner) {
    const HostObject* found = Doc().Find(object);
    if (found != nullptr && found->inAuxList && found->parent == owner)
        Doc().Delete(object);
}

// Makes the same ownership check as DeleteAux, but takes the object out of the list without
// deleting it.
void DetachAux(intptr_t object, intptr_t owner) {
    const HostObject* found = Doc().Find(object);
    if (found != nullptr && found->inAuxList && found->parent == owner)
        Doc().Detach(object);
}

// Refreshing shows only as a log entry with the object's name; no state of the object changes.
void RefreshObject(intptr_t object) {
    if (Doc().Find(object) != nullptr)
        Host().Log().Add(LogKind::Refresh, Doc().Find(object)->name);
}

// Refuses derived numbers: GetVariable asks for the derived value before it looks at the stored
// ones, so a value stored under such a number would be hidden. It also refuses a null value
// pointer and a value that is no object. Setting a number again replaces what was stored.
bool SetVariable(intptr_t object, intptr_t number, intptr_t value) {
    HostObject* found = Doc().Find(object);
    if (found == nullptr || value == 0 ||
        IsDerivedVariable(Doc(), object, static_cast<int32_t>(number)))
        return false;
    found->variables[static_cast<int32_t>(number)] = GetAt<TypedValueBytes>(value);
    return true;
}

// Returns false and leaves the output untouched when the number is neither derived nor stored. A
// caller must therefore test the result before it reads the value.
bool GetVariable(intptr_t object, intptr_t number, intptr_t out) {
    const HostObject* found = Doc().Find(object);
    if (found == nullptr || out == 0)
        return false;
    // Derived values come first, computed from the document at the time of the call, and the
    // stored map is asked only when there is none.
    if (const auto derived = DerivedVariable(Doc(), object, static_cast<int32_t>(number))) {
        PutAt(out, *derived);
        return true;
    }
    const auto it = found->variables.find(static_cast<int32_t>(number));
    if (it == found->variables.end())
        return false;
    PutAt(out, it->second);
    return true;
}

} // namespace

// Ties each routine number to the function that answers it. The numbers and the parameter order
// are what plug-ins rely on, so a function may be rewritten but must keep both. Handles, pointers
// and plain numbers all arrive as intptr_t, and the lambdas narrow them to the types the document
// expects.
void RegisterObjectRoutines(HostRoutineRegistry& r) {
    r.Set<4>(&GetFlag<&HostObject::locked>);
    r.Set<5>(&GetFlag<&HostObject::selected>);
    r.Set<7>(&SetSelected);
    r.Set<30>([] { return static_cast<intptr_t>(Doc().Selection().size()); });
    r.Set<34>(&ForEachObject);
    r.Set<53>(&GetLayerMatrix);
    r.Set<60>([](intptr_t object) { return Doc().TypeOf(object); });
    r.Set<69>(&IsVisible);
    r.Set<77>([](intptr_t object) { return Doc().Next(object); });
    r.Set<78>([](intptr_t object) { return Doc().Previous(object); });
    r.Set<79>([](intptr_t container) { return Doc().FirstMember(container); });
    // The second argument is accepted so that the parameters match the call, but it has no effect.
    r.Set<81>([](intptr_t object, intptr_t) { Doc().Delete(object); });
    r.Set<87>([](intptr_t object, intptr_t flag) { SetFlag<&HostObject::visible>(object, flag); });
    r.Set<108>(&GetName);
    r.Set<109>(&SetName);
    r.Set<110>([](intptr_t object, intptr_t other) { Doc().MoveBefore(object, other); });
    r.Set<111>([](intptr_t object, intptr_t other) { Doc().MoveAfter(object, other); });
    r.Set<112>([](intptr_t object) { return Doc().Parent(object); });
    r.Set<113>(
        [](intptr_t object, intptr_t container) { Doc().AddToContainer(object, container); });
    r.Set<122>(&ForEachLayer);
    r.Set<123>([] { return Doc().Header(); });
    // The resource list holds the symbol definitions with the other resources.
    r.Set<126>([] { return Doc().ResourceList(); });
    r.Set<127>(&ObjectDefinition);
    r.Set<128>([](intptr_t owner, intptr_t tag, intptr_t size) {
        // A negative size would turn into a huge one in the cast to size_t below, so it gets 0 in
        // place of a node.
        if (size < 0)
            return intptr_t{0};
        return Doc().CreateDataNode(owner, static_cast<uint32_t>(tag), static_cast<size_t>(size));
    });
    r.Set<130>([](intptr_t object, intptr_t owner) { Doc().AttachAux(object, owner); });
    r.Set<131>(&DeleteAux);
    r.Set<132>(&DetachAux);
    r.Set<133>([](intptr_t owner, intptr_t tag) {
        return Doc().FindDataNode(owner, static_cast<uint32_t>(tag));
    });
    // Returns the first auxiliary entry of any sort, data nodes included, whereas routine 955
    // skips those.
    r.Set<135>([](intptr_t object) {
        const HostObject* found = Doc().Find(object);
        return found == nullptr || found->aux.empty() ? intptr_t{0} : found->aux.front();
    });
    r.Set<136>([](intptr_t object, intptr_t type) {
        return Doc().FindAuxOfType(object, static_cast<int16_t>(type));
    });
    // The type is narrowed to 16 bits, as in routine 136.
    r.Set<137>([](intptr_t object, intptr_t type) {
        return Doc().FindNextOfType(object, static_cast<int16_t>(type));
    });
    r.Set<173>(&GetLayerScale);
    r.Set<185>(&GetCurrentMatrix);
    r.Set<201>([](intptr_t name) { return Doc().FindByName(ReadPString(name)); });
    r.Set<203>([] { return Doc().ActiveLayer(); });
    r.Set<206>(&FirstSelected);
    r.Set<273>([] { return Doc().ActiveSymbol(); });
    r.Set<275>(&FindObjectAtPoint);
    r.Set<294>([](intptr_t layer) { Doc().SetActiveLayer(layer); });
    r.Set<311>([] { return Doc().EditContainer(); });
    r.Set<319>(&RefreshObject);
    r.Set<360>(&SetVariable);
    r.Set<361>(&GetVariable);
    r.Set<717>(&GetRowColumnCounts);
    r.Set<955>(&LayerAttachedObject);
}

} // namespace simhost
