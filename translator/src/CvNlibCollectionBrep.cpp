/*
 * Builds and reads B-reps made of closed shells, each with an orientation flag, or of open shells,
 * with m_openShell telling readers which list counts. Shells come in through checks for
 * manifoldness and closure, then are copied or adopted, and are appended to their list. A shell
 * handed over with copy false is adopted rather than copied. Shells refer to faces by number in
 * the component store, so copying a B-rep passes the store on, and transforming one first moves it
 * onto a store of its own.
 */
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionSolidHelpers.h"

namespace {

// Gives 2331 for a shell that is not manifold and 2332 for one that is manifold but open.
// CheckOpenShell shares the first code and gives 2333 for a closed shell.
long CheckClosedShell(const CvNlibShell& shell) {
    if (!shell.IsManifold())
        return 2331;
    return shell.IsClosed() ? 1000 : 2332;
}

long CheckOpenShell(const CvNlibShell& shell) {
    if (!shell.IsManifold())
        return 2331;
    return shell.IsClosed() ? 2333 : 1000;
}

// The shell a B-rep keeps after check: handed (the shell, when the B-rep owns it) or a copy of
// shell. A refusal deletes handed.
long AdmitShell(long check, const CvNlibShell& shell, CvNlibShell* handed, CvNlibShell*& kept) {
    if (check != 1000) {
        delete handed;
        return check;
    }
    if (handed) {
        kept = handed;
        return 1000;
    }
    return shell.MakeCopy(kept);
}

} // namespace

CvNlibBrep::~CvNlibBrep() {
    CvDeletePairedObjects(m_closedShells);
    CvDeleteObjects(m_openShells);
}

// The shells are copied through the same calls that build a B-rep, so they pass the same checks
// again. A B-rep with no closed shell that is not in open mode has nothing to copy and gives 1001.
long CvNlibBrep::MakeCopy(CvNlibBrep*& copy) const {
    copy = nullptr;
    if (!m_openShell && m_closedShells.size() == 0)
        return 1001;
    CvNlibBrep* made = new CvNlibBrep(GetComponents());
    if (!made)
        return ReportCollectionOutOfMemory(__LINE__);
    const long status = m_openShell ? made->CreateOpenShell(m_openShells, true)
                                    : made->Create(m_closedShells, m_outerShellFirst);
    if (status != 1000) {
        delete made;
        return status;
    }
    return FinishCopy(made, copy);
}

long CvNlibBrep::Transform(const rmatrix* m) {
    CvStdVector<CvNlibShell*> shells;
    long status = AppendShells(shells);
    // The store may serve other B-reps, such as a copy from MakeCopy. Without this step the
    // transform below would move their geometry too.
    if (status == 1000)
        status = MoveOntoOwnStore(shells);
    return status == 1000 ? GetComponents().Transform(m) : status;
}

// Collects from both lists whatever m_openShell says, since MoveOntoOwnStore must renumber every
// shell that refers to the store.
long CvNlibBrep::AppendShells(CvStdVector<CvNlibShell*>& shells) const {
    for (const CvStdPair<CvNlibShell*, bool>& pair : m_closedShells)
        shells.push_back(pair.first);
    for (CvNlibShell* shell : m_openShells)
        shells.push_back(shell);
    return shells.IsOkay();
}

long CvNlibBrep::GetShells(CvStdVector<const CvNlibShell*>& shells) const {
    if (m_openShell) {
        for (const CvNlibShell* shell : m_openShells)
            shells.push_back(shell);
    } else {
        for (const CvStdPair<CvNlibShell*, bool>& pair : m_closedShells)
            shells.push_back(pair.first);
    }
    return shells.IsOkay();
}

long CvNlibBrep::MakeTrimmedSurfaces(CvStdVector<CvNlibTrimmedSurface*>& surfaces) const {
    const unsigned before = surfaces.size();
    CvStdVector<const CvNlibShell*> shells;
    long status = GetShells(shells);
    for (unsigned i = 0; status == 1000 && i < shells.size(); ++i)
        status = shells[i]->MakeTrimmedSurfaces(surfaces);
    // Only surfaces added by this call get the B-rep's attributes. With 3 already in the list and
    // 6 added, indices 3 to 8 are merged and the caller's first three stay as they were.
    for (unsigned i = before; status == 1000 && i < surfaces.size(); ++i)
        status = MergeAttributesInto(*surfaces[i]);
    return status;
}

unsigned CvNlibBrep::CountFaces() const {
    unsigned count = 0;
    if (m_openShell) {
        for (const CvNlibShell* shell : m_openShells)
            count += shell->CountFaces();
    } else {
        for (const CvStdPair<CvNlibShell*, bool>& pair : m_closedShells)
            count += pair.first->CountFaces();
    }
    return count;
}

long CvNlibBrep::KeepClosedShell(const CvNlibShell& shell, CvNlibShell* handed, bool orientation) {
    CvNlibShell* kept = nullptr;
    long status = AdmitShell(CheckClosedShell(shell), shell, handed, kept);
    if (status != 1000)
        return status;
    status = CvAppendKeeping(m_closedShells, CvStdPair<CvNlibShell*, bool>(kept, orientation));
    // kept is either the handed shell or a fresh copy, and in both cases nothing else owns it once
    // the append has failed.
    if (status != 1000)
        delete kept;
    return status;
}

long CvNlibBrep::KeepOpenShell(const CvNlibShell& shell, CvNlibShell* handed) {
    CvNlibShell* kept = nullptr;
    const long status = AdmitShell(CheckOpenShell(shell), shell, handed, kept);
    return status == 1000 ? AppendOpenShell(kept) : status;
}

long CvNlibBrep::AppendOpenShell(CvNlibShell* shell) {
    const long status = CvAppendKeeping(m_openShells, shell);
    if (status != 1000)
        delete shell;
    return status;
}

// With copy false, a shell that fails the closed-shell check is deleted here, so the caller must
// not touch it after 2331 or 2332.
long CvNlibBrep::Create(CvNlibShell* shell, bool orientation, bool copy) {
    if (!shell)
        return 1001;
    const long check = CheckClosedShell(*shell);
    if (check != 1000) {
        if (!copy)
            delete shell;
        return check;
    }
    if (m_closedShells.size() > 0)
        return 1001;
    const long status = KeepClosedShell(*shell, copy ? nullptr : shell, orientation);
    // Set only after the shell is in, as it states that the first entry of m_closedShells is the
    // outer shell.
    if (status == 1000)
        m_outerShellFirst = true;
    return status;
}

// The outer shell and the voids are copied, so the caller keeps its own. The outer one goes in
// first, which m_outerShellFirst relies on. A null or refused void stops the loop, and the shells
// added before it stay in the B-rep.
long CvNlibBrep::Create(const CvNlibShell& outer, bool orientation, const CvNlibShellPairs& voids) {
    const long check = CheckClosedShell(outer);
    if (check != 1000)
        return check;
    if (m_closedShells.size() > 0)
        return 1001;
    long status = KeepClosedShell(outer, nullptr, orientation);
    if (status != 1000)
        return status;
    m_outerShellFirst = true;
    for (unsigned i = 0; status == 1000 && i < voids.size(); ++i) {
        status = voids[i].first ? KeepClosedShell(*voids[i].first, nullptr, voids[i].second) : 1001;
    }
    return status;
}

long CvNlibBrep::Create(const CvNlibShellPairs& shells, bool outerFirst) {
    for (const CvStdPair<CvNlibShell*, bool>& pair : shells) {
        const long status = pair.first ? KeepClosedShell(*pair.first, nullptr, pair.second) : 1001;
        if (status != 1000)
            return status;
    }
    // Reached only when every pair was accepted; an early return leaves the flag as it was.
    m_outerShellFirst = outerFirst;
    return 1000;
}

long CvNlibBrep::AddVoidShell(CvNlibShell* shell, bool orientation, bool copy) {
    return shell ? KeepClosedShell(*shell, copy ? nullptr : shell, orientation) : 1001;
}

long CvNlibBrep::AddOpenShell(CvNlibShell* shell, bool copy) {
    if (!shell)
        return 1001;
    // The first open shell switches the B-rep to open mode, which is refused with 1001 once closed
    // shells are present, because readers look at one list only.
    if (!m_openShell) {
        if (m_closedShells.size() > 0)
            return 1001;
        m_openShell = true;
    }
    return KeepOpenShell(*shell, copy ? nullptr : shell);
}

// Wraps the face in a shell of its own. The number must belong to this B-rep's component store,
// which the new shell is built on.
long CvNlibBrep::AddOpenFace(unsigned face, bool sense) {
    CvNlibShellFaces faces;
    faces.push_back(CvStdPair<unsigned, bool>(face, sense));
    if (faces.IsOkay() != 1000)
        return 1002;
    CvNlibShell* shell = new CvNlibShell(GetComponents());
    if (!shell)
        return ReportCollectionOutOfMemory(__LINE__);
    const long status = shell->SetFaces(faces);
    if (status != 1000) {
        delete shell;
        return status;
    }
    return AddOpenShell(shell, false);
}

long CvNlibBrep::CreateOpenShell(const CvNlibShell& shell) {
    m_openShell = true;
    return KeepOpenShell(shell, nullptr);
}

long CvNlibBrep::CreateOpenShell(const CvStdVector<const CvNlibShell*>& shells) {
    m_openShell = true;
    for (const CvNlibShell* shell : shells) {
        const long status = shell ? TakeIntoOpenShells(*shell, nullptr) : 1001;
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibBrep::CreateOpenShell(const CvStdVector<CvNlibShell*>& shells, bool copy) {
    m_openShell = true;
    for (unsigned i = 0; i < shells.size(); ++i) {
        CvNlibShell* shell = shells[i];
        // TakeIntoOpenShells disposes of shell i itself on failure, which is why the clean-up
        // starts at i + 1. If index 1 of 4 handed shells fails, shell 0 is already in the list,
        // shell 1 is gone, and shells 2 and 3 are deleted below.
        const long status = shell ? TakeIntoOpenShells(*shell, copy ? nullptr : shell) : 1001;
        if (status == 1000)
            continue;
        // The B-rep owns every handed shell: those not reached go as well.
        for (unsigned j = i + 1; !copy && j < shells.size(); ++j)
            delete shells[j];
        return status;
    }
    return 1000;
}

// KeepOpenShell would refuse a non-manifold shell with 2331, so such a shell is broken into single
// faces instead. The pieces are new shells, hence handed is deleted whether or not the split
// worked.
long CvNlibBrep::TakeIntoOpenShells(const CvNlibShell& shell, CvNlibShell* handed) {
    if (shell.IsManifold())
        return KeepOpenShell(shell, handed);
    const long status = SplitIntoOpenShells(shell);
    delete handed;
    return status;
}

// A shell of three faces becomes three open shells, each keeping its face's sense flag. Face
// numbers are carried over unchanged, so shell must number its faces in this B-rep's store.
long CvNlibBrep::SplitIntoOpenShells(const CvNlibShell& shell) {
    for (const CvStdPair<unsigned, bool>& entry : shell.GetFaces()) {
        CvNlibShellFaces faces;
        faces.push_back(entry);
        if (faces.IsOkay() != 1000)
            return 1002;
        CvNlibShell* single = new CvNlibShell(GetComponents());
        if (!single)
            return ReportCollectionOutOfMemory(__LINE__);
        bool manifold = false;
        bool closed = false;
        long status = CalculateShellStatus(faces, GetComponents(), manifold, closed);
        if (status == 1000)
            status = single->SetFaces(faces, manifold, closed);
        // The piece skips CheckOpenShell, so a single face that is closed by itself is kept as
        // well. AppendOpenShell deletes the piece if it fails, so only the other branch may delete
        // it here.
        if (status == 1000)
            status = AppendOpenShell(single);
        else
            delete single;
        if (status != 1000)
            return status;
    }
    return 1000;
}
