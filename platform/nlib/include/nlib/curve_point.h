/* The point of a curve nearest to a given point, with an optional search
 * radius. */
#ifndef NLIB_CURVE_POINT_H
#define NLIB_CURVE_POINT_H

#include "nlib/records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What a closest-point search leaves behind: the distance of the point it
 * found (-1 while none) and the number of starts it refined. */
typedef struct gcprecord {
    double distance;
    long starts;
} gcprecord;

/* An empty search record. */
short U_inigcp(gcprecord* record);

/* The point of c nearest to p. Starts at samples of every knot span and
 * refines them by Newton steps until the parameter moves less than
 * parameterTolerance times the range. *found is 1 when the nearest point lies
 * within radius of p (any distance when radius is negative), else 0; *t and
 * *foot receive the nearest point either way. tolerance must be positive. */
short N_gprgcp(const curve* c, const point* p, double radius, double tolerance,
               double parameterTolerance, gcprecord* record, double* t, point* foot, short* found,
               stacks* scratch);

#ifdef __cplusplus
}
#endif

#endif
