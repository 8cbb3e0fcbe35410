/*
 * Destroys an IwBrepData: the index lists of its vertex, edge, face and shell records go every
 * time, its curves and surfaces only when m_ownsGeometry is set.
 */
#include "IwBrepData.h"

#include "IwCurve.h"
#include "IwSurface.h"

namespace {

template <class Record> void DeleteIndexLists(IwTA<Record>& records) {
    for (unsigned long i = 0; i < records.GetSize(); ++i) {
        // Deleting null does nothing, so records without a list need no test.
        delete records[i].attributeIndices;
        records[i].attributeIndices = nullptr;
    }
}

template <class Geometry> void DeleteAll(IwTA<Geometry*>& geometry) {
    for (unsigned long i = 0; i < geometry.GetSize(); ++i)
        delete geometry[i];
    geometry.RemoveAll();
}

} // namespace

IwBrepData::~IwBrepData() {
    DeleteIndexLists(vertices);
    DeleteIndexLists(edges);
    DeleteIndexLists(faces);
    DeleteIndexLists(shells);
    if (!m_ownsGeometry)
        return;
    DeleteAll(curves);
    DeleteAll(surfaces);
}
