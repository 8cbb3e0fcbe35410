#pragma once

#include "geo/geolist.h"

// The pieces of the segment ab inside o (inside set) or outside it, as owned segments in order
// along the segment's line; empty for a segment whose ends coincide, and (GeoError 2) when the
// crossings cannot be collected.
geolist_ref SegmentPieces(const geobject& o, const G_POINT& a, const G_POINT& b, bool inside);
