// Transformation of curves and surfaces in place. The homogeneous control
// points are mapped by the matrix; for an affine matrix the common divisor is
// taken out again so that the weights stay as they were.
#include "nlib/evaluation.h"
#include "nlib/matrix.h"
#include "record_check.h"
#include "status.h"
#include "transform_storage.h"

namespace {

// Checks the matrix; `divisor` is the element [3][3] when the matrix is
// affine, 1 when it is projective.
short prepare(const rmatrix* m, double& divisor) {
    if (!nlib::isTransform(m))
        return NLIB_BAD_SIZE;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!nlib::finite(m->row[i][j]))
                return NLIB_BAD_ARGUMENT;
    const bool affine = m->row[3][0] == 0.0 && m->row[3][1] == 0.0 && m->row[3][2] == 0.0;
    divisor = affine ? m->row[3][3] : 1.0;
    return divisor == 0.0 ? NLIB_DEGENERATE : NLIB_OK;
}

hpoint map(const rmatrix* m, double divisor, const hpoint& p) {
    double image[4];
    for (int i = 0; i < 4; ++i)
        image[i] =
            (m->row[i][0] * p.x + m->row[i][1] * p.y + m->row[i][2] * p.z + m->row[i][3] * p.w) /
            divisor;
    return hpoint{image[0], image[1], image[2], image[3]};
}

} // namespace

short N_curtra(curve* c, const rmatrix* m) {
    if (short status = nlib::checkCurveShape(c))
        return nlib::fail(status, "N_CURTRA");
    if (M_isrman(m))
        return NLIB_OK;
    double divisor = 1.0;
    if (short status = prepare(m, divisor))
        return nlib::fail(status, "N_CURTRA");
    for (long i = 0; i <= c->maxPoint; ++i) {
        c->points[i] = map(m, divisor, c->points[i]);
        // A parameter-space curve lifted out of its plane is a model-space curve.
        if (c->points[i].z != 0.0)
            c->dimension = 3;
    }
    return NLIB_OK;
}

short N_surtra(surface* s, const rmatrix* m) {
    if (short status = nlib::checkSurfaceShape(s))
        return nlib::fail(status, "N_SURTRA");
    if (M_isrman(m))
        return NLIB_OK;
    double divisor = 1.0;
    if (short status = prepare(m, divisor))
        return nlib::fail(status, "N_SURTRA");
    for (long i = 0; i <= s->maxPointU; ++i)
        for (long j = 0; j <= s->maxPointV; ++j)
            s->net[i][j] = map(m, divisor, s->net[i][j]);
    return NLIB_OK;
}

short N_sursca(surface* s, const point* origin, const point* factors) {
    if (origin == nullptr || factors == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURSCA");
    if (short status = nlib::checkSurfaceShape(s))
        return nlib::fail(status, "N_SURSCA");
    for (long i = 0; i <= s->maxPointU; ++i)
        for (long j = 0; j <= s->maxPointV; ++j) {
            hpoint& p = s->net[i][j];
            // w (o + f (x - o)) = w o + f (w x - w o)
            p.x = p.w * origin->x + factors->x * (p.x - p.w * origin->x);
            p.y = p.w * origin->y + factors->y * (p.y - p.w * origin->y);
            p.z = p.w * origin->z + factors->z * (p.z - p.w * origin->z);
        }
    return NLIB_OK;
}
