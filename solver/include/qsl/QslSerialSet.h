#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "qsl/QslSerialOrder.h"

// A set of entities kept in their order of creation, held in one sorted array. The sets of nodes
// and trackers fixed for a solving step hold a handful of entries and are emptied and refilled
// at every step; the array keeps its storage across the refills, so a step allocates nothing.
template <typename Entity> class QslSerialSet {
public:
    using const_iterator = typename std::vector<Entity*>::const_iterator;

    void clear() { mEntities.clear(); }
    std::size_t size() const { return mEntities.size(); }
    bool empty() const { return mEntities.empty(); }
    const_iterator begin() const { return mEntities.begin(); }
    const_iterator end() const { return mEntities.end(); }
    // The members in their order of creation.
    const std::vector<Entity*>& entities() const { return mEntities; }

    // False when the entity is a member already.
    bool insert(Entity* entity) {
        auto place = LowerBound(entity);
        if (place != mEntities.end() && *place == entity)
            return false;
        mEntities.insert(place, entity);
        return true;
    }
    std::size_t count(const Entity* entity) const {
        auto place = LowerBound(entity);
        return place != mEntities.end() && *place == entity ? 1 : 0;
    }
    std::size_t erase(const Entity* entity) {
        auto place = LowerBound(entity);
        if (place == mEntities.end() || *place != entity)
            return 0;
        mEntities.erase(place);
        return 1;
    }

private:
    typename std::vector<Entity*>::iterator LowerBound(const Entity* entity) {
        return std::lower_bound(mEntities.begin(), mEntities.end(), entity, QslSerialOrder());
    }
    const_iterator LowerBound(const Entity* entity) const {
        return std::lower_bound(mEntities.begin(), mEntities.end(), entity, QslSerialOrder());
    }

    std::vector<Entity*> mEntities;
};
