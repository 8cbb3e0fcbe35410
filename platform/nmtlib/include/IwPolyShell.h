#pragma once

// IwPolyShell: a set of poly faces of a polygonal B-rep that belong together; sewing makes the
// faces joined along an edge one shell. It belongs to its poly B-rep.

#include "IwObject.h"
#include "IwTA.h"

class IwPolyBrep;
class IwPolyFace;

class IwPolyShell : public IwObject {
public:
    explicit IwPolyShell(IwPolyBrep& brep) : m_brep(brep) { SetOwned(true); }
    IwPolyShell(const IwPolyShell&) = delete;
    IwPolyShell& operator=(const IwPolyShell&) = delete;

    IwPolyBrep& GetPolyBrep() const { return m_brep; }
    // Appends the shell's faces in the order they were made; 1002 when the array cannot grow.
    long GetPolyFaces(IwTA<IwPolyFace*>& faces) const;

private:
    friend class IwPolyBrep;

    IwPolyBrep& m_brep;
    IwPolyShell* m_pNext = nullptr; // in the B-rep's list of shells
};
