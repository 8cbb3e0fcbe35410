// Record checks and sizing.
#include "record_check.h"
#include "status.h"
#include "workspace_alloc.h"

// Checks the knots of curve and surface records and gives such records arrays large enough for a
// new size. The shape check has to come before checkKnots, which reads the arrays by the record's
// own bounds without testing them. Knots must be finite and never decrease, though they may
// repeat, and the curve's range must not be empty. The sizing functions keep arrays that are large
// enough, take the rest from the work area and update the record only when all of them are there.
short nlib::checkKnots(const double* knots, long maxKnot, short degree, long maxPoint) {
    for (long i = 0; i <= maxKnot; ++i) {
        if (!finite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return NLIB_BAD_KNOTS;
    }
    // The curve runs from knots[degree] to knots[maxPoint + 1]. For a cubic with four points and
    // knots 0 0 0 0 1 1 1 1 these are entries 3 and 4, so 0 < 1 passes.
    return knots[degree] < knots[maxPoint + 1] ? NLIB_OK : NLIB_BAD_KNOTS;
}

short nlib::checkCurve(const curve* c) {
    if (short status = checkCurveShape(c))
        return status;
    return checkKnots(c->knots, c->maxKnot, c->degree, c->maxPoint);
}

short nlib::checkSurface(const surface* s) {
    if (short status = checkSurfaceShape(s))
        return status;
    if (short status = checkKnots(s->knotsU, s->maxKnotU, s->degreeU, s->maxPointU))
        return status;
    return checkKnots(s->knotsV, s->maxKnotV, s->degreeV, s->maxPointV);
}

namespace {

// Whether the current array holds `needed` elements.
template <class T> bool holds(const T* current, long capacity, long needed) {
    return current != nullptr && capacity >= needed;
}

// The current array when it holds `needed` elements, else a new one.
template <class T>
T* roomFor(stacks* ws, T* current, long capacity, long needed, nlib::Content content) {
    // content applies only to a new array: one that is kept still has its old elements, and
    // nothing is copied from an old array into a new one.
    return holds(current, capacity, needed) ? current : nlib::allocateArray<T>(ws, needed, content);
}

// A surface's net and both knot arrays in one block: they are made and dropped together. Leaves
// all three null when the sizes overflow or memory runs out.
void allocateSurfaceArrays(stacks* ws, long rows, long columns, long knotsU, long knotsV,
                           nlib::Content content, hpoint**& net, double*& newKnotsU,
                           double*& newKnotsV) {
    std::size_t tableBytes = 0;
    std::size_t bytes[3] = {};
    std::size_t offsets[3] = {};
    // The byte counts are worked out before anything is allocated, so a size that overflows ends
    // here with the outputs untouched.
    if (!nlib::tableLayout<hpoint>(rows, columns, tableBytes, bytes[0]) ||
        !nlib::arrayBytes<double>(knotsU, bytes[1]) || !nlib::arrayBytes<double>(knotsV, bytes[2]))
        return;
    auto* block = static_cast<unsigned char*>(nlib::allocateParts(ws, bytes, offsets, 3, content));
    if (block == nullptr)
        return;
    // The net is laid out from the start of the block, so only the knot arrays need their offsets
    // added.
    net = nlib::layTable<hpoint>(block, tableBytes, rows, columns);
    newKnotsU = reinterpret_cast<double*>(block + offsets[1]);
    newKnotsV = reinterpret_cast<double*>(block + offsets[2]);
}

} // namespace

short nlib::sizeCurve(curve* c, short degree, long maxPoint, stacks* ws, Content content) {
    const long points = maxPoint + 1;
    // The knot count is the point count plus degree plus 1: maxPoint 3 and degree 3 give 4 points
    // and 8 knots, so maxKnot becomes 7.
    const long knots = maxPoint + degree + 2;
    // A curve's arrays are made and dropped together: when both need room, one block holds both.
    hpoint* newPoints = nullptr;
    double* newKnots = nullptr;
    if (!holds(c->points, c->pointCapacity, points) && !holds(c->knots, c->knotCapacity, knots)) {
        newPoints = nlib::allocateArrays<hpoint>(ws, points, knots, newKnots, content);
    } else {
        // At least one array is large enough and stays in use, so only the other, if it is too
        // small, gets a block of its own.
        newPoints = roomFor(ws, c->points, c->pointCapacity, points, content);
        newKnots = roomFor(ws, c->knots, c->knotCapacity, knots, content);
    }
    if (newPoints == nullptr || newKnots == nullptr)
        return NLIB_NO_MEMORY;
    // The capacity changes only with the array. An array for 10 points that now holds 4 must still
    // count as 10, or growing back would allocate needlessly.
    if (newPoints != c->points)
        c->pointCapacity = points;
    if (newKnots != c->knots)
        c->knotCapacity = knots;
    c->points = newPoints;
    c->knots = newKnots;
    c->degree = degree;
    c->maxPoint = maxPoint;
    c->maxKnot = knots - 1;
    return NLIB_OK;
}

short nlib::sizeSurface(surface* s, short degreeU, short degreeV, long maxPointU, long maxPointV,
                        stacks* ws, Content content) {
    const long rows = maxPointU + 1;
    const long columns = maxPointV + 1;
    const long knotsU = maxPointU + degreeU + 2;
    const long knotsV = maxPointV + degreeV + 2;
    hpoint** net = s->net;
    double* newKnotsU = nullptr;
    double* newKnotsV = nullptr;
    // Rows and columns are compared separately, because each row has its own fixed length: a net
    // of 10 by 2 cannot serve as 4 by 5 although both have 20 elements.
    const bool netHolds = net != nullptr && s->rowCapacity >= rows && s->columnCapacity >= columns;
    if (!netHolds && !holds(s->knotsU, s->knotCapacityU, knotsU) &&
        !holds(s->knotsV, s->knotCapacityV, knotsV)) {
        // allocateSurfaceArrays writes its outputs only on success, so all three must be null
        // beforehand for a failure to show as null.
        net = nullptr;
        allocateSurfaceArrays(ws, rows, columns, knotsU, knotsV, content, net, newKnotsU,
                              newKnotsV);
    } else {
        if (!netHolds)
            net = allocateTable<hpoint>(ws, rows, columns, BlockKind::plain, content);
        newKnotsU = roomFor(ws, s->knotsU, s->knotCapacityU, knotsU, content);
        newKnotsV = roomFor(ws, s->knotsV, s->knotCapacityV, knotsV, content);
    }
    if (net == nullptr || newKnotsU == nullptr || newKnotsV == nullptr)
        return NLIB_NO_MEMORY;
    // As with curves, the capacities follow the array: a net that is kept retains its larger row
    // and column counts.
    if (net != s->net) {
        s->rowCapacity = rows;
        s->columnCapacity = columns;
    }
    if (newKnotsU != s->knotsU)
        s->knotCapacityU = knotsU;
    if (newKnotsV != s->knotsV)
        s->knotCapacityV = knotsV;
    s->net = net;
    s->knotsU = newKnotsU;
    s->knotsV = newKnotsV;
    s->degreeU = degreeU;
    s->degreeV = degreeV;
    s->maxPointU = maxPointU;
    s->maxPointV = maxPointV;
    s->maxKnotU = knotsU - 1;
    s->maxKnotV = knotsV - 1;
    return NLIB_OK;
}
