/*
 * Hands out nonzero tokens for object pointers and resolves them by token and kind together. Zero
 * and null serve as the failure values.
 */
#include "TokenRegistry.h"

#include <limits>

uint32_t TokenRegistry::Issue(Kind kind, void* object) {
    if (object == nullptr || next_ == 0)
        return 0;
    const uint32_t token = next_;
    // After 4294967295 the counter becomes 0, so Issue then refuses instead of wrapping round to
    // tokens that may still be live.
    next_ = token == std::numeric_limits<uint32_t>::max() ? 0 : token + 1;
    live_.emplace(token, Entry{kind, object});
    return token;
}

void* TokenRegistry::Find(uint32_t token, Kind kind) const {
    const auto found = live_.find(token);
    if (found == live_.end() || found->second.kind != kind)
        return nullptr;
    return found->second.object;
}

// Going through Find means a token of another kind stays registered and yields null.
void* TokenRegistry::Release(uint32_t token, Kind kind) {
    void* object = Find(token, kind);
    if (object != nullptr)
        live_.erase(token);
    return object;
}

std::vector<uint32_t> TokenRegistry::Tokens(Kind kind) const {
    std::vector<uint32_t> tokens;
    for (const auto& [token, entry] : live_) {
        if (entry.kind == kind)
            tokens.push_back(token);
    }
    return tokens;
}
