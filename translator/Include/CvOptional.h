#pragma once

// A value that may be absent. An absent value still occupies its slot: assigning an absent
// optional hides the old value without replacing it.

#include "CvIsOkay.h"

template <class T> class CvOptional {
public:
    CvOptional() = default;
    CvOptional(const CvOptional&) = default;

    // Makes the value present; 1000, or the failure status of a value with an error state of
    // its own (a string's 1002).
    long Set(const T& value) {
        m_present = true;
        m_value = value;
        if constexpr (CvSelfChecking<T>)
            return m_value.IsOkay();
        else
            return 1000;
    }

    CvOptional& operator=(const T& value) {
        m_present = true;
        m_value = value;
        return *this;
    }

    CvOptional& operator=(const CvOptional& other) {
        m_present = other.m_present;
        if (other.m_present)
            m_value = other.m_value;
        return *this;
    }

    bool IsDataPresent() const { return m_present; }

    // The value slot, whether present or not.
    const T& Get() const { return m_value; }

private:
    bool m_present = false;
    T m_value{};
};
