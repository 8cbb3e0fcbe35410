#pragma once

// IwPolyVertex: a corner of a polygonal B-rep's polygons, a point that the B-rep's poly edges
// run between. It belongs to its poly B-rep.

#include "IwObject.h"
#include "IwVector.h"

class IwPolyBrep;

class IwPolyVertex : public IwObject {
public:
    IwPolyVertex(IwPolyBrep& brep, const IwVector3d& point) : m_brep(brep), m_point(point) {
        SetOwned(true);
    }
    IwPolyVertex(const IwPolyVertex&) = delete;
    IwPolyVertex& operator=(const IwPolyVertex&) = delete;

    IwPolyBrep& GetPolyBrep() const { return m_brep; }
    const IwVector3d& GetPoint() const { return m_point; }

private:
    IwPolyBrep& m_brep;
    IwVector3d m_point;
};
