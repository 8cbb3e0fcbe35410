#pragma once

// Sole owner of one SAT definition, block or record, whose copies are deep: copying the owner
// copies the object through its MakeCopy. A copy that fails leaves the owner empty and in an
// error state that IsOkay reports, as the translator's strings and vectors do, so a record
// copies all its fields by assignment and then tests them.

#include "CvCommon.h"

template <class T> class CvSatOwned {
public:
    CvSatOwned() = default;
    CvSatOwned(const CvSatOwned& other) { CopyFrom(other); }
    CvSatOwned& operator=(const CvSatOwned& other) {
        if (this != &other) {
            reset(nullptr);
            CopyFrom(other);
        }
        return *this;
    }
    ~CvSatOwned() { delete m_object; }

    // Deletes the object held unless it is object, then holds object; clears the error state.
    void reset(T* object) {
        if (m_object != object)
            delete m_object;
        m_object = object;
        m_status = 1000;
    }

    T* get() const { return m_object; }
    operator T*() const { return m_object; }
    T* operator->() const { return m_object; }

    // 1000, or the status of the copy that failed.
    long IsOkay() const { return m_status; }

private:
    void CopyFrom(const CvSatOwned& other) {
        m_status = other.m_status;
        if (!other.m_object)
            return;
        T* copy = nullptr;
        const long status = other.m_object->MakeCopy(copy);
        if (status != 1000) {
            m_status = status;
            return;
        }
        m_object = copy;
    }

    T* m_object = nullptr;
    long m_status = 1000;
};
