#pragma once

#include "geo/geolist.h"
#include "geo/records.h"

// The shared body of lists (geolist_pr): cells, the pool of owned values and the reference
// count. Every routine accepts a null body where it reads, as the body of an empty list. Counts
// and pool sizes stay within the 16-bit range; growth past it is refused with GeoError 2, as is
// every failed allocation, and leaves the body as it was.

// Pool units (two doubles each) that the owned value of the cell takes; 0 for other cells.
int OwnedUnits(const list_item& cell);

// The vertices of an owned polygon cell (an owned chain) as a vertex record over the pool; no
// vertices for any other cell.
POLY OwnedChain(const list_item& cell);

// A body with room for capacity cells and refs 1; null with GeoError 2 on failure.
geolist_pr* NewListBody(int capacity);
void RetainListBody(geolist_pr* body);
// Drops one reference and frees the body with its cells and pool when it was the last.
void ReleaseListBody(geolist_pr* body);

int ListCount(const geolist_pr* body);
// Cell i, or null when i is not a valid index.
list_item* ListCell(const geolist_pr* body, int i);

// Inserts a cell that is not an owned value at pos, moving the later cells up.
bool InsertListCell(geolist_pr& body, int pos, const list_item& cell);
// Appends n cells in order; an owned value is copied into this body's pool and its new cell
// points at the copy. The cells may come from this very body.
bool AppendListCells(geolist_pr& body, const list_item* cells, int n);
// Removes cell i, moving the later cells down.
void RemoveListCell(geolist_pr& body, int i);

// A result list on a new body holding copies of the n cells; empty on failure.
geolist_ref ResultOfCells(const list_item* cells, int n);
// A result list of n owned values of the given kind over consecutive values of the array, each
// taking `units` pool units, copied into its pool; empty (GeoError 2) when an allocation fails.
geolist_ref OwnedResult(int kind, const G_POINT* values, int n, int units);
