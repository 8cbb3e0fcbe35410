#pragma once

// Handing a batch of newly made kit objects to a caller's list whole or not at all.

#include "IwTA.h"

namespace nmtlib {

template <class T> void DeleteAll(IwTA<T*>& objects) {
    for (unsigned long i = 0; i < objects.GetSize(); ++i)
        delete objects[i];
    objects.RemoveAll();
}

// Makes room in target for made; 1002 when it cannot grow.
template <class T> long MakeRoom(IwTA<T*>& target, const IwTA<T*>& made) {
    return target.SetCapacity(target.GetSize() + made.GetSize());
}

// Appends made to target, for which MakeRoom has succeeded, and empties made.
template <class T> void Append(IwTA<T*>& made, IwTA<T*>& target) {
    for (unsigned long i = 0; i < made.GetSize(); ++i)
        target.Add(made[i]);
    made.RemoveAll();
}

} // namespace nmtlib
