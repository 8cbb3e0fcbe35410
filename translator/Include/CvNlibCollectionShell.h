#pragma once

// Solids made of faces of a shared solid-components store: the common base of every solid-like
// object and the shell, a list of store faces each used with a sense, with two flags telling
// whether the faces form a manifold and whether they close up.

#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibObject.h"
#include "CvStdPair.h"
#include "CvStdVector.h"

class CvNlibShell;

// Faces of a store, each with its sense: true uses the face as stored, false reversed.
using CvNlibShellFaces = CvStdVector<CvStdPair<unsigned, bool>>;
// (manifold, closed) of one group of faces.
using CvNlibShellStatus = CvStdPair<bool, bool>;

class CvNlibAbstractSolid : public CvNlibObject {
public:
    // Shares components (one more reference).
    explicit CvNlibAbstractSolid(const CvNlibSolidComponents& components)
        : m_components(components) {}

    // The union of the boxes of the solid's shells; all zeros without shells.
    long GetMinMaxBox(minmaxbox& box) const override;
    // Appends the solid's shells to shells.
    virtual long GetShells(CvStdVector<const CvNlibShell*>& shells) const = 0;
    // Appends the trimmed surfaces (owned by the caller) of the solid's faces to surfaces.
    virtual long MakeTrimmedSurfaces(CvStdVector<CvNlibTrimmedSurface*>& surfaces) const = 0;

    const CvNlibSolidComponents& GetComponents() const { return m_components; }

protected:
    CvNlibSolidComponents& MutableComponents() { return m_components; }
    // Makes solid share components instead of its store.
    static void ShareComponents(CvNlibAbstractSolid& solid,
                                const CvNlibSolidComponents& components) {
        solid.m_components.Reset(components);
    }
    // Replaces the chain of surface by the merge of this solid's chain (second choice) with it.
    long MergeAttributesInto(CvNlibTrimmedSurface& surface) const;
    // Moves this solid and shells, which share its store, onto a copy of the store that holds
    // only what the shells' faces use, their faces renumbered to it: a solid that is moved apart
    // from the others of a large store copies only its own parts. On failure nothing changes.
    long MoveOntoOwnStore(const CvStdVector<CvNlibShell*>& shells);

private:
    CvNlibSolidComponents m_components;
};

class CvNlibShell : public CvNlibAbstractSolid {
public:
    // An empty shell over components: no faces, both flags false.
    explicit CvNlibShell(const CvNlibSolidComponents& components)
        : CvNlibAbstractSolid(components) {}

    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorShell; }
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // A shell over the same store with this shell's list, flags and attributes.
    long MakeCopy(CvNlibShell*& copy) const;
    // The union of the boxes of the face surfaces.
    long GetMinMaxBox(minmaxbox& box) const override;
    // Moves the shell onto a private copy of what it uses of the store and transforms that.
    long Transform(const rmatrix* m) override;
    // Appends the shell itself.
    long GetShells(CvStdVector<const CvNlibShell*>& shells) const override;
    // One trimmed surface per face, as stored whatever its senses, with the shell's attributes
    // merged in; a face whose surface cannot be made is skipped.
    long MakeTrimmedSurfaces(CvStdVector<CvNlibTrimmedSurface*>& surfaces) const override;

    // Replaces the list and the flags without any check; on failure the shell is unchanged.
    long SetFaces(const CvNlibShellFaces& faces, bool manifold, bool closed);
    // Exchanges the list with faces, the flags kept.
    void SwapFaces(CvNlibShellFaces& faces) { m_faces.CvSwap(faces); }
    // Replaces the list and computes the flags; 2334 for faces that are not connected, and the
    // shell is then unchanged.
    long SetFaces(const CvNlibShellFaces& faces);
    // Appends a face and computes the flags of the whole list; on failure of the computation the
    // face stays appended with the old flags.
    long AddFace(unsigned face, bool sense);

    const CvNlibShellFaces& GetFaces() const { return m_faces; }
    unsigned CountFaces() const { return m_faces.size(); }
    bool IsManifold() const { return m_manifold; }
    bool IsClosed() const { return m_closed; }

private:
    CvNlibShellFaces m_faces;
    bool m_manifold = false;
    bool m_closed = false;
};

// Appends (manifold, closed) of each edge-connected group of faces to status, in the order of
// the groups' smallest face; 1001 for no faces or a face the store lacks.
long CalculateManifoldStatus(const CvNlibSolidComponents& components, const CvNlibShellFaces& faces,
                             CvStdVector<CvNlibShellStatus>& status);

// The flags of faces that hang together: 2334 when they form several groups (manifold and closed
// are then left alone), 1001 for no faces.
long CalculateShellStatus(const CvNlibShellFaces& faces, const CvNlibSolidComponents& components,
                          bool& manifold, bool& closed);

// Whether every edge of the shell's faces is used at most once in each direction, the senses
// applied; an empty shell is manifold.
long CheckForManifoldEdges(const CvNlibShell& shell, bool& manifold);
