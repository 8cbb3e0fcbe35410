/*
 * Supplies a millisecond tick count from a replaceable source; a null source brings back the
 * default, which reads the steady clock.
 */
#include "qsl/QslTicks.h"

#include <chrono>

namespace {

long MonotonicMilliseconds() {
    using namespace std::chrono;
    return static_cast<long>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QslTickSource tickSource = MonotonicMilliseconds;

} // namespace

long QslTickCount() {
    return tickSource();
}

void QslSetTickSource(QslTickSource source) {
    tickSource = source != nullptr ? source : MonotonicMilliseconds;
}
