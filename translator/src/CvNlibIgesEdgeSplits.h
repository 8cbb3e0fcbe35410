#pragma once

// What the IGES B-rep writer's split edges (CvIgesEdgeSplit) mean for the vertex and edge lists
// it writes: their points follow the store's vertices, their second pieces the store's edges.

#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibIgesCreator.h"
#include "CvStdVector.h"

#include "nlib/records.h"

// Whether edge (of the store) is split; k is then its place among the splits.
bool CvFindEdgeSplit(const CvStdVector<CvIgesEdgeSplit>& splits, unsigned edge, unsigned& k);

// The point of a vertex of the written vertex list.
point CvWrittenVertex(const CvNlibSolidComponents& store,
                      const CvStdVector<CvIgesEdgeSplit>& splits, unsigned vertex);

// The store's edge that an edge of the written edge list is (a piece of).
unsigned CvStoreEdge(const CvNlibSolidComponents& store, const CvStdVector<CvIgesEdgeSplit>& splits,
                     unsigned edge);

// The exact NURBS form of an edge's curve, in ws, and its parameter range.
long CvEdgeForm(const CvNlibSolidEdge& edge, double tolerance, stacks* ws, curve*& form,
                double& start, double& end);

// spans + 1 points along a piece of a split edge, from its start to its end: the first piece
// from the edge's start vertex to the split point, the second from there to its end vertex.
long CvSampleEdgePiece(const CvNlibSolidEdge& edge, const CvIgesEdgeSplit& split, bool first,
                       double tolerance, int spans, CvStdVector<point>& samples);
