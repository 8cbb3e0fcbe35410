#pragma once

#include "geo/records.h"

// Vertex records (POLY) below the polygon class: crossings of lines, segments and rays with a
// chain's edges (collected in the scratch array, scratch_array.h), the point-in-polygon test,
// points inside and nearest, and the vertex-array routines. Edges are (vertex i - 1, vertex i);
// a closed outline repeats its first vertex as its last, and no routine adds the closing edge
// unless it says so.

// The crossings of l with the edges, inserted in order along l from index n; answers how many
// were inserted. A vertex on l takes the side of the first vertex off it, so a chain that only
// touches l at a vertex does not cross it.
short CrossLinePoly(const POLY& poly, const LINE& l, G_POINT*& array, short n);
// The crossings of segment ab with the edges, in order along ab. Under the exclusive end-point
// rule a crossing at a or b counts only where the chain a-b passes from one side of the outline
// to the other, judged by the neighbours in GeoPrevVertex and GeoNextVertex.
short CrossSegmentPoly(const POLY& poly, const G_POINT& a, const G_POINT& b, G_POINT*& array,
                       short n);
// The crossings of the ray from o in the direction a (radians) with the edges.
short CrossRayPoly(const G_POINT& o, double a, const POLY& poly, G_POINT*& array, short n);
// 0 inside, 1 outside, 2 on an edge or undecided; 0 for an empty chain. Uses the array from
// index n for its crossings.
char LocateInPoly(const G_POINT& p, const POLY& poly, G_POINT*& array, short n);

// A point inside the outline; false for an empty chain.
bool InsidePoint(const POLY& poly, G_POINT& out);
G_POINT& Centroid3(G_POINT& out, const G_POINT& a, const G_POINT& b, const G_POINT& c);
// The corners of the bounding box; false for an empty chain.
bool PolyBounds(G_POINT& min, G_POINT& max, const POLY& poly);
// The point nearest to p on the edges from vertex i to vertex j (0 <= i < j < count).
G_POINT& NearestOnPolyEdges(G_POINT& out, const POLY& poly, const G_POINT& p, short i, short j);
// The point nearest to p on the closed outline; false (out untouched) when no edge lies closer
// than 100000.
bool NearestOnPolyOutline(G_POINT& out, const POLY& poly, const G_POINT& p);
// Index i of the edge (vertex i, vertex i + 1) nearest to p, the first of equal distances.
short NearestEdgeIndex(const POLY& poly, const G_POINT& p);

// Appends p, growing the array by 5 vertices when full; on failure the record is emptied and
// GeoError is 2.
bool AppendVertex(POLY& poly, const G_POINT& p);
// Room for n vertices; on failure GeoError 2 and capacity 0, the vertices left as they were.
bool ReserveVertices(POLY& poly, short n);
// Signed area over the edges and the closing edge, positive for a clockwise outline.
double PolyArea(const POLY& poly);
bool IsClockwise(const POLY& poly);
// Reverses the vertex order; a closed outline keeps its first and last vertex.
void ReversePoly(POLY& poly);
// Keyword code of "EXTERNAL" and "OUTSIDE": the outline encloses the circle or arc.
inline constexpr char kPolyOutside = 10;
// The inscribed (or, for mode kPolyOutside, circumscribed) outline of a circle, closed; answers
// the vertex count. A circle too small for one side gives no vertices.
short CirclePoly(const CIRCLE& c, char mode, POLY& poly);
// The same chain along an arc, ending at the arc's end point.
short ArcPoly(const ARC& a, char mode, POLY& poly);
// The closed axis-parallel rectangle p, (p.x, q.y), q, (q.x, p.y), p.
bool RectanglePoly(const G_POINT& p, const G_POINT& q, POLY& poly);
// Moves every edge of s outward by d (inward for negative d) into d_poly, which must have room
// for s's vertices; s must have room for one more vertex.
void OffsetPoly(POLY& s, POLY& d_poly, double d);
void RotatePoly(POLY& poly, const G_POINT& c, double a);
void MirrorPolyInLine(POLY& poly, const LINE& l);

// Which ends of run a1->a2 and run b1->b2 coincide: 6 (a2, b1), 10 (a2, b2), 5 (a1, b1),
// 9 (a1, b2), or 0; bits 1 and 2 mark a's start and end, 4 and 8 b's.
char EndMatch(const G_POINT& a1, const G_POINT& a2, const G_POINT& b1, const G_POINT& b2);
// Joins run b to run a at the ends that code names, writing into a (room for na + nb - 1
// vertices), the shared vertex once; answers the vertices added.
short JoinVertexRuns(G_POINT* a, short na, const G_POINT* b, short nb, char code);
// The nb - 1 vertices of run b that go in front of run a for code 5 or 9, written at front.
void WriteRunInFront(G_POINT* front, const G_POINT* b, short nb, char code);

// Moves vertex i so that the triangle of it and its neighbours A and B (the chain wraps round a
// closed outline) keeps its side AB and the ratio of its other two sides, and its angle at the
// vertex becomes a (radians); the repeated last vertex of a closed outline follows vertex 0.
// False, and nothing moved, for a degenerate triangle.
bool SetVertexAngle(POLY& poly, short i, double a);
// The interior angle at vertex i (the exterior one when outside is set), in [0, 2 pi).
double PolyVertexAngle(const POLY& poly, short i, bool outside);
