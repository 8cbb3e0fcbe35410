/* Vectors, distances, lines, boxes and transformation matrices. Results may
 * share memory with the inputs. Vectors shorter than 1e-12 count as null. */
#ifndef NLIB_GEOMETRY_H
#define NLIB_GEOMETRY_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

short G_vecmak(double x, double y, double z, point* v);
short G_veccro(const point* a, const point* b, point* axb);
short G_vecdot(const point* a, const point* b, double* dot);
short G_vecmag(const point* a, double* length);
/* Normalises in place; a null vector is refused and left as it is. */
short G_vecnip(point* v);
/* Cosine of the angle between two vectors; refused when either is null. */
short G_veccos(const point* a, const point* b, double* cosine);

short G_dispop(const point* p, const point* q, double* distance);
/* Distance between the Euclidean points of two control points. */
short G_discpp(const hpoint* p, const hpoint* q, double* distance);
/* Distance from p to the segment a-b (to a when the two coincide). */
short G_dispab(const point* p, const point* a, const point* b, double* distance);
/* Distance from p to the chord a-b when p projects onto the chord, -1 when it
 * projects beyond either end; status 1 for a chord of zero length. */
short G_disqab(const point* p, const point* a, const point* b, double* distance);

/* The line through p along d (stored with unit direction). */
short G_makln2(const point* p, const point* d, line* l);
short G_displn(const point* p, const line* l, double* distance);
/* Foot of the perpendicular from p on the line. */
short G_prjpln(const point* p, const line* l, point* foot);
/* The meeting point of two lines; refused when they are parallel or skew. */
short G_intlnl(const line* a, const line* b, point* meet);

/* Length of the box diagonal; refused for a box whose minimum exceeds its
 * maximum. */
short G_boxdia(const minmaxbox* box, double* diagonal);
short G_boxbre(const minmaxbox* box, double* xmin, double* xmax, double* ymin, double* ymax,
               double* zmin, double* zmax);

/* The translation carrying `from` onto `to`, written into a 4 x 4 matrix; an
 * empty matrix gets its storage from the work area. */
short G_tratrl(const point* from, const point* to, rmatrix* m, stacks* ws);
/* The affine map carrying the frame (o1, x1, y1, z1) onto (o2, x2, y2, z2):
 * for right-handed orthonormal frames the rigid motion between them. Refused
 * when the first frame's axes are dependent. */
short G_traort(const point* o1, const point* x1, const point* y1, const point* z1, const point* o2,
               const point* x2, const point* y2, const point* z2, rmatrix* m, stacks* ws);

/* 1 when the points a and b lie farther apart than tolerance, else 0. */
short G_arepos(const point* a, const point* b, double tolerance);

#ifdef __cplusplus
}
#endif

#endif
