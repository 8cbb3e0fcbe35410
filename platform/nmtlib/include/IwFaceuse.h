#pragma once

// IwFaceuse: one side of a face, bounding the region of its shell. Its orientation is 1 when
// the face's surface normal points into that region (the use on the side the normal points to)
// and 2 when it points out of it; the face's other use has the other value. A solid whose
// normals point out of it is bounded by uses of orientation 2, its outside by uses of 1. The use
// owns one loop use for every loop of the face, in the face's loop order; the loop uses of the use
// of orientation 1 run as the loops do, the others run the other way.

#include "IwTopology.h"
#include "IwTypes.h"

class IwFace;
class IwLoopuse;
class IwShell;

class IwFaceuse : public IwOwningTopology {
public:
    IwFaceuse() = default;
    IwFaceuse(const IwFaceuse&) = delete;

    IwType GetType() const override { return IW_FACEUSE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_FACEUSE_TYPE || IwOwningTopology::IsKindOf(type);
    }

    IwFace* GetFace() const { return m_pFace; }
    IwShell* GetShell() const;
    // The use on the face's other side.
    IwFaceuse* GetOtherFaceuse() const { return m_pOther; }
    IwOrTy GetOrientation() const { return m_orientation; }
    // Appends the loop uses, in the face's loop order; 1002 when the array cannot grow.
    long GetLoopuses(IwTA<IwLoopuse*>& loopuses) const;

protected:
    bool CanOwn(const IwTopology& child) const override;
    // A loop use inserted into the face's upward use puts its loop at the same place in the
    // face's loop order (as PreInsert after Remove makes a loop the face's first).
    void ChildInserted(unsigned long position, IwTopology& child) override;

private:
    friend class IwTopologyEditor;

    IwFace* m_pFace = nullptr;
    IwFaceuse* m_pOther = nullptr;
    IwOrTy m_orientation = IW_OT_UNSET;
};
