#pragma once

// IwEdgeuse: an edge as one loop use (or a wire shell) runs it; orientation 1 runs from the
// edge's start to its end, 2 back. Each use has a mate, the use of the same edge on the other
// side of the face (the other use of a wire edge), running the other way, and a radial partner,
// the use on the next face round the edge that bounds the same region (the mate itself where
// the edge bounds no other face). An edge use without an edge is a vertex use: the loop passes
// a single vertex there, as at a collapsed side of a surface.
//
// A use keeps a slot for its trim curve in the parameter space of its face's surface; the
// curve runs along the edge (not along the use) and belongs to the use.

#include "IwTopology.h"
#include "IwTypes.h"

class IwCurve;
class IwEdge;
class IwLoopuse;
class IwVertex;

class IwEdgeuse : public IwTopology {
public:
    IwEdgeuse() = default;
    IwEdgeuse(const IwEdgeuse&) = delete;
    // Deletes the trim curve.
    ~IwEdgeuse() override;

    IwType GetType() const override { return IW_EDGEUSE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_EDGEUSE_TYPE || IwTopology::IsKindOf(type);
    }

    // Null for a vertex use.
    IwEdge* GetEdge() const { return m_pEdge; }
    // The loop use running this use; null for a use of a wire edge.
    IwLoopuse* GetLoopuse() const;
    IwEdgeuse* GetMate() const { return m_pMate; }
    IwEdgeuse* GetRadial() const { return m_pRadial; }
    IwOrTy GetOrientation() const { return m_orientation; }
    // The vertices the use starts and ends at (both the vertex of a vertex use).
    IwVertex* GetStartVertex() const;
    IwVertex* GetEndVertex() const;

    IwCurve* GetUVTrimCurvePointer() const { return m_pUVCurve; }
    // Takes curve over as the trim curve, deleting the one held before; null empties the slot.
    // 1001 for a curve that belongs to something else.
    long SetUVTrimCurve(IwCurve* curve);

private:
    friend class IwTopologyEditor;

    IwEdge* m_pEdge = nullptr;
    IwVertex* m_pVertex = nullptr;
    IwEdgeuse* m_pMate = nullptr;
    IwEdgeuse* m_pRadial = nullptr;
    IwOrTy m_orientation = IW_OT_SAME;
    IwCurve* m_pUVCurve = nullptr;
};
