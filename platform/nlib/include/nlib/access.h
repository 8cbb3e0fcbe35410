/* Reading, checking, sizing, copying and relabelling curve and surface
 * records. Pointers handed out point into the record: knots and control
 * points may be rewritten in place. Tests answer 1 or 0 (0 also for a record
 * that cannot be read). */
#ifndef NLIB_ACCESS_H
#define NLIB_ACCESS_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Empty records: no data, three-dimensional. */
short U_inicur(curve* c);
short U_inisur(surface* s);

/* The whole data of a record: highest control point index, control points,
 * degree, highest knot index and knots. */
short U_curbre(curve* c, long* n, hpoint** points, short* degree, long* m, double** knots);
short U_surbre(surface* s, long* n, long* m, hpoint*** net, short* degreeU, short* degreeV, long* r,
               long* sv, double** knotsU, double** knotsV);

/* Parts of that data. */
short U_curdeg(const curve* c, short* degree);
short U_surdeg(const surface* s, short* degreeU, short* degreeV);
short U_curpol(curve* c, long* n, hpoint** points);
short U_curknp(curve* c, long* m, double** knots);
short U_surknt(surface* s, long* r, long* sv, double** knotsU, double** knotsV);

/* Parameter ranges: from knot[degree] to knot[n + 1]. */
short U_curpar(const curve* c, double* start, double* end);
short U_surpar(const surface* s, double* uStart, double* uEnd, double* vStart, double* vEnd);

/* Map the parameter range linearly onto [start, end] (start < end). The
 * direction code of U_surkts: 1 u only, 2 v only, 3 both. */
short U_curkts(curve* c, double start, double end);

/* The knot average of every control point: averages[i], i = 0..n, is the
 * mean of knots[i + 1] .. knots[i + degree], the parameter where control
 * point i acts most. averages needs room for n + 1 values. */
short N_kntand(const curve* c, double* averages);
short U_surkts(surface* s, double uStart, double uEnd, double vStart, double vEnd, short dir);

/* Copies into a record whose new storage comes from the work area; copying a
 * record onto itself changes nothing. */
short U_curcop(const curve* from, curve* to, stacks* ws);
short U_surcop(const surface* from, surface* to, stacks* ws);

/* Exchanges the u and v directions. */
short U_swapuv(surface* s, stacks* ws);

/* Rational: a weight differs from 1. Closed: the two ends (the two boundary
 * curves of the direction, 1 for u and 2 for v) coincide. */
short U_iscurr(const curve* c);
short U_iscurc(const curve* c);
short U_issurr(const surface* s);
short U_issurc(const surface* s, short dir);

/* Dimension: U_cur3t2 drops the z coordinates, U_cur2t3 makes the curve a
 * model-space curve in the plane z = 0. */
short U_iscur3(const curve* c);
short U_cur3t2(curve* c);
short U_cur2t3(curve* c);

/* Size a record for the given degrees and highest indices, weights 1 and
 * everything else 0, ready to be filled through U_curbre or U_surbre.
 * Inconsistent sizes are refused and recorded under the caller's name. */
short U_curchk(curve* c, short degree, long n, long m, const char* name, stacks* ws);
short U_surchk(surface* s, short degreeU, short degreeV, long n, long m, long r, long sv,
               const char* name, stacks* ws);

#ifdef __cplusplus
}
#endif

#endif
