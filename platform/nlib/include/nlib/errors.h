/* Status codes of the NURBS library and its error record. Every routine that
 * can fail returns 0 on success and one of the codes below otherwise. */
#ifndef NLIB_ERRORS_H
#define NLIB_ERRORS_H

#ifdef __cplusplus
extern "C" {
#endif

#define NLIB_OK 0
#define NLIB_DEGENERATE 1   /* zero-length vector or chord, parallel lines, singular frame */
#define NLIB_BAD_ARGUMENT 2 /* null record, unknown flag, non-finite number */
#define NLIB_BAD_SIZE 3     /* index or size out of range, inconsistent counts */
#define NLIB_BAD_DEGREE 4
#define NLIB_BAD_KNOTS 5  /* decreasing, non-finite or empty knot vector */
#define NLIB_BAD_WEIGHT 6 /* zero or non-finite weight where one is needed */
#define NLIB_NO_MEMORY 7
#define NLIB_OUT_OF_RANGE 8 /* parameter outside the parameter range */
#define NLIB_EMPTY 9        /* record without data */

/* Records an error: its code and the routine that raised it. */
short E_seterr(short code, const char* routine);

/* The last error recorded on this thread: its code (0 when none) and the
 * routine's name (an empty text when none). */
short E_geterr(short* code, const char** routine);

#ifdef __cplusplus
}
#endif

#endif
