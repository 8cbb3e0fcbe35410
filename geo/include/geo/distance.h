#pragma once

#include "geo/geobject.h"

// The distance between two shapes; 0 with GeoError 3 for a pair it does not measure.
GEO_API double GeoDistance(geobject* a, geobject* b);
GEO_API double GeoDistance(geobject& a, geobject& b);
