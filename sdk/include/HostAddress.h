// The address of a plug-in's value as the word that host routines take for
// their in and out arguments.
#pragma once

#include <cstdint>

template <class T> intptr_t HostAddress(const T& value) {
    return reinterpret_cast<intptr_t>(&value);
}
