#pragma once

// IwRegion: a part of space that a B-rep divides off, bounded by its shells. Every B-rep has
// one infinite region, the space around everything; its shells are the outsides of solids, the
// sheets and the wires and vertices standing free. A solid region lies inside a solid; a region
// inside a void of a solid is a cavity.

#include "IwTopology.h"

class IwBrep;
class IwShell;

class IwRegion : public IwOwningTopology {
public:
    IwRegion() = default;
    IwRegion(const IwRegion&) = delete;

    IwType GetType() const override { return IW_REGION_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_REGION_TYPE || IwOwningTopology::IsKindOf(type);
    }

    IwBrep* GetBrep() const;
    bool IsInfinite() const;
    // Appends the region's shells, in order; 1002 when the array cannot grow.
    long GetShells(IwTA<IwShell*>& shells) const;

protected:
    bool CanOwn(const IwTopology& child) const override;
};
