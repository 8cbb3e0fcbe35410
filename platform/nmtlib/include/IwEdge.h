#pragma once

// IwEdge: a piece of a curve between two vertices (one, for a closed edge): the curve over an
// interval, running from the start vertex to the end vertex. The edge owns its curve. Its uses
// come in mated pairs, one pair for every face (or wire) that runs along it.

#include "IwExtent.h"
#include "IwTopology.h"

class IwBrep;
class IwCurve;
class IwEdgeuse;
class IwFace;
class IwVertex;

class IwEdge : public IwTopology {
public:
    IwEdge() = default;
    IwEdge(const IwEdge&) = delete;
    // Deletes the curve.
    ~IwEdge() override;

    IwType GetType() const override { return IW_EDGE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_EDGE_TYPE || IwTopology::IsKindOf(type);
    }

    IwBrep* GetBrep() const;
    IwCurve* GetCurve() const { return m_pCurve; }
    const IwExtent1d& GetInterval() const { return m_interval; }
    // The edge's own tolerance; 0 when it has none beyond its B-rep's.
    double GetTolerance() const { return m_tolerance; }
    // 1001 for a negative tolerance.
    long SetTolerance(double tolerance);
    // outright non-zero sets the tolerance as SetTolerance does; zero only ever raises it.
    long SetTolerance(double tolerance, int outright);

    IwVertex* GetStartVertex() const { return m_pStart; }
    IwVertex* GetEndVertex() const { return m_pEnd; }
    // The vertex at the other end from vertex (the start vertex for any vertex not at the end).
    IwVertex* GetOtherVertex(const IwVertex* vertex) const {
        return vertex == m_pStart ? m_pEnd : m_pStart;
    }

    // Appends every use of the edge, going round the edge: each use is followed by its mate or
    // by the use it shares a region with; 1002 when the array cannot grow.
    long GetEdgeuses(IwTA<IwEdgeuse*>& edgeuses) const;

    // How many times face's loops run the edge (the uses in the face's upward use).
    unsigned long GetNumberFaceOccurances(const IwFace& face) const;
    // Whether the edge lies along a seam of face's surface: the surface is closed in a direction
    // and the edge's ends and middle lie within tolerance of the iso-line at that direction's
    // lower bound (tolerance 0: the larger of the edge's and its B-rep's).
    bool IsSeam(const IwFace& face, double tolerance) const;

private:
    friend class IwTopologyEditor;

    IwCurve* m_pCurve = nullptr;
    IwExtent1d m_interval;
    double m_tolerance = 0.0;
    IwVertex* m_pStart = nullptr;
    IwVertex* m_pEnd = nullptr;
    IwEdgeuse* m_pFirstUse = nullptr;
};
