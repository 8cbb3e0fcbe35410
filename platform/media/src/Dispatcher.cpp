/*
 * Keeps one process-wide list of selector words, which grows with each dispatch until it is
 * cleared; the argument is not recorded.
 */
#include "media/Dispatcher.h"

namespace media {
namespace {

std::vector<uint32_t>& Selectors() {
    static std::vector<uint32_t> selectors;
    return selectors;
}

} // namespace

int32_t Dispatch(uint32_t selector, intptr_t) {
    Selectors().push_back(selector);
    return kNotAvailable;
}

std::vector<uint32_t> DispatchedSelectors() {
    return Selectors();
}

void ClearDispatchedSelectors() {
    Selectors().clear();
}

} // namespace media
