// Vector arithmetic and point distances.
#include "nlib/geometry.h"
#include "nlib/points.h"
#include "status.h"
#include "vec.h"

// Each routine checks its arguments, does one short calculation through the inline helpers of
// vec.h and writes the answer through a pointer, returning a status. No state is kept between
// calls, and on failure the caller's output is left as it was.
short G_vecmak(double x, double y, double z, point* v) {
    if (v == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_VECMAK");
    *v = point{x, y, z};
    return NLIB_OK;
}

// The product is complete before it is stored, so axb may point to the same vector as a or b.
short G_veccro(const point* a, const point* b, point* axb) {
    if (a == nullptr || b == nullptr || axb == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_VECCRO");
    *axb = nlib::cross(*a, *b);
    return NLIB_OK;
}

short G_vecdot(const point* a, const point* b, double* dot) {
    if (a == nullptr || b == nullptr || dot == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_VECDOT");
    *dot = nlib::dot(*a, *b);
    return NLIB_OK;
}

short G_vecmag(const point* a, double* length) {
    if (a == nullptr || length == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_VECMAG");
    *length = nlib::length(*a);
    return NLIB_OK;
}

// Works in place: (3,0,4) has length 5 and becomes (0.6,0,0.8).
short G_vecnip(point* v) {
    if (v == nullptr || !nlib::finitePoint(*v))
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_VECNIP");
    const double length = nlib::length(*v);
    if (length <= nlib::nullLength)
        return nlib::fail(NLIB_DEGENERATE, "G_VECNIP");
    *v = nlib::scale(*v, 1.0 / length);
    return NLIB_OK;
}

short G_veccos(const point* a, const point* b, double* cosine) {
    if (a == nullptr || b == nullptr || cosine == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_VECCOS");
    const double la = nlib::length(*a);
    const double lb = nlib::length(*b);
    // The negated test also refuses NaN lengths, and the product is checked because two finite
    // lengths can still overflow when multiplied. Clamping the quotient then absorbs rounding just
    // past 1 or -1, which would make an arc cosine NaN.
    if (!(la > nlib::nullLength && lb > nlib::nullLength) || !nlib::finite(la * lb))
        return nlib::fail(NLIB_DEGENERATE, "G_VECCOS");
    *cosine = std::fmax(-1.0, std::fmin(1.0, nlib::dot(*a, *b) / (la * lb)));
    return NLIB_OK;
}

short G_dispop(const point* p, const point* q, double* distance) {
    if (p == nullptr || q == nullptr || distance == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_DISPOP");
    *distance = nlib::length(nlib::sub(*p, *q));
    return NLIB_OK;
}

short G_discpp(const hpoint* p, const hpoint* q, double* distance) {
    point a{};
    point b{};
    if (distance == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_DISCPP");
    // Null checks on p and q are left to A_euclid, whose status is passed on; q is converted only
    // once p has succeeded.
    short status = A_euclid(p, &a);
    if (status == NLIB_OK)
        status = A_euclid(q, &b);
    if (status != NLIB_OK)
        return nlib::fail(status, "G_DISCPP");
    *distance = nlib::length(nlib::sub(a, b));
    return NLIB_OK;
}
