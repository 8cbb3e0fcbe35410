#pragma once

// What the two collections share: objects held under a key in ascending key order, owned or only
// referred to. A collection that does not own its members refers to objects someone else deletes
// (a reader's index of the objects it built); transforming it first turns it into the owner of
// copies. Copies always own. A member stored as null counts as absent everywhere.

#include "CvIsOkay.h"
#include "CvNlibObject.h"
#include "CvStdMap.h"

template <class Key, class Derived> class CvNlibKeyedCollection : public CvNlibObject {
public:
    using Members = CvStdMap<Key, CvNlibObject*>;
    using Member = typename Members::Pair;

    // With ownsMembers the collection deletes its members with itself.
    explicit CvNlibKeyedCollection(bool ownsMembers) : m_ownsMembers(ownsMembers) {}
    ~CvNlibKeyedCollection() override;

    // Stores object under key, replacing an earlier pointer without deleting it: 1000, or 1002
    // when the map or the key is in its error state.
    long AddObject(const Key& key, CvNlibObject* object);
    const Member* Begin() const { return m_members.begin(); }
    const Member* End() const { return m_members.end(); }
    bool OwnsMembers() const { return m_ownsMembers; }

    // 1002 when the member map has failed.
    long IsOkay() const override { return m_members.IsOkay(); }
    // An owning collection of copies of the members under the same keys, with the attributes;
    // copy is null on failure.
    long MakeCopy(Derived*& copy) const;
    long MakeCopy(CvNlibObject*& copy) const override;
    // The box of every member; all zeros when there is none.
    long GetMinMaxBox(minmaxbox& box) const override;
    // Moves every member; a collection that does not own its members first takes copies of them
    // and owns those. On failure of the copies the members stay as they were.
    long Transform(const rmatrix* m) override;

protected:
    // The pair of key, or null when it is absent or the key itself is in its error state.
    const Member* Find(const Key& key) const {
        if (CvCheckElement(key) != 1000)
            return nullptr;
        const Member* found = m_members.find(key);
        return found == m_members.end() ? nullptr : found;
    }
    // The member under key when it is present, not null and of the major type; else 1001 with out
    // unchanged.
    template <class T> long GetTyped(const Key& key, CvNlibObjectMajorType type, T*& out) const {
        const Member* found = Find(key);
        if (!found || !found->second || found->second->GetMajorType() != type)
            return 1001;
        out = static_cast<T*>(found->second);
        return 1000;
    }
    // A point under key gives 1000, a null curve and isPoint true; otherwise GetTyped for a curve.
    template <class Curve> long GetCurveOrPoint(const Key& key, Curve*& out, bool& isPoint) const {
        isPoint = false;
        const Member* found = Find(key);
        if (found && found->second && found->second->GetMajorType() == CvNlibMajorPoint) {
            isPoint = true;
            out = nullptr;
            return 1000;
        }
        return GetTyped(key, CvNlibMajorCurve, out);
    }

    Members m_members;

private:
    // Fills copy, an empty collection, with copies of the members under the same keys.
    long CopyMembersInto(CvNlibKeyedCollection& copy) const;

    bool m_ownsMembers;
};
