#pragma once

// The element check of the containers: the status of a value that keeps its own error state
// (anything with an IsOkay, such as a string or a vector), of the object a pointer leads to (a
// null pointer counts as sound), or of a pair's members. Values without a check have no overload.
// A container of pointers checks them only where the pointed class is complete, so the headers
// of checked classes must be included wherever such a container is used.

#include <concepts>

template <class T>
concept CvSelfChecking = requires(const T& value) {
    { value.IsOkay() } -> std::convertible_to<long>;
};

// Clears the value's unchecked flag; 1000, or the value's failure status.
template <CvSelfChecking T> long CvIsOkay(const T& value) {
    return value.IsOkay();
}

template <CvSelfChecking T> long CvIsOkay(const T* object) {
    return object ? object->IsOkay() : 1000;
}

template <class T>
concept CvHasElementCheck = requires(const T& value) {
    { CvIsOkay(value) } -> std::convertible_to<long>;
};

// The check of a value of any kind: 1000 for values without a check of their own.
template <class T> long CvCheckElement(const T& value) {
    if constexpr (CvHasElementCheck<T>)
        return CvIsOkay(value);
    else
        return 1000;
}
