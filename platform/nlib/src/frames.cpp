// Translation and frame-to-frame matrices.
#include "nlib/geometry.h"
#include "status.h"
#include "transform_storage.h"
#include "vec.h"

// Builds affine matrices that carry one position or frame onto another, as a linear part and a
// translation handed to nlib::writeAffine. Both routines check their input points before
// ensureTransform is given m, so bad points are refused with the matrix untouched. G_tratrl needs
// only the identity and a difference of points; G_traort first solves for its linear part.
short G_tratrl(const point* from, const point* to, rmatrix* m, stacks* ws) {
    if (from == nullptr || to == nullptr || !nlib::finitePoint(*from) || !nlib::finitePoint(*to))
        return nlib::fail(NLIB_BAD_ARGUMENT, "G_TRATRL");
    if (short status = nlib::ensureTransform(m, ws))
        return nlib::fail(status, "G_TRATRL");
    const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    nlib::writeAffine(m, identity, nlib::sub(*to, *from));
    return NLIB_OK;
}

// The result takes o1 to o2 and the directions x1, y1, z1 to x2, y2, z2; the axes need be neither
// unit nor orthogonal.
short G_traort(const point* o1, const point* x1, const point* y1, const point* z1, const point* o2,
               const point* x2, const point* y2, const point* z2, rmatrix* m, stacks* ws) {
    const point* frames[] = {o1, x1, y1, z1, o2, x2, y2, z2};
    for (const point* p : frames)
        if (p == nullptr || !nlib::finitePoint(*p))
            return nlib::fail(NLIB_BAD_ARGUMENT, "G_TRAORT");
    // The first frame's axes as the columns of A; its inverse by cofactors.
    const point c0 = nlib::cross(*y1, *z1);
    const point c1 = nlib::cross(*z1, *x1);
    const point c2 = nlib::cross(*x1, *y1);
    const double det = nlib::dot(*x1, c0);
    const double size = nlib::length(*x1) * nlib::length(*y1) * nlib::length(*z1);
    // det / size does not depend on the axis lengths: perpendicular axes of length 0.001 give 1e-9
    // / 1e-9 = 1 and pass, coplanar ones give about 0. The negated comparison also refuses NaN.
    if (!(std::fabs(det) > 1e-12 * size) || !(size > 0.0))
        return nlib::fail(NLIB_DEGENERATE, "G_TRAORT");
    // Rows of the inverse of A are the cofactor vectors divided by det.
    const point inverse[3] = {nlib::scale(c0, 1.0 / det), nlib::scale(c1, 1.0 / det),
                              nlib::scale(c2, 1.0 / det)};
    const point* target[3] = {x2, y2, z2};
    // L = B A^-1 with B the second frame's axes as columns.
    double linear[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += nlib::component(*target[k], i) * nlib::component(inverse[k], j);
            linear[i][j] = sum;
        }
    }
    // The linear part alone moves o1 to image, so the translation is o2 - image.
    const point image{nlib::dot(point{linear[0][0], linear[0][1], linear[0][2]}, *o1),
                      nlib::dot(point{linear[1][0], linear[1][1], linear[1][2]}, *o1),
                      nlib::dot(point{linear[2][0], linear[2][1], linear[2][2]}, *o1)};
    if (short status = nlib::ensureTransform(m, ws))
        return nlib::fail(status, "G_TRAORT");
    nlib::writeAffine(m, linear, nlib::sub(*o2, image));
    return NLIB_OK;
}
