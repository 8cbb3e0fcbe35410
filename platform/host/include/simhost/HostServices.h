// The services that HostCallByCode runs by code. The host registers its own
// (code 700, the alert with a text, among them); tests and other host parts
// add theirs. Each service receives the caller's in and out block addresses,
// either of which may be 0.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace simhost {

using HostService = std::function<bool(intptr_t in, intptr_t out)>;

class HostServices {
public:
    // Replaces a service of the same code.
    void Register(int32_t code, HostService service) { services_[code] = std::move(service); }
    void Remove(int32_t code) { services_.erase(code); }
    bool Has(int32_t code) const { return services_.count(code) != 0; }
    // False for a code without a service; the service's result otherwise.
    bool Call(int32_t code, intptr_t in, intptr_t out);

private:
    std::map<int32_t, HostService> services_;
};

} // namespace simhost
