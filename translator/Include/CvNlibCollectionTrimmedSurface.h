#pragma once

// A face of the object model: a base surface cut down by trim loops, one outer boundary and any
// number of holes, with what is known about them (natural outer boundary, loop order, loop
// orientation).

#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibObject.h"
#include "CvNlibSurface.h"
#include "CvStdVector.h"

#include "nlib/records.h"

// A trimmed surface that owns its components deletes the surface and every loop with itself; one
// that does not only refers to them, and turns into an owner of copies before changing anything,
// so that shared pieces are never changed.
class CvNlibTrimmedSurface : public CvNlibObject {
public:
    CvNlibTrimmedSurface(CvNlibSurface* base, bool ownsComponents)
        : m_ownsComponents(ownsComponents), m_surface(base) {}
    ~CvNlibTrimmedSurface() override;

    // A new trimmed surface in out: 1000, or 1002 with a report and a null out.
    static long MakeTrimmedSurface(CvNlibSurface* base, bool ownsComponents,
                                   CvNlibTrimmedSurface*& out);

    // Adds loop as the outer boundary (first, marking the loops ordered and the boundary not
    // natural) or as one more loop. With giveOwnership the loop becomes this surface's (after it
    // has taken copies of the components it refers to); without, an owner keeps a copy and a
    // non-owner refers to the loop. On failure nothing changes and the loop stays the caller's;
    // 1001 for a null loop.
    long AddOuterTrimLoop(CvNlibTrimLoop* loop, bool giveOwnership);
    long AddTrimLoop(CvNlibTrimLoop* loop, bool giveOwnership);

    const CvNlibSurface* GetSurface() const { return m_surface; }
    // Outer loop first unless the outer boundary is natural, then the holes.
    const CvStdVector<CvNlibTrimLoop*>& GetTrimLoops() const { return m_loops; }

    // The outer boundary is the surface's natural boundary, not among the loops.
    long NaturalOuterTrimLoop();
    void MarkTrimLoopsCorrectlyOrdered() { m_ordered = true; }
    void MarkTrimLoopsCorrectlyOriented() { m_oriented = true; }
    bool IsOuterTrimLoopNatural() const { return m_natural; }
    bool AreTrimLoopsCorrectlyOriented() const { return m_oriented; }
    // Known or evident: a flag says so, there are no loops, or the only loop bounds a surface
    // closed in neither direction.
    bool AreTrimLoopsCorrectlyOrdered() const;

    // Whether the surface's own parameters are those of its NURBS form.
    bool IsParamaterSpaceCorrect() const;
    bool IsSurfaceInfinite() const;

    // Each true when there are no loops.
    bool HasModelSpaceLoops() const;
    bool HasParameterSpaceLoops() const;
    // A loop also looks okay when its parameter-space curve closes only across a side of the
    // surface that collapses to a point (see the loop's own test for the rest).
    bool DoParameterSpaceLoopsLookOkay() const;
    // Loops without a parameter-space curve are skipped.
    bool AreAllParameterCurvesIsoCurves() const;
    // Whether there are loops and each states that its parameter-space curve is to be preferred.
    bool DoAllLoopsPreferParameterSpace() const;

    // An owning copy with the flags and copies of the loops and attributes; null on failure.
    long MakeCopy(CvNlibTrimmedSurface*& copy) const;
    long MakeCopy(CvNlibObject*& copy) const override { return CopyAsObject(*this, copy); }
    // Moves the surface and the loops' model-space curves.
    long Transform(const rmatrix* m) override;
    // Bounds an infinite surface by the box of its loops' model-space curves.
    long BindInfiniteSurface();
    // Reverses the surface normal; correctly oriented loops are reversed with it.
    long Invert();
    // A new loop (owned by the caller) that runs once counter-clockwise around the surface's
    // parameter rectangle: its parameter-space curve in the surface's own parameters, its
    // model-space curve the boundary of the NURBS form (made within tolerance), in ws.
    long MakeNaturalOuterTrimLoop(CvNlibTrimLoop*& out, double tolerance, stacks* ws) const;

    long IsOkay() const override;
    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorTrimmedSurface; }
    // The surface's box; the loops do not narrow it.
    long GetMinMaxBox(minmaxbox& box) const override;

private:
    // Where a loop list keeps a free slot for a loop still to come.
    enum class FreeSlot { None, Front, Back };

    // Replaces the surface and every loop by owned copies; on failure nothing changes.
    long TakeComponentOwnership();
    // Takes ownership unless this surface already owns its components.
    long OwnComponents() { return m_ownsComponents ? 1000 : TakeComponentOwnership(); }
    // Fills list with the loops (or, with copies, owned copies of them) in order, plus a null
    // slot where asked. On failure nothing made is left over.
    long MakeLoopList(bool copies, FreeSlot slot, CvStdVector<CvNlibTrimLoop*>& list) const;
    long AddLoop(CvNlibTrimLoop* loop, bool giveOwnership, bool outer);
    // 1001 when there is no surface to ask.
    long SurfaceStatus() const { return m_surface ? 1000 : 1001; }

    bool m_ownsComponents;
    CvNlibSurface* m_surface;
    bool m_ordered = false;
    bool m_natural = false;
    bool m_oriented = false;
    CvStdVector<CvNlibTrimLoop*> m_loops;
};
