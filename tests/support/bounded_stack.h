#pragma once

// Runs a piece of a test on a thread of its own whose call stack is a fixed, small size, so that
// a walk whose stack use grows with the depth of its input overflows there at a depth a test
// can build, where the main thread's stack would hold out far longer.

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace sx::test {

// Runs work on a thread with a stack of stackBytes; false when the thread cannot be started.
inline bool RunOnBoundedStack(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                         pthread_create(
                             &thread, &attributes,
                             [](void* argument) -> void* {
                                 (*static_cast<const std::function<void()>*>(argument))();
                                 return nullptr;
                             },
                             const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attributes);
    return started && pthread_join(thread, nullptr) == 0;
}

} // namespace sx::test
