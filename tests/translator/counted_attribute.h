#pragma once

// An attribute for the translator's tests that counts its own deletions, so that a test can see
// which attributes a chain operation deletes and which it leaves alone.

#include "CvNlibObjectAttributes.h"

#include <vector>

class CountedAttribute : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 99;

    CountedAttribute(int& deletions, int value = 0) : m_deletions(deletions), m_value(value) {}
    ~CountedAttribute() override { ++m_deletions; }

    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override {
        CountedAttribute* made = new CountedAttribute(m_deletions, m_value);
        if (!made)
            return 1002;
        copy = made;
        return 1000;
    }

    int Value() const { return m_value; }

private:
    int& m_deletions;
    int m_value;
};

// The values of a chain of counted attributes, in chain order.
inline std::vector<int> ChainValues(const CvNlibAttribute* chain) {
    std::vector<int> values;
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute())
        values.push_back(static_cast<const CountedAttribute*>(a)->Value());
    return values;
}
