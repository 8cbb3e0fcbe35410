#pragma once

// Ownership of kit objects by a test: deleted through their virtual destructor when the test's
// handle goes.

#include "IwObject.h"

#include <memory>

namespace sx::test {

// A kit object the test owns, deleted through its virtual destructor.
struct KitDeleter {
    void operator()(IwObject* object) const { delete object; }
};
template <class T> using Owned = std::unique_ptr<T, KitDeleter>;

} // namespace sx::test
