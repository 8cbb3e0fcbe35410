// Boxes: their breakdown and diagonal, and the boxes of curves and surfaces
// (the box of the control points, which holds the whole curve or surface
// while every weight is positive).
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "record_check.h"
#include "status.h"

#include <cmath>
#include <limits>

// Measures and unpacks boxes, and builds new ones from control points. N_curbox and N_surbox check
// their record, feed its control points to a BoxBuilder and copy the result out only after the
// last point is accepted, so a refused point leaves the caller's box as it was. G_boxdia and
// G_boxbre only read the box they are given.
short G_boxdia(const minmaxbox* box, double* diagonal) {
    if (box == nullptr || diagonal == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_BOXDIA");
    const double dx = box->xmax - box->xmin;
    const double dy = box->ymax - box->ymin;
    const double dz = box->zmax - box->zmin;
    // The comparisons are negated so that a NaN extent fails together with an inverted box; the
    // sum catches an infinite extent.
    if (!(dx >= 0.0 && dy >= 0.0 && dz >= 0.0) || !nlib::finite(dx + dy + dz))
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_BOXDIA");
    *diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    return NLIB_OK;
}

// Copies the bounds as they stand, without testing their order. All six destinations are required,
// and none is written when one is missing.
short G_boxbre(const minmaxbox* box, double* xmin, double* xmax, double* ymin, double* ymax,
               double* zmin, double* zmax) {
    if (box == nullptr || xmin == nullptr || xmax == nullptr || ymin == nullptr ||
        ymax == nullptr || zmin == nullptr || zmax == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_BOXBRE");
    *xmin = box->xmin;
    *xmax = box->xmax;
    *ymin = box->ymin;
    *ymax = box->ymax;
    *zmin = box->zmin;
    *zmax = box->zmax;
    return NLIB_OK;
}

namespace {

// Grows a box control point by control point.
class BoxBuilder {
public:
    // Starts inverted so that the first point sets both bounds of each axis: adding x = 3 gives
    // fmin(inf, 3) = 3 and fmax(-inf, 3) = 3.
    BoxBuilder() {
        const double big = std::numeric_limits<double>::infinity();
        box_ = minmaxbox{big, -big, big, -big, big, -big};
    }

    // False for a weight that is not positive or a coordinate that is not
    // finite.
    bool add(const hpoint& p) {
        // Written as a negation so that a NaN weight is refused too; it also keeps the divisions
        // below away from zero.
        if (!(p.w > 0.0) || !nlib::finite(p.w))
            return false;
        const double x = p.x / p.w;
        const double y = p.y / p.w;
        const double z = p.z / p.w;
        // Finite inputs can still overflow here: x = 1e300 with w = 1e-10 divides to infinity.
        if (!nlib::finite(x) || !nlib::finite(y) || !nlib::finite(z))
            return false;
        box_ = minmaxbox{std::fmin(box_.xmin, x), std::fmax(box_.xmax, x), std::fmin(box_.ymin, y),
                         std::fmax(box_.ymax, y), std::fmin(box_.zmin, z), std::fmax(box_.zmax, z)};
        return true;
    }

    const minmaxbox& box() const { return box_; }

private:
    minmaxbox box_;
};

} // namespace

short N_curbox(const curve* c, minmaxbox* box) {
    if (box == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CURBOX");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_CURBOX");
    BoxBuilder builder;
    for (long i = 0; i <= c->maxPoint; ++i)
        if (!builder.add(c->points[i]))
            return nlib::fail(NLIB_BAD_WEIGHT, "N_CURBOX");
    *box = builder.box();
    return NLIB_OK;
}

short N_surbox(const surface* s, minmaxbox* box) {
    if (box == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURBOX");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_SURBOX");
    BoxBuilder builder;
    // A single builder takes the whole net, so the box spans all rows and columns.
    for (long i = 0; i <= s->maxPointU; ++i)
        for (long j = 0; j <= s->maxPointV; ++j)
            if (!builder.add(s->net[i][j]))
                return nlib::fail(NLIB_BAD_WEIGHT, "N_SURBOX");
    *box = builder.box();
    return NLIB_OK;
}
