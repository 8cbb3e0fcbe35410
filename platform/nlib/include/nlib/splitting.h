/* Reversing, cutting and reshaping curves: the reversed curve, the piece
 * between two parameters, the pieces between tangent breaks, and moving an
 * end point. Results are written into a record whose storage comes from the
 * work area given for it; the source may be that same record. */
#ifndef NLIB_SPLITTING_H
#define NLIB_SPLITTING_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The same curve run the other way over the same parameter range: the point
 * at t of the result is the point at start + end - t of c. */
short N_currev(const curve* c, curve* out, stacks* ws);

/* The piece of c between t0 < t1 (within the range; values within a rounding
 * margin of a knot count as that knot), as a clamped curve over [t0, t1]
 * that runs exactly where c runs. scratch serves the work, ws the result. */
short N_toocsg(const curve* c, double t0, double t1, curve* out, stacks* scratch, stacks* ws);
/* N_toocsg for a record that has passed nlib_check_curve and has not changed at all since, sizes
 * and storage included: the knots are not scanned again, so that cutting a long curve span by
 * span costs no more than the spans. */
short nlib_verified_toocsg(const curve* c, double t0, double t1, curve* out, stacks* scratch,
                           stacks* ws);

/* The parameter intervals between the tangent breaks of c (continuity 1, the
 * only one offered): *breaks receives last + 2 parameters in ws, piece i
 * running from (*breaks)[i] to (*breaks)[i + 1]; *last is the number of
 * pieces less one. A break is an interior knot of multiplicity at least the
 * degree where the curve jumps or its tangent turns. */
short N_curg1s(const curve* c, short continuity, double** breaks, long* last, stacks* ws);

/* Moves the end of c (end 1 the start, 2 the end) to target, in out. form 1
 * with shape 1 (the only form offered; through must be the target): the end
 * control point moves with the end, and the control points within region of
 * it along the control polygon follow by a share that falls linearly to 0 at
 * region, so that the change stays near the end. The end must be clamped. */
short N_curmep(const curve* c, const point* target, short end, double region, short form,
               const point* through, short shape, curve* out, stacks* scratch, stacks* ws);

/* The patch of s over the rectangle [u0, u1] x [v0, v1] (inside the
 * parameter rectangle, values within a rounding margin of a knot counting as
 * that knot), clamped in both directions, running exactly where s runs; out
 * may be s. scratch serves the work, ws the result. */
short N_toossg(const surface* s, double u0, double u1, double v0, double v1, surface* out,
               stacks* scratch, stacks* ws);

/* The iso-parameter curve of s at value: direction 1 the curve of constant
 * v (running along u), 2 the curve of constant u (running along v). It keeps
 * the knots and degree of s in its running direction, so that it runs exactly
 * where s runs. */
short N_tooscx(const surface* s, double value, short dir, curve* c, stacks* ws);

/* The Bezier patches of s: *n + 1 by *m + 1 patches (one per non-empty knot span in each
 * direction), each labelled over its span, in a table from ws indexed [u][v]. */
short N_toosdc(const surface* s, long* n, long* m, surface**** patches, stacks* scratch,
               stacks* ws);

/* The same curve with the knot u (strictly inside the parameter range)
 * inserted times times; the multiplicity of u may not exceed the degree.
 * out may be c. */
short N_curins(const curve* c, double u, short times, curve* out, stacks* ws);

/* The same curve raised to degree (not below its own, at most 64), clamped,
 * its Bezier segments meeting at knots of full multiplicity. out may be c. */
short N_curele(const curve* c, short degree, curve* out, stacks* ws);

/* Reworks s within tolerance of itself: each chosen direction (1 u, 2 v, 3
 * both) is lowered a degree at a time, Bezier segment by segment with the
 * ends kept, while the surface stays within tolerance of s; then its interior
 * knots are removed, as often as they can be, within the same tolerance. Each
 * step is checked on sampled spans (8 per span each way) against s, so the
 * result is not exact unless tolerance is 0; its parameter rectangle is that
 * of s. out may be s. */
short N_toordp(const surface* s, double tolerance, short directions, surface* out, stacks* ws);

#ifdef __cplusplus
}
#endif

#endif
