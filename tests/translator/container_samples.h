#pragma once

// Helpers of the container tests: the elements of a vector after its owner has checked it, and
// an element with a status of its own, to see which elements a container's check consults.

#include "CvStdVector.h"

#include <gtest/gtest.h>

#include <vector>

template <class T> std::vector<T> Contents(const CvStdVector<T>& v) {
    EXPECT_EQ(v.IsOkay(), 1000);
    return std::vector<T>(v.begin(), v.end());
}

struct StatusElement {
    long IsOkay() const { return value; }
    long value = 1000;
};
