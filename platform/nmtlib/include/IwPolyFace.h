#pragma once

// IwPolyFace: a planar polygon face of a polygonal B-rep, bounded by poly loops (the first the
// outer boundary, the others holes). A face belongs to its poly B-rep and lies in a poly shell:
// the one it is made in or, when none is given, a new one the B-rep makes for it.

#include "IwObject.h"
#include "IwTA.h"
#include "IwVector.h"

class IwPolyBrep;
class IwPolyLoop;
class IwPolyShell;
// Poly B-reps of this kit divide space into no regions; faces are made without one.
class IwPolyRegion;

class IwPolyFace : public IwObject {
public:
    // A face of brep (which then owns it) in shell. A face made without a B-rep, with a region,
    // with a shell of another B-rep or a negative tolerance answers 1001 from its operations;
    // one whose new shell could not be allocated answers 1002 (reported to iwos_ErrorMessage).
    IwPolyFace(double tolerance, IwPolyBrep* brep, IwPolyRegion* region, IwPolyShell* shell);
    IwPolyFace(const IwPolyFace&) = delete;
    IwPolyFace& operator=(const IwPolyFace&) = delete;
    // Deletes the loops.
    ~IwPolyFace() override;

    IwPolyBrep* GetPolyBrep() const { return m_pBrep; }
    IwPolyShell* GetPolyShell() const { return m_pShell; }
    double GetTolerance() const { return m_tolerance; }
    // Appends the loops in the order they were started; 1002 when the array cannot grow.
    long GetPolyLoops(IwTA<IwPolyLoop*>& loops) const;

    // Starts a new loop of the face, for its edges to be added (IwPolyLoop::AddEdge); 1001 while
    // another loop of the face is not finished, 1002 when memory runs out.
    long StartEdgeLoop(IwPolyLoop*& loop);
    // The normal of the face's outer loop (its first with edges), by Newell's method: the loop
    // runs counterclockwise round it. With compute 0 the normal found before is answered when
    // there is one; unitLength 0 gives it the length of the area the loop encloses. The face
    // keeps it; normal (when given) receives it. 1001 for a face whose loops enclose no area.
    long GetNormal(int compute, int unitLength, IwVector3d* normal);

private:
    friend class IwPolyBrep;

    long m_status = IW_SUCCESS;
    double m_tolerance;
    IwPolyBrep* m_pBrep;
    IwPolyShell* m_pShell = nullptr;
    IwTA<IwPolyLoop*> m_loops;
    IwVector3d m_normal;
    bool m_hasNormal = false;
    IwPolyFace* m_pNext = nullptr; // in the B-rep's list of faces
};
