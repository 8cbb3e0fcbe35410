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

/* The surface swept by c turning through angle degrees (0 < angle <= 360) about the axis
 * through o along axis, right-handed. u is the angular direction over [0, 1], laid out as the
 * arcs of N_concir; v runs along c over its range. Only the form 2 is offered; a null axis is
 * refused. */
short N_cmsrev(const curve* c, const point* o, const point* axis, double angle, short form,
               surface* s, stacks* ws);

#ifdef __cplusplus
}
#endif

#endif
