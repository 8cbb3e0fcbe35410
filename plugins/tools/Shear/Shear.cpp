// The shear tool: three clicks give the origin, a reference point and its
// target, and the selected lines and polygons are sheared about the origin,
// first x along y, then y along the sheared x. Other curves, rectangles and
// ovals among them, become polygons first.
#include "TransformTool.h"

#include "PluginEntry.h"

SX_PLUGIN_MAIN int32_t ShearMain(int32_t action, intptr_t message1, intptr_t message2,
                                 UserDataSlot userData,
                                 HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

int32_t ShearMain(int32_t action, intptr_t message1, intptr_t message2, UserDataSlot userData,
                  HostCallbackProc callback) {
    return RunTransformTool(TransformKind::Shear, {action, message1, message2, userData}, callback);
}
