/*
 * Builds and combines transforms and applies them to vectors. Highest indices are inclusive, so
 * maxRow 3 means four rows. An empty matrix stands for the identity: vectors pass it unchanged,
 * and an empty target gets storage only through the overload that takes ws.
 */
#include "CvMatrixFunctions.h"

#include "CvCommon.h"
#include "CvNlibStack.h"

#include "nlib/geometry.h"
#include "nlib/matrix.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvMatrixFunctions";

// Copies every element of from into to; the two must have the same highest indices.
void CopyElements(const rmatrix& from, rmatrix& to) {
    cv_assert(from.maxRow == to.maxRow && from.maxCol == to.maxCol, kSourceFile, __LINE__);
    for (long i = 0; i <= to.maxRow; ++i)
        for (long j = 0; j <= to.maxCol; ++j)
            to.row[i][j] = from.row[i][j];
}

} // namespace

void IdentityMatrix(rmatrix& m) {
    cv_assert(m.maxRow == m.maxCol, kSourceFile, __LINE__);
    for (long i = 0; i <= m.maxRow; ++i)
        for (long j = 0; j <= m.maxCol; ++j)
            m.row[i][j] = i == j ? 1.0 : 0.0;
}

long TransformTransform(rmatrix& target, const rmatrix* m) {
    const long status = cv_assert2(!M_isrman(&target), kSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    CvNlibStack scratch;
    rmatrix product{};
    M_inirma(&product);
    if (M_rmamul(m, &target, &product, scratch()) != 0)
        return 1001;
    // The product is formed apart from target, which is one of its factors, and then copied into
    // the rows target already has.
    CopyElements(product, target);
    return 1000;
}

long TransformTransform(rmatrix& target, const rmatrix* m, stacks* ws) {
    if (!M_isrman(&target))
        return TransformTransform(target, m);
    if (M_getrma(&target, 3, 3, 0, 4, ws) != 0)
        return 1001;
    // The new storage starts as the identity, which is already the copy of an empty matrix.
    if (!M_isrman(m))
        CopyElements(*m, target);
    return 1000;
}

long TransformVector(const rmatrix* m, point& v) {
    if (M_isrman(m))
        return 1000;
    double** rows = nullptr;
    if (M_rmarmp(m, &rows) != 0 || m->maxRow != 3 || m->maxCol != 3 || rows[3][3] == 0.0)
        return 1001;
    const double divisor = rows[3][3];
    // The fourth column is left out, so a translation has no effect on the vector. All three sums
    // need the old v, which is therefore replaced only afterwards.
    const point image{(rows[0][0] * v.x + rows[0][1] * v.y + rows[0][2] * v.z) / divisor,
                      (rows[1][0] * v.x + rows[1][1] * v.y + rows[1][2] * v.z) / divisor,
                      (rows[2][0] * v.x + rows[2][1] * v.y + rows[2][2] * v.z) / divisor};
    v = image;
    return 1000;
}

long TransformVector(const rmatrix* m, point& v, double& length) {
    const long status = TransformVector(m, v);
    if (status != 1000)
        return status;
    // The length must be taken before v is normalised: with an empty m, (3, 0, 4) gives length 5
    // and becomes (0.6, 0, 0.8).
    G_vecmag(&v, &length);
    // A vector that the matrix collapses stays null; its length of 0 tells the caller.
    G_vecnip(&v);
    return 1000;
}

long MakeUniformScaleMatrix(double s, stacks* ws, rmatrix& m) {
    M_inirma(&m);
    if (s == 0 || M_getrma(&m, 3, 3, 0, 4, ws) != 0)
        return 1001;
    IdentityMatrix(m);
    // The scale lies in the divisor: s = 2 stores 0.5, and TransformVector turns (1, 0, 0) into
    // (2, 0, 0).
    m.row[3][3] = 1 / s;
    return 1000;
}
