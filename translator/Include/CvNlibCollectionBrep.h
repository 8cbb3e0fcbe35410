#pragma once

// The boundary representation readers hand on and writers take: a manifold solid (closed
// manifold shells, the first possibly the outer one and the others voids) or an open-shell B-rep
// (open manifold shells: sheets and loose faces). It owns its shells.
//
// Operations taking a shell with a copy flag keep a copy when it is true, the shell staying the
// caller's; when it is false the B-rep owns the shell from the call on and deletes it when it
// refuses it as not manifold, not closed or not open (never on 1001).

#include "CvNlibCollectionShell.h"

// Shells with the orientation flag the writers carry over.
using CvNlibShellPairs = CvStdVector<CvStdPair<CvNlibShell*, bool>>;

class CvNlibBrep : public CvNlibAbstractSolid {
public:
    // An empty manifold B-rep over components.
    explicit CvNlibBrep(const CvNlibSolidComponents& components)
        : CvNlibAbstractSolid(components) {}
    // Deletes every shell.
    ~CvNlibBrep() override;

    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorBrep; }
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // A B-rep over the same store with copies of every shell and the attributes; 1001 for a
    // manifold B-rep without shells.
    long MakeCopy(CvNlibBrep*& copy) const;
    // Moves the B-rep and its shells onto a private copy of what they use of the store and
    // transforms it.
    long Transform(const rmatrix* m) override;
    // The shells of the list in use, in order.
    long GetShells(CvStdVector<const CvNlibShell*>& shells) const override;
    // The shells' trimmed surfaces with the B-rep's attributes merged in.
    long MakeTrimmedSurfaces(CvStdVector<CvNlibTrimmedSurface*>& surfaces) const override;

    // The first closed shell, which becomes the outer one; 1001 when closed shells are present.
    long Create(CvNlibShell* shell, bool orientation, bool copy);
    // Copies of the outer shell and then of each void; 1001 when closed shells are present. A
    // refused void ends the call with the shells kept so far.
    long Create(const CvNlibShell& outer, bool orientation, const CvNlibShellPairs& voids);
    // Copies of the shells, in order; the outer-first flag is set after the last.
    long Create(const CvNlibShellPairs& shells, bool outerFirst);
    // Appends a closed shell; neither the open flag nor the outer-first flag changes.
    long AddVoidShell(CvNlibShell* shell, bool orientation, bool copy);
    long AddClosedShell(CvNlibShell* shell, bool orientation, bool copy) {
        return AddVoidShell(shell, orientation, copy);
    }

    // Makes the B-rep an open-shell B-rep (1001 when it holds closed shells) and appends an open
    // shell.
    long AddOpenShell(CvNlibShell* shell, bool copy);
    // Appends a one-face open shell over the B-rep's store.
    long AddOpenFace(unsigned face, bool sense);
    // Make the B-rep an open-shell B-rep and append copies of open shells; a shell that is not
    // manifold is split into one-face shells; a closed one ends the call.
    long CreateOpenShell(const CvNlibShell& shell);
    long CreateOpenShell(const CvStdVector<const CvNlibShell*>& shells);
    // As above; with copy false the B-rep owns every shell from the call on: it keeps the open
    // ones, deletes the split ones, and on a failure deletes the failing shell and every one not
    // yet reached.
    long CreateOpenShell(const CvStdVector<CvNlibShell*>& shells, bool copy);

    bool IsOpenShell() const { return m_openShell; }
    const CvNlibShellPairs& GetClosedShells() const { return m_closedShells; }
    const CvStdVector<CvNlibShell*>& GetOpenShells() const { return m_openShells; }
    bool IsOuterShellFirst() const { return m_outerShellFirst; }
    bool IsFirstShellOuter() const { return m_outerShellFirst; }
    // The faces of the shells of the list in use.
    unsigned CountFaces() const;

    using CvNlibAbstractSolid::GetComponents;
    CvNlibSolidComponents& GetComponents() { return MutableComponents(); }

private:
    friend class CvNlibNMTBrep;

    // Appends the B-rep's shells, closed or open, to shells.
    long AppendShells(CvStdVector<CvNlibShell*>& shells) const;
    // Appends (shell or its copy, orientation) to the closed shells after the checks; handed is
    // the shell when the B-rep owns it, else null.
    long KeepClosedShell(const CvNlibShell& shell, CvNlibShell* handed, bool orientation);
    // The same for the open shells.
    long KeepOpenShell(const CvNlibShell& shell, CvNlibShell* handed);
    // The open-shell form of one shell of CreateOpenShell: kept, split or refused.
    long TakeIntoOpenShells(const CvNlibShell& shell, CvNlibShell* handed);
    // Appends a one-face open shell per face of shell.
    long SplitIntoOpenShells(const CvNlibShell& shell);
    // Appends shell (deleted on failure) to the open shells.
    long AppendOpenShell(CvNlibShell* shell);

    bool m_openShell = false;
    CvNlibShellPairs m_closedShells;
    bool m_outerShellFirst = false;
    CvStdVector<CvNlibShell*> m_openShells;
};
