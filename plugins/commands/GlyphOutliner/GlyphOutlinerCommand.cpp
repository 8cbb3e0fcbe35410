// The text-to-polylines command: every selected text that is not locked is
// replaced by a group of the closed polygons of its glyph outlines, turned by
// the text's rotation, all in one undo event. A summary alert follows when
// some text was locked, none was dealt with or some gave no outline.
#include "GlyphFonts.h"
#include "TextObjectConversion.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PluginEntry.h"
#include "Rect2D.h"
#include "SelectionSupport.h"
#include "UndoEvents.h"

namespace {

constexpr int32_t kUndoNameList = 11115;
constexpr int32_t kUndoNameItem = 1;
constexpr int32_t kNothingHandledAlert = 1;
constexpr int32_t kNoOutlineAlert = 2;
constexpr int32_t kLockedAlert = 4;
constexpr int16_t kTextType = 10;

// What the conversions of one run found.
struct RunState {
    bool handled = false;
    bool failed = false;
    bool locked = false;
};

void ConvertSelectedText(intptr_t object, HostCallbackProc, intptr_t environment) {
    auto& state = *reinterpret_cast<RunState*>(environment);
    if (HostGetObjectType(gHostCallback, object) != kTextType)
        return;
    if (HostIsObjectLocked(gHostCallback, object)) {
        state.locked = state.handled = true;
        return;
    }
    ConversionReason reason = ConversionReason::kConverted;
    intptr_t group = ConvertTextObject(object, reason);
    if (group == 0) {
        state.failed = state.failed || reason == ConversionReason::kNoOutline;
        state.handled = state.handled || reason != ConversionReason::kNotText;
        return;
    }
    state.handled = true;
    double angle = 0;
    int32_t value = 0;
    HostGetTextRotation(gHostCallback, object, HostAddress(angle), HostAddress(value));
    BoundingRect bounds;
    HostGetObjectBounds(gHostCallback, object, HostAddress(bounds));
    const Vector2D centre = bounds.Center();
    HostRotateObject(gHostCallback, HostAddress(group), HostAddress(centre), angle);
    HostRecordUndoCreate(gHostCallback, group);
    HostRecordUndoDelete(gHostCallback, object);
    HostDeleteObject(gHostCallback, object, 1);
}

void RunTextToPolylines() {
    if (!IsTrueTypeAvailable()) {
        HostShowAlertFromList(gHostCallback, kGlyphOutlinerTexts, kNoOutlineAlert);
        return;
    }
    RunState state;
    BeginNamedUndoEvent(kCommandUndoKind, kUndoNameList, kUndoNameItem);
    HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&ConvertSelectedText),
                      reinterpret_cast<intptr_t>(&state));
    if (state.locked)
        HostShowAlertFromList(gHostCallback, kGlyphOutlinerTexts, kLockedAlert);
    else if (!state.handled)
        HostShowAlertFromList(gHostCallback, kGlyphOutlinerTexts, kNothingHandledAlert);
    else if (state.failed)
        HostShowAlertFromList(gHostCallback, kGlyphOutlinerTexts, kNoOutlineAlert);
}

} // namespace

int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot) {
    if (action == kMenuCommandRun)
        RunTextToPolylines();
    return 0;
}
