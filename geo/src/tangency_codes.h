#pragma once

#include "geo/records.h"

// Tangency codes of a circle that touches two circles C1 and C2. Bit 4: it envelops C1, bit 8:
// it lies inside C1, neither: it is external to C1; bits 1 and 2 say the same of C2. Valid codes
// are 0, 1, 2, 4, 5, 6, 8, 9 and 10.

// The code of two kind keywords (EXTERNAL 10, ENVELOPS 18, INTERNAL 11), k1 for C1 and k2 for
// C2; -1 when either is another keyword.
int TangencyCode(char k1, char k2);
// The code that a circle of radius r near h has: it envelops a circle whose centre lies within
// r of h, and lies inside one that holds h.
int TangencyCodeAuto(const CIRCLE& c1, const CIRCLE& c2, const G_POINT& h, double r);
// How two circles lie: 0 neither centre inside the other circle, 1 c2's centre inside C1 (C1
// the larger), 2 the other way round.
int CircleRelation(const CIRCLE& c1, const CIRCLE& c2);
// The code for a circle through p: 0 for circles that do not overlap, else 8, 4 or 12 as p lies
// inside C2 only, C1 only or both.
int TangencyCodeForPoint(const CIRCLE& c1, const CIRCLE& c2, const G_POINT& p);
// A code brought in line with how the circles lie; codes that cannot hold become 0 (or the
// nearest that can).
int TangencyCodeAdjust(const CIRCLE& c1, const CIRCLE& c2, int code);
