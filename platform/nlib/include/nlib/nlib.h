/* The NURBS library: records, work areas, record access, matrices, geometry,
 * points, evaluation, errors, conics, the IGES curve builders and
 * ruled surfaces. */
#ifndef NLIB_NLIB_H
#define NLIB_NLIB_H

#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/builders.h"
#include "nlib/conics.h"
#include "nlib/curve_point.h"
#include "nlib/errors.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/matrix.h"
#include "nlib/points.h"
#include "nlib/records.h"
#include "nlib/splitting.h"
#include "nlib/surfaces.h"
#include "nlib/workspace.h"

#endif
