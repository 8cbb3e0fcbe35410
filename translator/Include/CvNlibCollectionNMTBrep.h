#pragma once

// A non-manifold body: B-reps and further shells over one store, owned, with the orientation flag
// of each shell carried to the writers.

#include "CvNlibCollectionBrep.h"

class CvNlibNMTBrep : public CvNlibAbstractSolid {
public:
    explicit CvNlibNMTBrep(const CvNlibSolidComponents& components)
        : CvNlibAbstractSolid(components) {}
    // Deletes the member B-reps, then the shells.
    ~CvNlibNMTBrep() override;

    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorNMTBrep; }
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // A non-manifold B-rep over the same store with copies of every member, shell and attribute.
    long MakeCopy(CvNlibNMTBrep*& copy) const;
    // Moves the body, its members and all their shells onto one private copy of what they use of
    // the store and transforms it.
    long Transform(const rmatrix* m) override;
    // The members' shells, then the further shells.
    long GetShells(CvStdVector<const CvNlibShell*>& shells) const override;
    // The members' trimmed surfaces, then those of the further shells.
    long MakeTrimmedSurfaces(CvStdVector<CvNlibTrimmedSurface*>& surfaces) const override;

    // Fills an empty body with copies of breps and shells, which stay the caller's. 1001 when the
    // body already has members or shells; on any failure the body stays empty.
    long Create(const CvStdVector<CvNlibBrep*>& breps, const CvNlibShellPairs& shells);
    // A manifold shell becomes a member B-rep of its own (closed: a void of it; open: an open
    // shell, the orientation dropped); a non-manifold one goes to the further shells. With copy
    // false the body owns the shell from the call on.
    long AddShell(CvNlibShell* shell, bool orientation, bool copy);

    const CvStdVector<CvNlibBrep*>& GetBreps() const { return m_breps; }
    const CvNlibShellPairs& GetNMTShells() const { return m_shells; }
    // The faces of the members and of the further shells.
    unsigned CountFaces() const;

    using CvNlibAbstractSolid::GetComponents;
    CvNlibSolidComponents& GetComponents() { return MutableComponents(); }

private:
    CvStdVector<CvNlibBrep*> m_breps;
    CvNlibShellPairs m_shells;
};
