// Euclidean and homogeneous points.
#include "nlib/points.h"
#include "status.h"
#include "transform_storage.h"
#include "vec.h"

// Converts between Euclidean points and homogeneous ones, whose coordinates are stored already
// multiplied by their weight, and combines and transforms Euclidean points. A_weight multiplies
// the weight in and A_euclid divides it out again: (1,2,3) with weight 2 is held as (2,4,6,2).
// Outputs are written only after the checks have passed, so a failing call leaves them untouched.
short A_euclid(const hpoint* p, point* out) {
    if (p == nullptr || out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "A_EUCLID");
    if (p->w == 0.0 || !nlib::finite(p->w))
        return nlib::fail(NLIB_BAD_WEIGHT, "A_EUCLID");
    *out = point{p->x / p->w, p->y / p->w, p->z / p->w};
    return NLIB_OK;
}

short A_exteco(const hpoint* p, double* x, double* y, double* z) {
    point e{};
    if (x == nullptr || y == nullptr || z == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "A_EXTECO");
    // A null p is left for A_euclid to refuse, and going through the local point keeps x, y and z
    // unwritten when it fails.
    if (short status = A_euclid(p, &e))
        return nlib::fail(status, "A_EXTECO");
    *x = e.x;
    *y = e.y;
    *z = e.z;
    return NLIB_OK;
}

short A_extwei(const hpoint* p, double* w) {
    if (p == nullptr || w == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "A_EXTWEI");
    *w = p->w;
    return NLIB_OK;
}

// The weight is taken as given. Zero yields (0,0,0,0) for a finite point, which A_euclid then
// refuses to convert back.
short A_weight(const point* p, double w, hpoint* out) {
    if (p == nullptr || out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "A_WEIGHT");
    *out = hpoint{w * p->x, w * p->y, w * p->z, w};
    return NLIB_OK;
}

short A_poicpt(const point* p, hpoint* out) {
    if (p == nullptr || out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "A_POICPT");
    return A_weight(p, 1.0, out);
}

// With x and y perpendicular and as long as the radius, and a and b the cosine and sine of an
// angle, this is a point of the circle around centre; none of that is tested.
short A_cirpoi(const point* centre, const point* x, const point* y, double a, double b,
               point* out) {
    if (centre == nullptr || x == nullptr || y == nullptr || out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "A_CIRPOI");
    *out = nlib::add(*centre, nlib::add(nlib::scale(*x, a), nlib::scale(*y, b)));
    return NLIB_OK;
}

// The factors need not add up to 1, so sums and differences work too; 0.5 and 0.5 give the
// midpoint.
short A_compoi(const point* p, double a, const point* q, double b, point* out) {
    if (p == nullptr || q == nullptr || out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "A_COMPOI");
    *out = nlib::add(nlib::scale(*p, a), nlib::scale(*q, b));
    return NLIB_OK;
}

short A_trapoi(const point* p, const rmatrix* m, point* out) {
    if (p == nullptr || out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "A_TRAPOI");
    // An empty matrix stands for the identity, as it does in M_rmamul.
    if (m == nullptr || m->row == nullptr) {
        *out = *p;
        return NLIB_OK;
    }
    if (!nlib::isTransform(m))
        return nlib::fail(NLIB_BAD_SIZE, "A_TRAPOI");
    // The point enters with a fourth coordinate of 1, and dividing by image[3] lets projective
    // matrices work as well; for those set by writeAffine it is 1. The whole image is computed
    // before out is written, so out may be p.
    double image[4];
    for (int i = 0; i < 4; ++i)
        image[i] = m->row[i][0] * p->x + m->row[i][1] * p->y + m->row[i][2] * p->z + m->row[i][3];
    if (image[3] == 0.0 || !nlib::finite(image[3]))
        return nlib::fail(NLIB_DEGENERATE, "A_TRAPOI");
    *out = point{image[0] / image[3], image[1] / image[3], image[2] / image[3]};
    return NLIB_OK;
}
