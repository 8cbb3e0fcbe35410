#pragma once

// Orders entities by their creation, so that walks over sets of nodes or trackers visit them in
// the same order on every run.
struct QslSerialOrder {
    template <typename Entity> bool operator()(const Entity* a, const Entity* b) const {
        return a->GetSerial() < b->GetSerial();
    }
};
