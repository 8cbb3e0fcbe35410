#pragma once

#include "geo/records.h"

class polygon;

// The vertex record of a polygon; an empty record for a polygon without a body.
const POLY& PolyOf(const polygon& p);
