/*
 * Keeps a body as two owning lists: breps, and loose shells each paired with an orientation flag.
 * AddShell gives a manifold shell a brep of its own and puts any other shell in the loose list,
 * while Create fills both lists with copies. Queries walk the breps first and then the loose
 * shells, stopping at the first status other than 1000.
 */
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionSolidHelpers.h"

CvNlibNMTBrep::~CvNlibNMTBrep() {
    CvDeleteObjects(m_breps);
    CvDeletePairedObjects(m_shells);
}

long CvNlibNMTBrep::MakeCopy(CvNlibNMTBrep*& copy) const {
    copy = nullptr;
    CvNlibNMTBrep* made = new CvNlibNMTBrep(GetComponents());
    if (!made)
        return ReportCollectionOutOfMemory(__LINE__);
    const long status = made->Create(m_breps, m_shells);
    if (status != 1000) {
        delete made;
        return status;
    }
    return FinishCopy(made, copy);
}

// Gathers the shells of both lists so that they move onto one store together, then transforms that
// store with a single call instead of going shell by shell.
long CvNlibNMTBrep::Transform(const rmatrix* m) {
    CvStdVector<CvNlibShell*> shells;
    for (const CvNlibBrep* brep : m_breps) {
        const long status = brep->AppendShells(shells);
        if (status != 1000)
            return status;
    }
    for (const CvStdPair<CvNlibShell*, bool>& pair : m_shells)
        shells.push_back(pair.first);
    // The appends above report nothing themselves, so a failed one shows up here, before any shell
    // is moved.
    long status = shells.IsOkay();
    if (status != 1000 || (status = MoveOntoOwnStore(shells)) != 1000)
        return status;
    // The breps must refer to the same components as their moved shells before the geometry
    // changes.
    for (CvNlibBrep* brep : m_breps)
        ShareComponents(*brep, GetComponents());
    return GetComponents().Transform(m);
}

long CvNlibNMTBrep::GetShells(CvStdVector<const CvNlibShell*>& shells) const {
    for (const CvNlibBrep* brep : m_breps) {
        const long status = brep->GetShells(shells);
        if (status != 1000)
            return status;
    }
    for (const CvStdPair<CvNlibShell*, bool>& pair : m_shells) {
        const long status = pair.first->GetShells(shells);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// On a failure, surfaces already added stay in the caller's list; nothing is taken back here.
long CvNlibNMTBrep::MakeTrimmedSurfaces(CvStdVector<CvNlibTrimmedSurface*>& surfaces) const {
    for (const CvNlibBrep* brep : m_breps) {
        const long status = brep->MakeTrimmedSurfaces(surfaces);
        if (status != 1000)
            return status;
    }
    for (const CvStdPair<CvNlibShell*, bool>& pair : m_shells) {
        const long status = pair.first->MakeTrimmedSurfaces(surfaces);
        if (status != 1000)
            return status;
    }
    return 1000;
}

unsigned CvNlibNMTBrep::CountFaces() const {
    unsigned count = 0;
    for (const CvNlibBrep* brep : m_breps)
        count += brep->CountFaces();
    for (const CvStdPair<CvNlibShell*, bool>& pair : m_shells)
        count += pair.first->CountFaces();
    return count;
}

// Works only on an empty object and returns 1001 otherwise, also for a null entry in either list.
long CvNlibNMTBrep::Create(const CvStdVector<CvNlibBrep*>& breps, const CvNlibShellPairs& shells) {
    if (m_breps.size() > 0 || m_shells.size() > 0)
        return 1001;
    // The copies are made in local lists and installed only when all exist.
    CvStdVector<CvNlibBrep*> brepCopies;
    CvNlibShellPairs shellCopies;
    long status = 1000;
    for (unsigned i = 0; status == 1000 && i < breps.size(); ++i) {
        CvNlibBrep* copy = nullptr;
        status = breps[i] ? breps[i]->MakeCopy(copy) : 1001;
        if (status == 1000) {
            status = CvAppendKeeping(brepCopies, copy);
            // A copy that did not get into the list is not reached by the cleanup below, so it is
            // deleted here.
            if (status != 1000)
                delete copy;
        }
    }
    for (unsigned i = 0; status == 1000 && i < shells.size(); ++i) {
        CvNlibShell* copy = nullptr;
        status = shells[i].first ? shells[i].first->MakeCopy(copy) : 1001;
        if (status == 1000) {
            status =
                CvAppendKeeping(shellCopies, CvStdPair<CvNlibShell*, bool>(copy, shells[i].second));
            if (status != 1000)
                delete copy;
        }
    }
    if (status != 1000) {
        CvDeleteObjects(brepCopies);
        CvDeletePairedObjects(shellCopies);
        return status;
    }
    // Both members were empty on entry, so the swap leaves nothing in the local lists that would
    // need deleting.
    m_breps.CvSwap(brepCopies);
    m_shells.CvSwap(shellCopies);
    return 1000;
}

long CvNlibNMTBrep::AddShell(CvNlibShell* shell, bool orientation, bool copy) {
    if (!shell)
        return 1001;
    // The shell this call must dispose of on failure: null when copying, so the deletes below
    // never touch the caller's own.
    CvNlibShell* handed = copy ? nullptr : shell;
    if (!shell->IsManifold()) {
        CvNlibShell* kept = handed;
        long status = kept ? 1000 : shell->MakeCopy(kept);
        if (status != 1000)
            return status;
        status = CvAppendKeeping(m_shells, CvStdPair<CvNlibShell*, bool>(kept, orientation));
        // Without copy this deletes the shell passed in, so a caller that hands one over must not
        // use it after a failure.
        if (status != 1000)
            delete kept;
        return status;
    }
    CvNlibBrep* brep = new CvNlibBrep(shell->GetComponents());
    if (!brep) {
        delete handed;
        return ReportCollectionOutOfMemory(__LINE__);
    }
    long status = shell->IsClosed() ? brep->AddVoidShell(shell, orientation, copy)
                                    : brep->AddOpenShell(shell, copy);
    if (status == 1000)
        status = CvAppendKeeping(m_breps, brep);
    if (status != 1000)
        delete brep;
    return status;
}
