// The services that HostCallByCode runs by code. The host registers its own
// (code 700, the alert with a text, among them); tests and other host parts
// add theirs. Each service receives the caller's in and out block addresses,
// either of which may be 0.
//
// A code may instead carry several services told apart by a 16-bit sub-code
// at the start of the in block (code 3463): a call whose in block is no live
// host memory, or whose sub-code has no service, fails.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace simhost {

using HostService = std::function<bool(intptr_t in, intptr_t out)>;

class HostMemory;

class HostServices {
public:
    explicit HostServices(const HostMemory& memory) : memory_(memory) {}

    // Replaces a service of the same code.
    void Register(int32_t code, HostService service) { services_[code] = std::move(service); }
    // Replaces a service of the same code and sub-code.
    void RegisterSubCode(int32_t code, int16_t subCode, HostService service) {
        subCodes_[{code, subCode}] = std::move(service);
    }
    void Remove(int32_t code) { services_.erase(code); }
    bool Has(int32_t code) const;
    // False for a code without a service; the service's result otherwise.
    bool Call(int32_t code, intptr_t in, intptr_t out);

private:
    const HostMemory& memory_;
    std::map<int32_t, HostService> services_;
    std::map<std::pair<int32_t, int16_t>, HostService> subCodes_;
};

} // namespace simhost
