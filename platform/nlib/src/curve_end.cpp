// Moving an end point of a curve, with a change that fades out along the
// control polygon.
#include "curve_data.h"
#include "nlib/splitting.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>

namespace {

// Divides by the weight, so N_curmep refuses weights that are not positive before it calls this.
point euclidean(const hpoint& h) {
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// With p + 1 equal knots at an end the curve passes through its end control point, so moving that
// point moves the end of the curve exactly.
bool clampedAt(const nlib::CurveData& data, short end) {
    const std::vector<double>& U = data.knots;
    const std::size_t p = static_cast<std::size_t>(data.degree);
    if (end == 1)
        return std::all_of(U.begin(), U.begin() + p + 1, [&](double u) { return u == U.front(); });
    return std::all_of(U.end() - (p + 1), U.end(), [&](double u) { return u == U.back(); });
}

} // namespace

short N_curmep(const curve* c, const point* target, short end, double region, short form,
               const point* through, short shape, curve* out, stacks*, stacks* ws) {
    if (target == nullptr || through == nullptr || out == nullptr || (end != 1 && end != 2) ||
        form != 1 || shape != 1 || !nlib::finite(region) || region <= 0.0 ||
        !nlib::finitePoint(*target) || through->x != target->x || through->y != target->y ||
        through->z != target->z)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CURMEP");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_CURMEP");
    nlib::CurveData data = nlib::readCurve(c);
    if (!clampedAt(data, end))
        return nlib::fail(NLIB_BAD_KNOTS, "N_CURMEP");
    // The negated comparison also catches a weight that is not a number.
    if (std::any_of(data.points.begin(), data.points.end(),
                    [](const hpoint& h) { return !(h.w > 0.0) || !nlib::finite(h.w); }))
        return nlib::fail(NLIB_BAD_WEIGHT, "N_CURMEP");

    const long n = static_cast<long>(data.points.size()) - 1;
    auto at = [&](long i) -> hpoint& { return data.points[end == 1 ? i : n - i]; };
    // Distances and the displacement are measured on the unmoved polygon, so points already
    // shifted do not affect the shares of later ones.
    const std::vector<hpoint> original = data.points;
    auto before = [&](long i) { return euclidean(original[end == 1 ? i : n - i]); };
    const point delta = nlib::sub(*target, before(0));
    double along = 0.0;
    for (long i = 0; i <= n; ++i) {
        if (i > 0)
            along += nlib::length(nlib::sub(before(i), before(i - 1)));
        // The share falls linearly with the length along the control polygon: with region 10, a
        // point 4 along moves by 0.6 of delta. If the whole polygon is shorter than region, the
        // far end moves too.
        const double share = i == 0 ? 1.0 : 1.0 - along / region;
        // The length never shrinks, so no later point could have a positive share.
        if (share <= 0.0)
            break;
        hpoint& h = at(i);
        const point moved = nlib::add(euclidean(h), nlib::scale(delta, share));
        // The weight is kept and multiplied back in, so only the position changes.
        h = hpoint{moved.x * h.w, moved.y * h.w, moved.z * h.w, h.w};
    }
    return nlib::fail(nlib::writeCurve(data, out, ws), "N_CURMEP");
}
