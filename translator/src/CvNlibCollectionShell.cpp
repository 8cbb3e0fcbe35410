/*
 * A shell is a list of face indices, each with a sense, into a component store, plus a manifold
 * and a closed flag for the list as a whole. Boxes and trimmed surfaces are obtained by looking
 * the indices up in that store. The flags are either handed in with the list or worked out from
 * the edges its faces share.
 */
#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionSolidHelpers.h"
#include "CvStdMap.h"

long CvNlibShell::MakeCopy(CvNlibShell*& copy) const {
    copy = nullptr;
    CvNlibShell* made = new CvNlibShell(GetComponents());
    if (!made)
        return ReportCollectionOutOfMemory(__LINE__);
    // The flags go along with the list, so the copy, built on the same components, needs no new
    // edge analysis.
    const long status = made->SetFaces(m_faces, m_manifold, m_closed);
    if (status != 1000) {
        delete made;
        return status;
    }
    return FinishCopy(made, copy);
}

long CvNlibShell::GetMinMaxBox(minmaxbox& box) const {
    const CvNlibSolidComponents& store = GetComponents();
    return CvUnionOfBoxes(
        m_faces.size(),
        [&](unsigned i, minmaxbox& b) {
            const unsigned face = m_faces[i].first;
            // The index is checked before the face is fetched; a face without a surface gives 1001
            // too.
            if (face >= store.GetNumberFaces() || !store.GetFace(face)->m_surface)
                return 1001L;
            return store.GetFace(face)->m_surface->GetMinMaxBox(b);
        },
        box);
}

long CvNlibShell::Transform(const rmatrix* m) {
    CvStdVector<CvNlibShell*> shells;
    shells.push_back(this);
    long status = shells.IsOkay();
    if (status == 1000)
        status = MoveOntoOwnStore(shells);
    return status == 1000 ? MutableComponents().Transform(m) : status;
}

long CvNlibShell::GetShells(CvStdVector<const CvNlibShell*>& shells) const {
    shells.push_back(this);
    return shells.IsOkay();
}

long CvNlibShell::MakeTrimmedSurfaces(CvStdVector<CvNlibTrimmedSurface*>& surfaces) const {
    // Serves as a set of the faces already made, so a face listed twice yields one surface.
    CvStdMap<unsigned, unsigned> made;
    for (const CvStdPair<unsigned, bool>& entry : m_faces) {
        if (made.find(entry.first) != made.end())
            continue;
        CvNlibTrimmedSurface* surface = nullptr;
        long status = GetComponents().MakeFace(entry.first, surface);
        if (status != 1000) {
            delete surface;
            // A face whose surface cannot be made is left out; a lack of memory is no such face.
            if (status == 1002)
                return status;
            continue;
        }
        status = MergeAttributesInto(*surface);
        if (status == 1000)
            status = CvAppendKeeping(surfaces, surface);
        if (status != 1000) {
            delete surface;
            return status;
        }
        made[entry.first] = 1;
        // The list holds the surface by now, so a failure here must not delete it.
        status = made.IsOkay();
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibShell::SetFaces(const CvNlibShellFaces& faces, bool manifold, bool closed) {
    CvNlibShellFaces copy(faces);
    // The copy is checked before the swap, so on failure the shell keeps its old faces and flags.
    if (copy.IsOkay() != 1000)
        return 1002;
    m_faces.CvSwap(copy);
    m_manifold = manifold;
    m_closed = closed;
    return 1000;
}

// An empty list gives 1001 and faces in several groups that share no edge give 2334; either way
// the shell is unchanged.
long CvNlibShell::SetFaces(const CvNlibShellFaces& faces) {
    bool manifold = false;
    bool closed = false;
    const long status = CalculateShellStatus(faces, GetComponents(), manifold, closed);
    return status == 1000 ? SetFaces(faces, manifold, closed) : status;
}

// The face is appended before the status is worked out and stays listed if that fails, with the
// flags as they were. Adding a face that touches no other returns 2334; adding one that links the
// two groups then returns 1000 and sets both flags.
long CvNlibShell::AddFace(unsigned face, bool sense) {
    long status = CvAppendKeeping(m_faces, CvStdPair<unsigned, bool>(face, sense));
    if (status != 1000)
        return status;
    bool manifold = false;
    bool closed = false;
    status = CalculateShellStatus(m_faces, GetComponents(), manifold, closed);
    if (status == 1000) {
        m_manifold = manifold;
        m_closed = closed;
    }
    return status;
}
