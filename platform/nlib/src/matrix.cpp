// Matrices in work areas: set-up, access, products and the floating-point
// operation check.
#include "nlib/matrix.h"
#include "matrix_registry.h"
#include "nlib/workspace.h"
#include "status.h"
#include "transform_storage.h"
#include "workspace_alloc.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr long transformKind = 4;
constexpr long plainKind = 0;

// A null row is what M_isrman tests for, and bounds of -1 make loops that run up to maxRow or
// maxCol do nothing.
void setEmpty(rmatrix* m) {
    m->maxRow = -1;
    m->maxCol = -1;
    m->row = nullptr;
}

// Also works when the matrix is not square: the ones go where row and column index agree. The row
// table must already be in place.
void setDiagonal(rmatrix* m) {
    for (long i = 0; i <= m->maxRow; ++i)
        for (long j = 0; j <= m->maxCol; ++j)
            m->row[i][j] = i == j ? 1.0 : 0.0;
}

} // namespace

short M_inirma(rmatrix* m) {
    if (m == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "M_INIRMA");
    // The header may hold anything; its row pointer is only used as a key.
    double** rows = nullptr;
    std::memcpy(&rows, &m->row, sizeof rows);
    long maxRow = 0;
    long maxCol = 0;
    // The storage must be registered to this very header address, so a header copied byte for byte
    // to another place becomes empty instead of sharing rows. The bounds are taken from the
    // registry because the header's own may be garbage.
    if (rows == nullptr || !nlib::recallMatrixStorage(rows, m, maxRow, maxCol)) {
        setEmpty(m);
        return NLIB_OK;
    }
    m->row = rows;
    m->maxRow = maxRow;
    m->maxCol = maxCol;
    // Storage that is still live is used again rather than replaced, and its old elements are
    // overwritten.
    setDiagonal(m);
    return NLIB_OK;
}

short M_getrma(rmatrix* m, long maxRow, long maxCol, long lowIndex, long kind, stacks* ws) {
    if (m == nullptr || lowIndex != 0 || (kind != transformKind && kind != plainKind))
        return nlib::fail(NLIB_BAD_ARGUMENT, "M_GETRMA");
    // maxRow and maxCol are last indices, so a transform with 3 and 3 is a 4 by 4 matrix.
    if (maxRow < 0 || maxCol < 0 || (kind == transformKind && (maxRow != 3 || maxCol != 3)))
        return nlib::fail(NLIB_BAD_SIZE, "M_GETRMA");
    double** rows =
        nlib::allocateTable<double>(ws, maxRow + 1, maxCol + 1, nlib::BlockKind::matrixStorage);
    // Registering the rows under m's address is what lets a later M_inirma on the same header find
    // them. The header is changed only after both steps succeed, so a failure leaves it as it was.
    if (rows == nullptr || !nlib::rememberMatrixStorage(rows, m, maxRow, maxCol))
        return nlib::fail(NLIB_NO_MEMORY, "M_GETRMA");
    m->row = rows;
    m->maxRow = maxRow;
    m->maxCol = maxCol;
    // Only a transform starts as the identity; for a plain matrix no elements are set here, and
    // the caller has to fill them.
    if (kind == transformKind)
        setDiagonal(m);
    return NLIB_OK;
}

rmatrix* S_getrma(long maxRow, long maxCol, long lowIndex, long kind, stacks* ws) {
    // The header comes from the same work area as its rows, and its address there becomes the
    // registered owner.
    auto* m = nlib::allocateArray<rmatrix>(ws, 1);
    if (m == nullptr || M_getrma(m, maxRow, maxCol, lowIndex, kind, ws) != NLIB_OK)
        return nullptr;
    return m;
}

short M_isrman(const rmatrix* m) {
    return m == nullptr || m->row == nullptr ? 1 : 0;
}

short M_rmarmp(const rmatrix* m, double*** rows) {
    if (rows != nullptr)
        *rows = nullptr;
    // M_isrman also accepts a null m, and an empty matrix takes precedence: when both arguments
    // are unusable the status is NLIB_EMPTY.
    if (rows == nullptr || M_isrman(m))
        return nlib::fail(M_isrman(m) ? NLIB_EMPTY : NLIB_BAD_ARGUMENT, "M_RMARMP");
    *rows = m->row;
    return NLIB_OK;
}

short M_rmamul(const rmatrix* a, const rmatrix* b, rmatrix* product, stacks* ws) {
    if (product == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "M_RMAMUL");
    const bool emptyA = M_isrman(a) != 0;
    const bool emptyB = M_isrman(b) != 0;
    // An empty operand counts as the identity, so empty times B is a copy of B, and two empty
    // operands give an empty product without allocating anything.
    if (emptyA && emptyB) {
        setEmpty(product);
        return NLIB_OK;
    }
    if (!emptyA && !emptyB && a->maxCol != b->maxRow)
        return nlib::fail(NLIB_BAD_SIZE, "M_RMAMUL");
    // The bounds are last indices, hence the + 1: bounds (1, 2) times (2, 3) give 2 rows and 4
    // columns. With one operand empty, both sizes come from the other.
    const long rows = (emptyA ? b->maxRow : a->maxRow) + 1;
    const long columns = (emptyB ? a->maxCol : b->maxCol) + 1;
    // The product is built in a buffer of its own so that product may be the same matrix as a or
    // b; writing in place would overwrite elements still to be read.
    std::vector<double> result(static_cast<std::size_t>(rows * columns));
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < columns; ++j) {
            double sum = 0.0;
            if (emptyA)
                sum = b->row[i][j];
            else if (emptyB)
                sum = a->row[i][j];
            else
                for (long k = 0; k <= a->maxCol; ++k)
                    sum += a->row[i][k] * b->row[k][j];
            result[i * columns + j] = sum;
        }
    // Storage is kept only when its size matches exactly; a larger matrix is not used in part,
    // since its bounds would then be wrong.
    const bool fits =
        !M_isrman(product) && product->maxRow == rows - 1 && product->maxCol == columns - 1;
    if (!fits) {
        if (short status = M_getrma(product, rows - 1, columns - 1, 0, plainKind, ws))
            return nlib::fail(status, "M_RMAMUL");
    }
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < columns; ++j)
            product->row[i][j] = result[i * columns + j];
    return NLIB_OK;
}

// Carries out the operation only to see whether its result is finite, and returns the status
// without going through nlib::fail. 1e308 times 10 overflows to infinity and gives
// NLIB_OUT_OF_RANGE, while a result that underflows to zero passes.
short M_chkfop(double a, double b, short op) {
    if (!nlib::finite(a) || !nlib::finite(b))
        return NLIB_BAD_ARGUMENT;
    double result = 0.0;
    switch (op) {
    case 1:
        result = a + b;
        break;
    case 2:
        result = a - b;
        break;
    case 3:
        result = a * b;
        break;
    case 4:
        if (b == 0.0)
            return NLIB_OUT_OF_RANGE;
        result = a / b;
        break;
    default:
        return NLIB_BAD_ARGUMENT;
    }
    return nlib::finite(result) ? NLIB_OK : NLIB_OUT_OF_RANGE;
}

// Only the size is tested: the last row need not be 0 0 0 1.
bool nlib::isTransform(const rmatrix* m) {
    return m != nullptr && m->row != nullptr && m->maxRow == 3 && m->maxCol == 3;
}

short nlib::ensureTransform(rmatrix* m, stacks* ws) {
    if (m == nullptr)
        return NLIB_BAD_ARGUMENT;
    // An empty matrix gets storage holding the identity; one that is already 4 by 4 keeps its
    // elements.
    if (M_isrman(m))
        return M_getrma(m, 3, 3, 0, transformKind, ws);
    return isTransform(m) ? NLIB_OK : NLIB_BAD_SIZE;
}

// The translation goes into the last column, matching A_trapoi, which multiplies the matrix by a
// column (x, y, z, 1). m must already be 4 by 4, since nothing is tested here.
void nlib::writeAffine(rmatrix* m, const double linear[3][3], const point& translation) {
    const double t[3] = {translation.x, translation.y, translation.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m->row[i][j] = linear[i][j];
        m->row[i][3] = t[i];
        m->row[3][i] = 0.0;
    }
    m->row[3][3] = 1.0;
}
