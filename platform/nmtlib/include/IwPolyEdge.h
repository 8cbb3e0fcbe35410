#pragma once

// IwPolyEdge: a straight side of a polygonal B-rep's polygons, from its start vertex to its end
// vertex (the same vertex for an edge that closes on itself). Loops of any faces run along it,
// either way; it belongs to its poly B-rep.

#include "IwObject.h"

class IwPolyVertex;

class IwPolyEdge : public IwObject {
public:
    IwPolyEdge(IwPolyVertex& start, IwPolyVertex& end) : m_pStart(&start), m_pEnd(&end) {
        SetOwned(true);
    }
    IwPolyEdge(const IwPolyEdge&) = delete;
    IwPolyEdge& operator=(const IwPolyEdge&) = delete;

    IwPolyVertex* GetStartVertex() const { return m_pStart; }
    IwPolyVertex* GetEndVertex() const { return m_pEnd; }

private:
    friend class IwPolyBrep;

    IwPolyVertex* m_pStart;
    IwPolyVertex* m_pEnd;
};
