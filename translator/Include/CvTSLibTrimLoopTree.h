#pragma once

// CvLoopTree: closed loops of curves drawn in a plane of constant z (XY outlines) sorted into a
// containment tree. The root contains everything; below it come the outer loops, below each
// outer loop its holes, below each hole the islands inside it (outer loops of further faces),
// and so on. Whether one loop lies inside another is decided by classifying a point of the one
// against a planar face bounded by the other alone.

#include "CvStdVector.h"
#include "IwTA.h"

class IwBSplineCurve;
class IwBSplineSurface;
class IwBrep;
class IwCurve;
class IwContext;
class IwFace;

class CvLoopTree {
public:
    // The root: no curves, no children.
    CvLoopTree(IwContext& context, double tolerance);
    // A loop node taking over curves[first] … curves[end - 1] in order (the array keeps the
    // pointers, which the node now owns); fatal unless first < end ≤ the number of curves.
    CvLoopTree(IwContext& context, double tolerance, IwTA<IwBSplineCurve*>& curves, unsigned first,
               unsigned end);
    CvLoopTree(const CvLoopTree&) = delete;
    CvLoopTree& operator=(const CvLoopTree&) = delete;
    // Deletes the curves still owned, the children and the containment face's B-rep.
    ~CvLoopTree();

    // Appends child, which the tree then owns; 1002 when the child list cannot grow (the child
    // is then still the caller's).
    long AddChild(CvLoopTree* child);
    // Nests the whole subtree below this node anew by containment.
    long SortChildren();
    // Gives each of loops to the first other loop in list order that contains it (as its last
    // child), or to outers when none does. On a failure the loops not yet placed go to outers,
    // so that every loop keeps an owner.
    static long FindOuterLoops(const CvStdVector<CvLoopTree*>& loops,
                               CvStdVector<CvLoopTree*>& outers);
    // On an outer loop: takes every island out of its holes (however deep, deeper islands
    // before the islands containing them) into extracted; the caller owns them.
    long ExtractContainedOuterLoops(CvStdVector<CvLoopTree*>& extracted);
    // Hands over the curves depth first, each node before its children: per node its curve
    // count to loopSizes, its curves to curves and a kind to loopKinds (kind for this node, 2
    // for every node below). The nodes no longer own the curves.
    long ReleaseLoops(IwTA<IwBSplineCurve*>& curves, IwTA<unsigned long>& loopSizes,
                      IwTA<unsigned long>& loopKinds, unsigned kind);
    // On an outer loop: lifts it and then each of its holes along z onto surface (farthest as
    // for CvXYLoopSupport), each loop turned where needed so that the outer loop runs as the kit
    // expects of an outer loop on the surface and every hole the other way. Appends per loop its
    // lifted curves (the caller's) to curves and their number to loopSizes; the root adds
    // nothing. The node's own curves may be reversed in place. Stops at the first failure,
    // whose loop adds nothing.
    long XYProjectLoopsToSurface(IwBSplineSurface* surface, bool farthest, IwTA<IwCurve*>& curves,
                                 IwTA<unsigned long>& loopSizes);
    // Writes the serial numbers of the subtree to the standard output, two blanks per level.
    void PrintTree(unsigned depth) const;

private:
    // Empties the subtree into released, descendants before their parent, last child first.
    long ReleaseAllChildren(CvStdVector<CvLoopTree*>& released);
    // Whether other lies inside this loop: its first curve's start against this loop's face.
    // 1001 when other starts inside but the two loops meet (outlines that cross or touch).
    long SimpleContainmentCheck(const CvLoopTree* other, bool& contained);
    // The planar face bounded by this loop alone, built on first use.
    long GetFace(IwFace*& face);
    long BuildFace();
    long XYProjectToSurface(IwBSplineSurface* surface, bool farthest, bool isOuter,
                            IwTA<IwCurve*>& curves, IwTA<unsigned long>& loopSizes);
    long Reverse();

    bool m_root;
    IwContext& m_context;
    double m_tolerance;
    IwTA<IwBSplineCurve*> m_curves;
    CvStdVector<CvLoopTree*> m_children;
    IwBrep* m_brep = nullptr;
    IwFace* m_face = nullptr;
    unsigned m_serial;
};
