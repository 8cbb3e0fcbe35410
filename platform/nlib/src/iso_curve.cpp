// Iso-parameter curves of surfaces.
#include "iso_curve.h"

#include "basis.h"
#include "nlib/splitting.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

// Evaluates the basis of the fixed direction once and applies it to each line of the net across
// the running direction. out is left alone when a status other than NLIB_OK is returned.
short nlib::isoCurve(const surface* s, short dir, double value, short side, CurveData& out) {
    if (dir != 1 && dir != 2)
        return NLIB_BAD_ARGUMENT;
    const bool alongU = dir == 1;
    // The fixed direction's data, and the running direction's.
    const double* fixedKnots = alongU ? s->knotsV : s->knotsU;
    const long fixedN = alongU ? s->maxPointV : s->maxPointU;
    const short fixedP = alongU ? s->degreeV : s->degreeU;
    const long runningN = alongU ? s->maxPointU : s->maxPointV;
    long span = 0;
    double t = value;
    if (short status = locateParameter(fixedKnots, fixedN, fixedP, side, t, span))
        return status;
    // At most fixedP + 1 basis functions are nonzero on a span, so this many net points enter each
    // sum.
    std::vector<double> basis(static_cast<std::size_t>(fixedP + 1));
    basisDerivatives(fixedKnots, span, fixedP, t, 0, basis.data());
    out = CurveData{};
    out.degree = alongU ? s->degreeU : s->degreeV;
    // The points start at zero in all four components because addScaled accumulates into them.
    out.points.assign(static_cast<std::size_t>(runningN + 1), hpoint{0, 0, 0, 0});
    for (long i = 0; i <= runningN; ++i) {
        for (int k = 0; k <= fixedP; ++k) {
            // With span 4 and degree 2 the net indices are 2, 3 and 4. The sums include the
            // weights, which keeps the curve exact for rational surfaces.
            const long j = span - fixedP + k;
            addScaled(out.points[i], basis[k], alongU ? s->net[i][j] : s->net[j][i]);
        }
    }
    const double* runningKnots = alongU ? s->knotsU : s->knotsV;
    const long runningM = alongU ? s->maxKnotU : s->maxKnotV;
    // runningM is the highest knot index, hence the 1 added for the end of the copy.
    out.knots.assign(runningKnots, runningKnots + runningM + 1);
    return NLIB_OK;
}

short N_tooscx(const surface* s, double value, short dir, curve* c, stacks* ws) {
    if (c == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_TOOSCX");
    // isoCurve reads the record without testing it, so this check has to come first. Note that
    // value and dir change places in the call.
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_TOOSCX");
    nlib::CurveData data;
    if (short status = nlib::isoCurve(s, dir, value, 2, data))
        return nlib::fail(status, "N_TOOSCX");
    return nlib::fail(nlib::writeCurve(data, c, ws), "N_TOOSCX");
}
