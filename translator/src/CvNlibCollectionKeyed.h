/*
 * Implements a map from keys to object pointers that either owns its members or merely refers to
 * another owner's. The ownership flag governs the whole life cycle: the destructor deletes only
 * owned members, copies are created as owners, and a transform first replaces borrowed members
 * with owned copies. Null members are allowed; they are kept when copying and skipped when boxing
 * or transforming.
 */
#pragma once

// The bodies of the keyed collection's operations, instantiated once for each collection.

#include "CvBoxFunctions.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibKeyedCollection.h"

template <class Key, class Derived> CvNlibKeyedCollection<Key, Derived>::~CvNlibKeyedCollection() {
    if (!m_ownsMembers || m_members.IsOkay() != 1000)
        return;
    for (const Member& member : m_members)
        delete member.second;
}

template <class Key, class Derived>
long CvNlibKeyedCollection<Key, Derived>::AddObject(const Key& key, CvNlibObject* object) {
    if (CvCheckElement(key) != 1000)
        return 1002;
    // An existing key gets the new pointer, and the object it replaces is not deleted here.
    m_members[key] = object;
    return m_members.IsOkay();
}

template <class Key, class Derived>
long CvNlibKeyedCollection<Key, Derived>::CopyMembersInto(CvNlibKeyedCollection& copy) const {
    // Every key is entered first, so that storing a copy never grows the map: a map that fails to
    // grow drops what it holds, and with it copies nobody would free.
    for (const Member& member : m_members) {
        const long status = copy.AddObject(member.first, nullptr);
        if (status != 1000)
            return status;
    }
    for (const Member& member : m_members) {
        if (!member.second)
            continue;
        CvNlibObject* made = nullptr;
        const long status = member.second->MakeCopy(made);
        if (status != 1000)
            return status;
        // The key is already present from the first pass, so this only replaces its null pointer.
        copy.AddObject(member.first, made);
    }
    return 1000;
}

template <class Key, class Derived>
long CvNlibKeyedCollection<Key, Derived>::MakeCopy(Derived*& copy) const {
    copy = nullptr;
    auto* made = new Derived(true);
    if (!made)
        return ReportCollectionOutOfMemory(__LINE__);
    const long status = CopyMembersInto(*made);
    if (status != 1000) {
        // Copies stored so far are freed along with the new collection, which was created as their
        // owner.
        delete made;
        return status;
    }
    return FinishCopy(made, copy);
}

template <class Key, class Derived>
long CvNlibKeyedCollection<Key, Derived>::MakeCopy(CvNlibObject*& copy) const {
    return CopyAsObject(static_cast<const Derived&>(*this), copy);
}

template <class Key, class Derived>
long CvNlibKeyedCollection<Key, Derived>::GetMinMaxBox(minmaxbox& box) const {
    bool first = true;
    box = minmaxbox{};
    for (const Member& member : m_members) {
        if (!member.second)
            continue;
        minmaxbox part{};
        const long status = member.second->GetMinMaxBox(part);
        if (status != 1000)
            return status;
        // The first member sets the box, so the zeroed start value does not draw in the origin.
        // Without members the zero box is returned with 1000.
        if (first)
            box = part;
        else
            AccumlateBoxes(box, part);
        first = false;
    }
    return 1000;
}

template <class Key, class Derived>
long CvNlibKeyedCollection<Key, Derived>::Transform(const rmatrix* m) {
    if (!m_ownsMembers) {
        // Borrowed objects must not be moved under their owner, so copies are made first. If
        // copying fails, the local collection frees them and this one is unchanged.
        Derived copies(true);
        const long status = CopyMembersInto(copies);
        if (status != 1000)
            return status;
        m_members.CvSwap(copies.m_members);
        // copies now refers to the originals, which stay their owner's.
        copies.m_ownsMembers = false;
        m_ownsMembers = true;
    }
    // A failure stops here with the earlier members already transformed.
    for (const Member& member : m_members) {
        const long status = member.second ? member.second->Transform(m) : 1000;
        if (status != 1000)
            return status;
    }
    return 1000;
}
