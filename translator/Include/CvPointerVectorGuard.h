#pragma once

// Scope guard over a vector of owned object pointers: while armed, its destruction deletes every
// object the vector points to, so that an early return frees a half-built list.

#include "CvStdVector.h"

template <class T> class CvPointerVectorGuard {
public:
    explicit CvPointerVectorGuard(CvStdVector<T*>& objects) : m_objects(objects) {}
    CvPointerVectorGuard(const CvPointerVectorGuard&) = delete;
    CvPointerVectorGuard& operator=(const CvPointerVectorGuard&) = delete;

    ~CvPointerVectorGuard() {
        if (!m_armed || m_objects.IsOkay() != 1000)
            return;
        for (T* object : m_objects)
            delete object;
    }

    // The objects have found their owner: the guard deletes nothing.
    void Disarm() { m_armed = false; }

private:
    CvStdVector<T*>& m_objects;
    bool m_armed = true;
};
