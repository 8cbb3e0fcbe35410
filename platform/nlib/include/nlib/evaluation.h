/* Evaluation of curves and surfaces with derivatives and normals, their
 * boxes, and their transformation. Side flags choose the one-sided limit at
 * a knot: 1 from below, 2 from above. A parameter outside the range (beyond a
 * rounding margin) is refused. */
#ifndef NLIB_EVALUATION_H
#define NLIB_EVALUATION_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

short N_curevn(const curve* c, double t, short side, point* p);
/* ders[0..k]: the point and its derivatives up to order k. */
short N_curder(const curve* c, double t, short side, short k, point* ders);

short N_surevn(const surface* s, double u, double v, short uSide, short vSide, point* p);
/* ders[i][j] = d^(i+j) S / du^i dv^j for i <= ku, j <= kv and i + j >= lowest;
 * lowest is 0 or 1 (1 leaves ders[0][0] alone). */
short N_surder(const surface* s, double u, double v, short uSide, short vSide, short lowest,
               short ku, short kv, point** ders);
/* The checks of the record that N_curder and N_surder make on every call, made once: 0 for a
 * sound record, else the status those routines would answer for it. */
short nlib_check_curve(const curve* c);
short nlib_check_surface(const surface* s);
/* N_curder and N_surder for a record that has passed nlib_check_curve or nlib_check_surface
 * and whose knots have not changed since: the parameters and the record's sizes are checked,
 * the knot vectors are not scanned again. The surface's derivatives come in one array,
 * ders[i * (kv + 1) + j] = d^(i+j) S / du^i dv^j. */
short nlib_checked_curder(const curve* c, double t, short side, short k, point* ders);
short nlib_checked_surder(const surface* s, double u, double v, short uSide, short vSide, short ku,
                          short kv, point* ders);
/* nlib_checked_surder with the cells of total order i + j at most total, each as that gives it,
 * and the cells above it zero: derivatives a caller does not use are not computed. */
short nlib_checked_surder_to(const surface* s, double u, double v, short uSide, short vSide,
                             short ku, short kv, short total, point* ders);
/* nlib_checked_curder and nlib_checked_surder_to for a record that has passed nlib_check_curve or
 * nlib_check_surface and has not changed at all since, sizes and storage included, as a record
 * its owner keeps unchanged after checking it: only the parameters are checked. */
short nlib_verified_curder(const curve* c, double t, short side, short k, point* ders);
short nlib_verified_surder_to(const surface* s, double u, double v, short uSide, short vSide,
                              short ku, short kv, short total, point* ders);
/* The points of a record that has passed nlib_check_surface at every (us[i], vs[j]), into
 * points[i * vCount + j], each as nlib_checked_surder gives it at order 0 approached from above,
 * with the basis of each parameter found once. On failure *failed receives the index of the
 * first point, in that order, that nlib_checked_surder would refuse, and the status is its. */
short nlib_checked_surface_grid(const surface* s, const double* us, long uCount, const double* vs,
                                long vCount, point* points, long* failed);

/* The points and first derivatives of a record that has passed nlib_check_surface along a line
 * of constant parameter: the parameter fixed (0 for u, 1 for v) is t, the other takes others[n],
 * and ders[3 * n], ders[3 * n + 1] and ders[3 * n + 2] receive S, dS/du and dS/dv there. Each
 * parameter is approached from above, the end of its range from below. The fixed parameter's
 * basis is found once, and so are the sums over it that the points of one span share: along a
 * fixed u, each point is the one nlib_verified_surder_to gives with ku = kv = total = 1; along a
 * fixed v, it differs from that in rounding only. On failure *failed receives the index of the
 * point refused (0 when t is), and the status is the one nlib_verified_surder_to answers. */
short nlib_verified_surface_tangents(const surface* s, short fixed, double t, const double* others,
                                     long count, point* ders, long* failed);

/* The point and the unit normal Su x Sv; refused where the normal vanishes. */
short N_surnor(const surface* s, double u, double v, short uSide, short vSide, point* p,
               point* normal);

/* Box of the control points, which encloses the curve or surface; refused for
 * weights that are not positive. */
short N_curbox(const curve* c, minmaxbox* box);
short N_surbox(const surface* s, minmaxbox* box);

/* Transformation in place by a 4 x 4 matrix (an empty matrix changes
 * nothing). */
short N_curtra(curve* c, const rmatrix* m);
short N_surtra(surface* s, const rmatrix* m);
/* Scaling in place about a point by the factors of each axis. */
short N_sursca(surface* s, const point* origin, const point* factors);

#ifdef __cplusplus
}
#endif

#endif
