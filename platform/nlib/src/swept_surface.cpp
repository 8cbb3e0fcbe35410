// Surfaces swept by a profile along a path, the profile carried by a rotation-minimizing frame.
#include "curve_data.h"
#include "derivatives.h"
#include "hermite_surface.h"
#include "nlib/approximation.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Axes = std::array<point, 3>;

// Steps the path is cut into, so 513 frames are stored. At turns the nearest stored frame at or
// before t the rest of the way, so this sets where those turns start, not the resolution of the
// fitted surface.
constexpr int kFrames = 512;

// Divides without a check, so callers must rule out a null vector first.
point unit(const point& v) {
    return nlib::scale(v, 1.0 / nlib::length(v));
}

// The turn about a x b carrying the unit vector a onto the unit vector b, applied to x; half a
// turn about an axis across a when they are opposite.
point turnOnto(const point& a, const point& b, const point& x) {
    const double c = nlib::dot(a, b);
    if (c < -1.0 + 1e-12) {
        // The helper is kept well away from a: with |a.x| below 0.9 the cross product is at least
        // about 0.43 long, otherwise at least 0.9, so unit has a sound length to divide by.
        const point helper = std::fabs(a.x) < 0.9 ? point{1, 0, 0} : point{0, 1, 0};
        const point n = unit(nlib::cross(a, helper));
        return nlib::sub(nlib::scale(n, 2.0 * nlib::dot(n, x)), x);
    }
    // v is the turn axis scaled by the sine of the angle. The factor 1 / (1 + c) replaces (1 - c)
    // / sine squared, which stays usable when a equals b; the branch above keeps 1 + c away from
    // zero.
    const point v = nlib::cross(a, b);
    return nlib::add(nlib::add(nlib::scale(x, c), nlib::cross(v, x)),
                     nlib::scale(v, nlib::dot(v, x) / (1.0 + c)));
}

// Here size is the squared length of across, which need not be a unit vector but must not be null.
// With across (2,0,0) and size 4, (1,1,0) becomes (-1,1,0).
point reflect(const point& x, const point& across, double size) {
    return nlib::sub(x, nlib::scale(across, 2.0 / size * nlib::dot(across, x)));
}

// The frames of the path at kFrames + 1 even parameters, by double reflection from the frame
// that turns ref onto the first tangent.
class PathFrames {
public:
    // Appends to both tables without clearing them, so it is to be run once per object, and At may
    // be used only after it returns NLIB_OK.
    short Build(const curve* path, const point& ref) {
        m_path = path;
        m_t0 = path->knots[path->degree];
        m_t1 = path->knots[path->maxPoint + 1];
        point previous{};
        point previousTangent{};
        for (int k = 0; k <= kFrames; ++k) {
            // The last step takes m_t1 itself, since PointAndTangent compares t with m_t1 and a
            // rounded value could fall on either side.
            const double t = k == kFrames ? m_t1 : m_t0 + (m_t1 - m_t0) * k / kFrames;
            point at{};
            point tangent{};
            if (short status = PointAndTangent(t, at, tangent))
                return status;
            Axes axes{};
            if (k == 0) {
                const Axes standard = {point{1, 0, 0}, point{0, 1, 0}, point{0, 0, 1}};
                for (int i = 0; i < 3; ++i)
                    axes[i] = turnOnto(ref, tangent, standard[i]);
            } else {
                axes = m_axes.back();
                // The first reflection swaps the previous path point with this one. Coincident
                // points give c1 zero, which reflect could not divide by.
                const point v1 = nlib::sub(at, previous);
                const double c1 = nlib::dot(v1, v1);
                point reflected = previousTangent;
                if (c1 > 0.0) {
                    for (point& axis : axes)
                        axis = reflect(axis, v1, c1);
                    reflected = reflect(previousTangent, v1, c1);
                }
                // The second reflection carries the reflected tangent onto the true one. On a
                // straight path with tangent (1,0,0) the first gives (-1,0,0), so v2 is (2,0,0)
                // and the axes return unchanged.
                const point v2 = nlib::sub(tangent, reflected);
                const double c2 = nlib::dot(v2, v2);
                if (c2 > 0.0) {
                    for (point& axis : axes)
                        axis = reflect(axis, v2, c2);
                }
            }
            m_tangents.push_back(tangent);
            m_axes.push_back(axes);
            previous = at;
            previousTangent = tangent;
        }
        return NLIB_OK;
    }

    // The point of the path at t and the axes of the frame there.
    short At(double t, point& at, Axes& axes) const {
        point tangent{};
        if (short status = PointAndTangent(t, at, tangent))
            return status;
        // Truncation picks the frame at or before t: over the range 0 to 2, t = 0.5 gives 128. The
        // clamp keeps a t slightly outside the range within the table.
        const int k =
            std::clamp(static_cast<int>((t - m_t0) / (m_t1 - m_t0) * kFrames), 0, kFrames);
        for (int i = 0; i < 3; ++i)
            axes[i] = turnOnto(m_tangents[k], tangent, m_axes[k][i]);
        return NLIB_OK;
    }

private:
    short PointAndTangent(double t, point& at, point& tangent) const {
        point ders[2];
        if (short status = nlib::curveDerivatives(m_path, t, t < m_t1 ? 1 : 2, 1, ders))
            return status;
        // A path that stands still at a sampled parameter has no direction to carry the frame
        // along, so the whole sweep fails.
        if (nlib::length(ders[1]) <= nlib::nullLength)
            return NLIB_DEGENERATE;
        at = ders[0];
        tangent = unit(ders[1]);
        return NLIB_OK;
    }

    const curve* m_path = nullptr;
    double m_t0 = 0.0;
    double m_t1 = 0.0;
    // Filled in step with m_axes: entry k of both belongs to the same parameter.
    std::vector<point> m_tangents;
    std::vector<Axes> m_axes;
};

} // namespace

short N_ascsws(const curve* path, const curve* profile, const point* ref, short option1,
               short option2, double twist, short option3, short option4, double tolerance,
               surface* out, stacks* ws) {
    // Only this one combination of options is supported. Writing !(tolerance > 0.0) also refuses
    // NaN.
    if (out == nullptr || ref == nullptr || option1 != 0 || option2 != 0 || twist != 0.0 ||
        option3 != 3 || option4 != 1 || !(tolerance > 0.0) || !nlib::finitePoint(*ref) ||
        nlib::length(*ref) <= nlib::nullLength)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_ASCSWS");
    for (const curve* c : {path, profile}) {
        if (short status = nlib::checkCurve(c))
            return nlib::fail(status, "N_ASCSWS");
    }
    PathFrames frames;
    // The direction ref of profile space ends up along the path tangent; turnOnto needs it at unit
    // length.
    if (short status = frames.Build(path, unit(*ref)))
        return nlib::fail(status, "N_ASCSWS");
    const double p0 = profile->knots[profile->degree];
    const double p1 = profile->knots[profile->maxPoint + 1];
    const auto sweep = [&](double v, double u, point& p) -> short {
        point local[1];
        if (short status = nlib::curveDerivatives(profile, u, u < p1 ? 1 : 2, 0, local))
            return status;
        point at{};
        Axes axes{};
        if (short status = frames.At(v, at, axes))
            return status;
        // Profile coordinates are taken along the frame axes from the path point, so the profile's
        // origin travels on the path itself and its size never changes.
        p = nlib::add(at, nlib::add(nlib::add(nlib::scale(axes[0], local[0].x),
                                              nlib::scale(axes[1], local[0].y)),
                                    nlib::scale(axes[2], local[0].z)));
        return NLIB_OK;
    };
    // The path range comes first, matching the order (v, u) of the sweep arguments.
    const nlib::ParameterRectangle r{path->knots[path->degree], path->knots[path->maxPoint + 1], p0,
                                     p1};
    return nlib::fail(nlib::fitHermiteSurface(sweep, r, tolerance, out, ws), "N_ASCSWS");
}
