// Refining a curve without changing it: knot insertion and degree raising.
#include "curve_data.h"
#include "nlib/splitting.h"
#include "record_check.h"
#include "status.h"

short N_curins(const curve* c, double u, short times, curve* out, stacks* ws) {
    if (out == nullptr || !nlib::finite(u) || times < 1)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CURINS");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_CURINS");
    nlib::CurveData data = nlib::readCurve(c);
    // Only parameters strictly inside the range are taken; an end is refused even where its
    // multiplicity is below the degree.
    if (!(u > data.knots[data.degree] && u < data.knots[data.points.size()]))
        return nlib::fail(NLIB_OUT_OF_RANGE, "N_CURINS");
    // insertKnot relies on this limit: in a cubic, a knot present twice can be inserted once more
    // but not twice.
    if (nlib::knotMultiplicity(data.knots, u) + times > data.degree)
        return nlib::fail(NLIB_BAD_SIZE, "N_CURINS");
    nlib::insertKnot(data, u, times);
    return nlib::fail(nlib::writeCurve(data, out, ws), "N_CURINS");
}

short N_curele(const curve* c, short degree, curve* out, stacks* ws) {
    if (out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CURELE");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_CURELE");
    if (degree < c->degree || degree > nlib::maxDegree)
        return nlib::fail(NLIB_BAD_DEGREE, "N_CURELE");
    const nlib::CurveData data = nlib::readCurve(c);
    // At an unchanged degree the knots are written as they are, even if unclamped.
    if (degree == data.degree)
        return nlib::fail(nlib::writeCurve(data, out, ws), "N_CURELE");
    // raiseDegree slices segments from the first control point on, which needs a clamped curve;
    // cutting over the full range provides one without changing the shape.
    nlib::CurveData clamped;
    if (short status =
            nlib::cutCurve(data, data.knots[data.degree], data.knots[data.points.size()], clamped))
        return nlib::fail(status, "N_CURELE");
    return nlib::fail(nlib::writeCurve(nlib::raiseDegree(clamped, degree), out, ws), "N_CURELE");
}
