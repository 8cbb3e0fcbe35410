// The tapered extrude command: the usable selected shapes move into a group
// that becomes the profile of one new tapered extrude object, which takes
// the first shape's graphic attributes. All of it is one undo event, undone
// when the new object makes no solid.
#include "GraphicAttributes.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "ObjectHandleArray.h"
#include "PStringRecords.h"
#include "PluginEntry.h"
#include "SelectionSupport.h"
#include "Transform3D.h"

#include <array>

namespace {

constexpr int32_t kTexts = 11007;
constexpr int32_t kKindNameItem = 1;
constexpr int32_t kNoShapeAlert = 2;
constexpr int32_t kNoSolidAlert = 3;
constexpr int32_t kUndoNameItem = 4;
constexpr int32_t kProfileGroupService = 2023;
constexpr int16_t kLayerType = 31;

constexpr std::array<int16_t, 9> kProfileTypes = {2, 3, 4, 5, 6, 13, 21, 25, 111};

bool Is3DProfile(int16_t type) {
    return type == 111 || type == 25;
}

void CollectProfileShape(intptr_t object, HostCallbackProc callback, intptr_t list) {
    if (IsOneOfTypes(HostGetObjectType(callback, object), kProfileTypes) &&
        IsUsableObject(callback, object))
        reinterpret_cast<ObjectHandleArray*>(list)->AddObject(object);
}

// The inverse of the transform of the layer the active layer lies in.
Transform3D InverseLayerTransform() {
    intptr_t layer = HostGetActiveLayer(gHostCallback);
    for (int16_t type = HostGetObjectType(gHostCallback, layer); type != kLayerType && type != 0;
         type = HostGetObjectType(gHostCallback, layer))
        layer = HostGetParentObject(gHostCallback, layer);
    Transform3D transform, inverse;
    HostGetLayerMatrix(gHostCallback, layer, HostAddress(transform));
    InvertTransform(transform, inverse);
    return inverse;
}

void MakeTaperedExtrude() {
    PString255 kind, undoName;
    GetListItem(kTexts, kKindNameItem, kind);
    GetListItem(kTexts, kUndoNameItem, undoName);
    BeginCommandUndoEvent(&undoName);

    ObjectHandleArray shapes;
    HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&CollectProfileShape),
                      reinterpret_cast<intptr_t>(&shapes));
    if (shapes.Count() == 0) {
        HostShowAlertFromList(gHostCallback, kTexts, kNoShapeAlert);
        HostEndUndoEvent(gHostCallback);
        return;
    }
    if (HostGetPluginFormat(gHostCallback, HostAddress(*kind.GetPString()), 1) == 0) {
        shapes.RemoveAll();
        HostEndUndoEvent(gHostCallback);
        return;
    }
    const intptr_t group = HostCreateGroup(gHostCallback);
    HostCallByCode(gHostCallback, kProfileGroupService, group, 0);
    bool any3D = false;
    for (int16_t i = 0; i < shapes.Count(); ++i) {
        const intptr_t shape = shapes.Object(i);
        any3D = any3D || Is3DProfile(HostGetObjectType(gHostCallback, shape));
        HostAddObjectToContainer(gHostCallback, HostDuplicateObject(gHostCallback, shape), group);
        HostRecordUndoDelete(gHostCallback, shape);
        HostDeleteObject(gHostCallback, shape, 1);
    }
    Transform3D placement = InverseLayerTransform();
    const intptr_t object =
        HostCreatePathPluginObject(gHostCallback, HostAddress(*kind.GetPString()), 0, group);
    TakeProfileAttributes(object, HostGetFirstMember(gHostCallback, group));
    const bool made = HasSolidMember(object);
    shapes.RemoveAll();
    if (!made) {
        HostCancelUndoEvent(gHostCallback);
        HostShowAlertFromList(gHostCallback, kTexts, kNoSolidAlert);
        return;
    }
    // A flat profile takes the layer's rotation back; the object keeps the
    // offset the host gave it.
    Transform3D own;
    HostGetObjectMatrix(gHostCallback, object, HostAddress(own));
    placement.offset = own.offset;
    if (!any3D)
        HostSetObjectMatrix(gHostCallback, object, HostAddress(placement));
    HostMoveObject(gHostCallback, object, 0.0, 0.0);
    HostEndUndoEvent(gHostCallback);
}

} // namespace

int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot) {
    if (action == kMenuCommandRun)
        MakeTaperedExtrude();
    return 0;
}
