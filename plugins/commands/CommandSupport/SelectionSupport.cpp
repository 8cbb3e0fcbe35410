/*
 * Helpers that lean on the host for a command's selection, undo event, texts and new object. All
 * but IsUsableObject use the global callback. TakeProfileAttributes builds on
 * CopyGraphicAttributes and then overrides part of what it copied.
 */
#include "SelectionSupport.h"

#include "GraphicAttributes.h"
#include "HostAddress.h"
#include "HostRoutines.h"

namespace {

constexpr int16_t kSolidType = 113;
constexpr int16_t kSolidModelType = 114;

} // namespace

bool IsUsableObject(HostCallbackProc callback, intptr_t object) {
    if (HostIsObjectLocked(callback, object))
        return false;
    const intptr_t objectClass = HostGetObjectClass(callback, object);
    // An object of the active class is usable even when that class is not visible.
    return objectClass == HostGetActiveClass(callback) || HostIsClassVisible(callback, objectClass);
}

void BeginCommandUndoEvent(const PString255* name) {
    HostSetUndoCancelPoint(gHostCallback);
    HostBeginUndoEvent(gHostCallback, kCommandUndoKind);
    if (name != nullptr)
        HostSetUndoEventName(gHostCallback, HostAddress(*name->GetPString()));
}

void GetListItem(int32_t list, int32_t item, PString255& out) {
    out.Clear();
    HostGetIndexedString(gHostCallback, list, item, HostAddress(*out.GetPString()), 1);
}

void TakeProfileAttributes(intptr_t object, intptr_t source) {
    if (object == 0)
        return;
    HostSetRedrawEnabled(gHostCallback, 0);
    CopyGraphicAttributes(gHostCallback, source, object);
    // Must follow the copy, which has just given the object the source's class.
    HostSetObjectClass(gHostCallback, object, HostGetActiveClass(gHostCallback));
    // Each test reads the source, not the new object: a 0 there means the copied value is replaced
    // by the default.
    if (HostGetFillPattern(gHostCallback, source) == 0)
        HostSetFillPattern(gHostCallback, object, HostGetDefaultFillPattern(gHostCallback));
    if (HostGetPenPattern(gHostCallback, source) == 0)
        HostSetPenPattern(gHostCallback, object, HostGetDefaultPenPattern(gHostCallback));
    if (HostGetLineWeight(gHostCallback, source) == 0)
        HostSetLineWeight(gHostCallback, object, HostGetDefaultLineWeight(gHostCallback));
    // Nothing between the two calls may return early, or redrawing would stay off.
    HostSetRedrawEnabled(gHostCallback, 1);
}

// Looks at direct members only; a solid nested inside a member is not found.
bool HasSolidMember(intptr_t object) {
    for (intptr_t member = HostGetFirstMember(gHostCallback, object); member != 0;
         member = HostGetNextObject(gHostCallback, member)) {
        const int16_t type = HostGetObjectType(gHostCallback, member);
        if (type == kSolidType || type == kSolidModelType)
            return true;
    }
    return false;
}
