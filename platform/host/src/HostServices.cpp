/*
 * Runs a service found by its code, or by its code and a sub-code in the first two bytes of the
 * input block. A service for the code alone takes precedence.
 */
#include "simhost/HostServices.h"

#include "simhost/HostMemory.h"

#include <cstring>

namespace simhost {

bool HostServices::Has(int32_t code) const {
    if (services_.count(code) != 0)
        return true;
    // Pairs sort by code first, so the first pair from the lowest sub-code on shows whether the
    // code has any.
    const auto it = subCodes_.lower_bound({code, INT16_MIN});
    return it != subCodes_.end() && it->first.first == code;
}

bool HostServices::Call(int32_t code, intptr_t in, intptr_t out) {
    // Copies, so that a service may replace itself while it runs.
    if (const auto it = services_.find(code); it != services_.end()) {
        const HostService service = it->second;
        return service(in, out);
    }
    // The input must be held host memory before the sub-code is read from it.
    if (!Has(code) || !memory_.Holds(in, sizeof(int16_t)))
        return false;
    int16_t subCode;
    std::memcpy(&subCode, reinterpret_cast<const void*>(in), sizeof subCode);
    const auto it = subCodes_.find({code, subCode});
    if (it == subCodes_.end())
        return false;
    const HostService service = it->second;
    return service(in, out);
}

} // namespace simhost
