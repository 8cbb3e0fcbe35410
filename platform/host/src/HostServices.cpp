#include "simhost/HostServices.h"

namespace simhost {

bool HostServices::Call(int32_t code, intptr_t in, intptr_t out) {
    const auto it = services_.find(code);
    if (it == services_.end())
        return false;
    // A copy, so that a service may replace itself while it runs.
    const HostService service = it->second;
    return service(in, out);
}

} // namespace simhost
