#pragma once

// IwLoop: a closed boundary of a face, a cycle of edges (or a single vertex) in the face's
// parameter space. It has two loop uses, one in each use of the face.

#include "IwTopology.h"

class IwFace;
class IwLoopuse;

class IwLoop : public IwTopology {
public:
    IwLoop() = default;
    IwLoop(const IwLoop&) = delete;
    // A loop that was given up by its face (IwFace::RemoveLoop) deletes its loop uses with it.
    ~IwLoop() override;

    IwType GetType() const override { return IW_LOOP_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_LOOP_TYPE || IwTopology::IsKindOf(type);
    }

    IwFace* GetFace() const;
    // The use in the face's upward use (running as the loop does), and the other one.
    IwLoopuse* GetUpwardLoopuse() const { return m_pUpward; }
    // Appends the two loop uses, the upward one first; 1002 when the array cannot grow.
    long GetLoopuses(IwTA<IwLoopuse*>& loopuses) const;

    // Reverses the loop's running direction: both of its uses run their edge uses in the
    // opposite order, each the other way along its edge (trim curves, which run along their
    // edges, stay as they are). 1001 for a loop without uses.
    long FlipLoopOrientation();

private:
    friend class IwTopologyEditor;

    IwLoopuse* m_pUpward = nullptr;
    // Set while the loop, given up by its face, holds its loop uses itself.
    bool m_holdsUses = false;
};
