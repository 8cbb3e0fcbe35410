#pragma once

// IwMerge: joins a second B-rep into a first one of the same context. The non-manifold Boolean
// makes them one B-rep sharing the elements related through the merge's topology intersector;
// the piecewise merge adds the second beside the first without joining anything.

#include "IwObject.h"
#include "IwTA.h"
#include "IwTopologyIntersector.h"

class IwBrep;
class IwFace;

// The non-manifold Boolean's operation: the B-reps merged into one along related elements.
constexpr long IW_BO_MERGE = 3;

class IwMerge : public IwObject {
public:
    // A merge of second into first within tolerance (related vertices and edge ends lie within
    // it). The B-reps keep their own context; the angle tunes the real kit's merging. Neither
    // changes anything here.
    IwMerge([[maybe_unused]] const IwContext& context, IwBrep* first, IwBrep* second,
            double tolerance, [[maybe_unused]] double angle)
        : m_pFirst(first), m_pSecond(second), m_intersector(first, second, tolerance) {}
    IwMerge(const IwMerge&) = delete;
    IwMerge& operator=(const IwMerge&) = delete;

    IwTopologyIntersector& GetTopologyIntersector() { return m_intersector; }

    // Moves the second B-rep's topology into the first (result), the related elements becoming
    // one: each related vertex and edge of the second is replaced by its partner (whose
    // tolerance rises to the larger one; uses moved onto an edge running another way or over
    // another interval lose their trim curves), and a face of the second whose edges all
    // became edges of a face of the first is that face: the face then lies between the regions
    // of both B-reps on its two sides (a face common to two solids between both solids). The
    // uses round every shared edge make one cycle, and the uses of each region that meet round
    // edges one shell. The second B-rep is left empty, the relations forgotten. 1001 for
    // another operation than IW_BO_MERGE, B-reps of different contexts, the same B-rep twice,
    // related edges whose ends are not related to each other's, an edge used outside faces, a
    // shared face with solid on both B-reps' sides of it (the solids would overlap), a face of
    // the first shared twice, an edge along two shared faces, or an edge related where neither
    // B-rep leaves an outer side; 1002 when memory runs out. On failure nothing changes.
    long NonManifoldBoolean(long operation, IwBrep*& result);

    // Adds the second B-rep into the first (result) beside what it holds, as IwBrep::MergeBrep
    // does; addedFaces (when given) receives the faces moved. The two options tune the real
    // kit's merging and change nothing here. 1001 for B-reps of different contexts or the same
    // B-rep twice; 1002 when memory runs out. On failure nothing changes.
    long PiecewiseMerge(IwTA<IwFace*>* addedFaces, [[maybe_unused]] long option1,
                        [[maybe_unused]] long option2, IwBrep*& result);

private:
    // 1001 unless both B-reps are there, apart and of the merge's context.
    long CheckBreps() const;

    IwBrep* m_pFirst;
    IwBrep* m_pSecond;
    IwTopologyIntersector m_intersector;
};
