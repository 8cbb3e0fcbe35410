#pragma once

// Helpers for tests of solution records and of the alignment that follows them.

#include <gtest/gtest.h>

#include <vector>

#include "qsl/QslNode.h"
#include "qsl/QslTrackerSolution.h"

// A tracker solution of the kind with one entry per node of the solving tracker.
inline QslTrackerSolution* MakeTrackerSolution(QslNode* subject, int kind,
                                               std::vector<QslTracker*> entries) {
    auto* solution = new QslTrackerSolution(static_cast<short>(entries.size()), subject, kind);
    for (QslTracker* entry : entries)
        solution->AddTracker(entry);
    return solution;
}

inline void ExpectAt(QslNode* node, double x, double y) {
    EXPECT_NEAR(node->x(), x, 1e-6);
    EXPECT_NEAR(node->y(), y, 1e-6);
}
