#pragma once

// IwLoopuse: a loop as one use of its face runs it. It owns its edge uses in running order: each
// ends at the vertex where the next one starts, the last one where the first starts. Both uses
// of a loop carry one orientation, the loop's role: 1 the face's outer boundary, 2 a hole, 0 not
// yet known.

#include "IwTopology.h"
#include "IwTypes.h"

class IwEdgeuse;
class IwFaceuse;
class IwLoop;

class IwLoopuse : public IwOwningTopology {
public:
    IwLoopuse() = default;
    IwLoopuse(const IwLoopuse&) = delete;

    IwType GetType() const override { return IW_LOOPUSE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_LOOPUSE_TYPE || IwOwningTopology::IsKindOf(type);
    }

    IwLoop* GetLoop() const { return m_pLoop; }
    IwFaceuse* GetFaceuse() const;
    // The use of the same loop in the face's other use.
    IwLoopuse* GetMate() const { return m_pMate; }
    IwOrTy GetOrientation() const { return m_orientation; }
    void SetOrientation(IwOrTy orientation) { m_orientation = orientation; }
    // Appends the edge uses in running order; 1002 when the array cannot grow.
    long GetEdgeuses(IwTA<IwEdgeuse*>& edgeuses) const;

protected:
    bool CanOwn(const IwTopology& child) const override;

private:
    friend class IwTopologyEditor;

    IwLoop* m_pLoop = nullptr;
    IwLoopuse* m_pMate = nullptr;
    IwOrTy m_orientation = IW_OT_UNSET;
};
