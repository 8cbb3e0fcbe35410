// HostCallByCode services on layers: code 1000, the base height of a layer
// (in block: the layer handle; out block: a 64-bit real).
#include "RoutineSupport.h"

#include "HostObjectTypes.h"

#include "simhost/RoutineTables.h"

namespace simhost {

void RegisterLayerServices(SimHost& host) {
    constexpr int32_t kLayerBaseHeight = 1000;
    host.Services().Register(kLayerBaseHeight, [&host](intptr_t layer, intptr_t out) {
        if (host.Doc().TypeOf(layer) != kLayerObject || out == 0)
            return false;
        PutAt(out, host.Doc().Find(layer)->layer.baseHeight);
        return true;
    });
}

} // namespace simhost
