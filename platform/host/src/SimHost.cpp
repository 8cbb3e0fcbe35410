#include "simhost/SimHost.h"

namespace simhost {
namespace {

SimHost* current = nullptr;

} // namespace

SimHost::SimHost() : previous_(current) {
    current = this;
}

SimHost::~SimHost() {
    current = previous_;
}

SimHost* SimHost::Current() {
    return current;
}

HostRoutine SimHost::Lookup(int32_t selector) {
    return current == nullptr ? nullptr : current->routines_.Lookup(selector);
}

} // namespace simhost
