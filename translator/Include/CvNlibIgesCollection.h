#pragma once

// A collection of objects keyed by IGES directory-entry number, kept in ascending number order:
// what one IGES entity yields when it stands for several objects (the points of copious data).

#include "CvNlibObject.h"
#include "CvStdMap.h"

class CvNlibIgesCollection : public CvNlibObject {
public:
    using Members = CvStdMap<unsigned, CvNlibObject*>;

    // With ownsMembers the collection deletes its members with itself.
    explicit CvNlibIgesCollection(bool ownsMembers) : m_ownsMembers(ownsMembers) {}
    ~CvNlibIgesCollection() override;

    // Stores object under de, replacing an earlier pointer without deleting it: 1000, or 1002
    // when the map fails.
    long AddObject(unsigned de, CvNlibObject* object);
    // The object under de; 1001 when there is none (absent or null).
    long GetObject(unsigned de, CvNlibObject*& object) const;
    bool IsObjectPresent(unsigned de) const;
    const Members::Pair* Begin() const { return m_members.begin(); }
    const Members::Pair* End() const { return m_members.end(); }

    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorIgesCollection; }
    // An owning collection of copies of the members.
    long MakeCopy(CvNlibIgesCollection*& copy) const;
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // The box of every member; 1001 when there is none.
    long GetMinMaxBox(minmaxbox& box) const override;
    // Moves every member; the first failure is returned after all were tried.
    long Transform(const rmatrix* m) override;

private:
    Members m_members;
    bool m_ownsMembers;
};
