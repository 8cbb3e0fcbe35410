// Knot removal over a whole surface within a tolerance: a surface built from bicubic patches with
// full-multiplicity joints is reduced to the fewest knots that keep its shape.
#include "nlib/builders.h"
#include "surface_rework.h"

short N_toosra(const surface* s, double tolerance, short directions, surface* out, stacks* ws) {
    return nlib::reworkSurface(s, tolerance, directions, out, ws, "N_TOOSRA",
                               nlib::removeKnotsAlongU);
}
