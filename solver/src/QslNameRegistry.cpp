/*
 * Binds names to handles and handles to names, for script names and automatic ones. A name lookup
 * tries the script names first and then indexes the automatic names made since the last such
 * lookup. A handle lookup tries its script name, then its automatic one, and makes a new one only
 * when a type is given. Numbers and spelling come from the names manager.
 */
#include "QslNameRegistry.h"

#include <algorithm>

#include "qsl/QslNamesManager.h"

unsigned long QslNameRegistry::BindName(const std::string& name, unsigned long handle) {
    if (handle == 0) {
        if (auto found = mNameToHandle.find(name); found != mNameToHandle.end())
            return found->second;
        IndexAutoNames();
        auto found = mAutoLookup.find(name);
        return found == mAutoLookup.end() ? 0 : found->second;
    }
    mNameToHandle.insert_or_assign(name, handle);
    // A handle with an automatic name gets no entry here, so NameOf keeps returning the automatic
    // name although the script name resolves to the handle. For other handles, emplace keeps the
    // first script name given.
    if (FindAuto(handle) == nullptr)
        mHandleToName.emplace(handle, name);
    return handle;
}

std::string QslNameRegistry::NameOf(unsigned long handle, const QSLEntityType* type) {
    if (auto found = mHandleToName.find(handle); found != mHandleToName.end())
        return found->second;
    if (const AutoName* automatic = FindAuto(handle))
        return mpManager->AutoName(automatic->type, automatic->number);
    if (type == nullptr)
        return "Unknown";
    const AutoName& automatic = AddAuto(handle, *type);
    return mpManager->AutoName(automatic.type, automatic.number);
}

void QslNameRegistry::Name(unsigned long handle, QSLEntityType type) {
    if (FindAuto(handle) == nullptr && mHandleToName.find(handle) == mHandleToName.end())
        AddAuto(handle, type);
}

void QslNameRegistry::Clear() {
    mNameToHandle.clear();
    mHandleToName.clear();
    mAutoNames.clear();
    mbAutoSorted = true;
    mAutoPositions.clear();
    mAutoLookup.clear();
    mAutoIndexed = 0;
}

const QslNameRegistry::AutoName* QslNameRegistry::FindAuto(unsigned long handle) const {
    if (!mbAutoSorted) {
        auto found = mAutoPositions.find(handle);
        return found == mAutoPositions.end() ? nullptr : &mAutoNames[found->second];
    }
    // A handle past the last one named, as every new object's is, has no name yet.
    if (mAutoNames.empty() || mAutoNames.back().handle < handle)
        return nullptr;
    auto found = std::lower_bound(
        mAutoNames.begin(), mAutoNames.end(), handle,
        [](const AutoName& name, unsigned long wanted) { return name.handle < wanted; });
    return found == mAutoNames.end() || found->handle != handle ? nullptr : &*found;
}

const QslNameRegistry::AutoName& QslNameRegistry::AddAuto(unsigned long handle,
                                                          QSLEntityType type) {
    // A handle below the last one breaks the order that the binary search needs. With 5 and 6
    // stored, adding 1 maps 5 to position 0 and 6 to 1, and then 1 to position 2. The map stays in
    // use until Clear.
    if (mbAutoSorted && !mAutoNames.empty() && mAutoNames.back().handle > handle) {
        mbAutoSorted = false;
        for (std::size_t i = 0; i < mAutoNames.size(); ++i)
            mAutoPositions.emplace(mAutoNames[i].handle, i);
    }
    if (!mbAutoSorted)
        mAutoPositions.emplace(handle, mAutoNames.size());
    return mAutoNames.emplace_back(AutoName{handle, type, mpManager->NextNumber(type)});
}

void QslNameRegistry::IndexAutoNames() {
    // Resumes where the last call stopped. emplace leaves a spelling that is already present with
    // its first handle.
    for (; mAutoIndexed < mAutoNames.size(); ++mAutoIndexed) {
        const AutoName& name = mAutoNames[mAutoIndexed];
        mAutoLookup.emplace(mpManager->AutoName(name.type, name.number), name.handle);
    }
}
