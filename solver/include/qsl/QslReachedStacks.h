#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "qsl/QslPool.h"

// The keys of the solution stacks a search has reached. A search that only goes deeper reaches
// every stack at a depth it never reached before, so such a stack is new without a lookup: its
// key is only appended, in one sweep of memory. The keys go into the hash set when the search
// comes back to a depth it has reached, where a stack may be met again.
class QslReachedStacks {
public:
    // Whether the stack of the depth with the key was not reached before; it is reached now.
    bool Insert(std::uint64_t key, std::size_t depth) {
        if (depth > mDeepest) {
            mDeepest = depth;
            mUnfiled.push_back(key);
            return true;
        }
        mFiled.insert(mUnfiled.begin(), mUnfiled.end());
        mUnfiled.clear();
        return mFiled.insert(key).second;
    }

    // Room for the keys of a search over the number of depths, taken once before the search
    // rather than grown on its way down.
    void Reserve(std::size_t depths) { mUnfiled.reserve(depths); }

    // Forgets every stack; the storage stays for the next search.
    void Clear() {
        mFiled.clear();
        mUnfiled.clear();
        mDeepest = 0;
    }

private:
    std::unordered_set<std::uint64_t, std::hash<std::uint64_t>, std::equal_to<std::uint64_t>,
                       QslAllocator<std::uint64_t>>
        mFiled;
    QslVector<std::uint64_t> mUnfiled;
    std::size_t mDeepest = 0;
};
