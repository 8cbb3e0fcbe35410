#pragma once

// IwVertex: a point of a B-rep where edges end, where a loop collapses, or standing free in a
// vertex shell.

#include "IwTopology.h"
#include "IwVector.h"

class IwBrep;

class IwVertex : public IwTopology {
public:
    explicit IwVertex(const IwVector3d& point) : m_point(point) {}
    IwVertex(const IwVertex&) = delete;

    IwType GetType() const override { return IW_VERTEX_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_VERTEX_TYPE || IwTopology::IsKindOf(type);
    }

    IwBrep* GetBrep() const;
    const IwVector3d& GetPoint() const { return m_point; }
    // The vertex's own tolerance; 0 when it has none beyond its B-rep's.
    double GetTolerance() const { return m_tolerance; }
    // 1001 for a negative tolerance.
    long SetTolerance(double tolerance);

private:
    friend class IwTopologyEditor;

    IwVector3d m_point;
    double m_tolerance = 0.0;
};
