// The address of a point or record, as the host interface's accessor of that name gives it.
#pragma once

#include <memory>

template <typename T> constexpr T* SelfPointer(T& object) {
    return std::addressof(object);
}
