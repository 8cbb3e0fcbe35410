#pragma once

#include <cstddef>
#include <memory>

#include "qsl/QslPool.h"

// The positions of the dimensions tried at one depth of a search. Almost every depth tries one
// dimension only: that one is held in place, and a set is made only for a second one, so that a
// search over a large model keeps one small entry per depth.
class QslTriedSet {
public:
    QslTriedSet() = default;
    QslTriedSet(const QslTriedSet& other)
        : mFirst(other.mFirst),
          mRest(other.mRest != nullptr ? std::make_unique<QslSet<int>>(*other.mRest) : nullptr) {}
    QslTriedSet& operator=(const QslTriedSet& other) {
        if (this != &other)
            *this = QslTriedSet(other);
        return *this;
    }
    QslTriedSet(QslTriedSet&&) noexcept = default;
    QslTriedSet& operator=(QslTriedSet&&) noexcept = default;

    // Positions are 0 or more.
    void Insert(int position) {
        if (mFirst < 0 || mFirst == position) {
            mFirst = position;
            return;
        }
        if (mRest == nullptr)
            mRest = std::make_unique<QslSet<int>>();
        mRest->insert(position);
    }

    bool Contains(int position) const {
        return position == mFirst || (mRest != nullptr && mRest->count(position) != 0);
    }

    std::size_t Size() const {
        return (mFirst >= 0 ? 1 : 0) + (mRest != nullptr ? mRest->size() : 0);
    }

private:
    int mFirst = -1;
    std::unique_ptr<QslSet<int>> mRest;
};
