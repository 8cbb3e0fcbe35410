/* Surfaces built from curves. */
#ifndef NLIB_SURFACES_H
#define NLIB_SURFACES_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The ruled surface from c0 (v = 0) to c1 (v = 1): u runs along the curves,
 * over the range of c0; v is linear between their homogeneous control points.
 * The curves must have the same degree; their knot vectors, mapped onto the
 * range of c0, are merged. Only the form 2 is offered. */
short N_cmsrls(const curve* c0, const curve* c1, short form, surface* s, stacks* scratch,
               stacks* ws);

#ifdef __cplusplus
}
#endif

#endif
