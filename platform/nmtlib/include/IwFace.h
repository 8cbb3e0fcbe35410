#pragma once

// IwFace: a bounded piece of a surface. The face owns its surface and its loops (the first loop
// is its outer boundary in the surface's parameter space) and has two face uses, one on each
// side. The upward face use is the one of orientation 1 (IwFaceuse.h).

#include "IwExtent.h"
#include "IwTopology.h"

class IwBrep;
class IwFaceuse;
class IwLoop;
class IwLoopuse;
class IwSurface;

class IwFace : public IwOwningTopology {
public:
    IwFace() = default;
    IwFace(const IwFace&) = delete;
    // Deletes the surface.
    ~IwFace() override;

    IwType GetType() const override { return IW_FACE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_FACE_TYPE || IwOwningTopology::IsKindOf(type);
    }

    IwBrep* GetBrep() const;
    IwSurface* GetSurface() const { return m_pSurface; }
    // The part of the surface's parameter domain the face was made over.
    const IwExtent2d& GetUVDomain() const { return m_uvDomain; }
    // The face's own tolerance; 0 when it has none beyond its B-rep's.
    double GetTolerance() const { return m_tolerance; }
    // 1001 for a negative tolerance.
    long SetTolerance(double tolerance);

    // Appends the loops, outer boundary first; 1002 when the array cannot grow.
    long GetLoops(IwTA<IwLoop*>& loops) const;
    // The use of orientation 1, and its loop uses.
    IwFaceuse* GetUpwardFaceuse() const { return m_pUpward; }
    long GetUpwardLoopuses(IwTA<IwLoopuse*>& loopuses) const;

protected:
    bool CanOwn(const IwTopology& child) const override;

private:
    friend class IwTopologyEditor;

    IwSurface* m_pSurface = nullptr;
    IwExtent2d m_uvDomain;
    double m_tolerance = 0.0;
    IwFaceuse* m_pUpward = nullptr;
};
