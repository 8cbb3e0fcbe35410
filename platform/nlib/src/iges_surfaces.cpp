// Ruled surfaces and tabulated cylinders of the IGES entities, from the curves that define them.
#include "curve_data.h"
#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"
#include "nlib/surfaces.h"
#include "nlib/workspace.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>

namespace {

// A clamped copy of c over its range, raised to degree, in a record from scratch.
short clampedAtDegree(const curve* c, short degree, curve*& out, stacks* scratch) {
    // Both records belong to scratch, so the caller has nothing to release itself. out is set
    // before the work is done, which means it is usable just when the status is NLIB_OK.
    curve* clamped = S_getcus(scratch);
    out = S_getcus(scratch);
    if (clamped == nullptr || out == nullptr)
        return NLIB_NO_MEMORY;
    U_inicur(clamped);
    U_inicur(out);
    // These knots bound the domain also when the ends are not clamped: degree 2 with knots 0 to 6
    // and maxPoint 3 runs from 2 to 4.
    const double start = c->knots[c->degree];
    const double end = c->knots[c->maxPoint + 1];
    if (short status = N_toocsg(c, start, end, clamped, scratch, scratch))
        return status;
    return nlib::writeCurve(nlib::raiseDegree(nlib::readCurve(clamped), degree), out, scratch);
}

} // namespace

short N_igs118(const curve* c0, const curve* c1, surface* s, stacks* scratch, stacks* ws) {
    if (s == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS118");
    // Both curves are checked first because their degrees are read directly afterwards.
    for (const curve* c : {c0, c1}) {
        if (short status = nlib::checkCurve(c))
            return nlib::fail(status, "N_IGS118");
    }
    // The two curves become opposite rows of one net and must share a degree, so the lower one is
    // raised; a line and a cubic both go in as cubics.
    const short degree = std::max(c0->degree, c1->degree);
    curve* first = nullptr;
    curve* second = nullptr;
    short status = clampedAtDegree(c0, degree, first, scratch);
    if (status == NLIB_OK)
        status = clampedAtDegree(c1, degree, second, scratch);
    // Each step runs after the previous one succeeded, so first and second are complete records
    // here.
    if (status == NLIB_OK)
        status = N_cmsrls(first, second, 2, s, scratch, ws);
    return nlib::fail(status, "N_IGS118");
}

// Sweeps c along a straight line by ruling between it and a translated copy whose start point lies
// at end.
short N_igs122(const curve* c, const point* end, surface* s, stacks* ws) {
    if (end == nullptr || s == nullptr || !nlib::finitePoint(*end))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS122");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_IGS122");
    point start{};
    if (short status = N_curevn(c, c->knots[c->degree], 2, &start))
        return nlib::fail(status, "N_IGS122");
    const point shift = nlib::sub(*end, start);
    nlib::CurveData moved = nlib::readCurve(c);
    for (hpoint& h : moved.points) {
        // Coordinates are stored multiplied by the weight, so the shift is multiplied too. With w
        // = 2 and h.x = 6 the point lies at x = 3; a shift of 1 gives 8, which is x = 4. The
        // weights stay unchanged, so the copy keeps the shape of c.
        h.x += shift.x * h.w;
        h.y += shift.y * h.w;
        h.z += shift.z * h.w;
    }
    curve copy{};
    U_inicur(&copy);
    if (short status = nlib::writeCurve(moved, &copy, ws))
        return nlib::fail(status, "N_IGS122");
    return nlib::fail(N_cmsrls(c, &copy, 2, s, ws, ws), "N_IGS122");
}
