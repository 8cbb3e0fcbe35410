// The resize tool: three clicks give the origin, a reference point and its
// target, and the selected objects are scaled about the origin, separately in
// x and y, so that the reference point would land on the target. Rectangles
// and ovals stay what they are; other curves become polygons.
#include "TransformTool.h"

#include "PluginEntry.h"

SX_PLUGIN_MAIN int32_t ResizeMain(int32_t action, intptr_t message1, intptr_t message2,
                                  UserDataSlot userData,
                                  HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

int32_t ResizeMain(int32_t action, intptr_t message1, intptr_t message2, UserDataSlot userData,
                   HostCallbackProc callback) {
    return RunTransformTool(TransformKind::Scale, {action, message1, message2, userData}, callback);
}
