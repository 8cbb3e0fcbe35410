// Small vector arithmetic on points, used throughout the library.
#pragma once

#include "nlib/records.h"

#include <cmath>
#include <cstring>

namespace nlib {

// Vectors at most this long count as null.
constexpr double nullLength = 1e-12;

inline point add(const point& a, const point& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline point sub(const point& a, const point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline point scale(const point& a, double f) {
    return {a.x * f, a.y * f, a.z * f};
}
inline double dot(const point& a, const point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline point cross(const point& a, const point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const point& a) {
    return std::sqrt(dot(a, a));
}
inline double component(const point& p, int i) {
    return i == 0 ? p.x : i == 1 ? p.y : p.z;
}
inline void addScaled(hpoint& sum, double f, const hpoint& p) {
    sum.x += f * p.x;
    sum.y += f * p.y;
    sum.z += f * p.z;
    sum.w += f * p.w;
}

// A running sum of scaled homogeneous points, zero at first, held as the lane pairs (x, y) and
// (z, w): each term then takes one packed multiply and one packed add per pair. Every lane is
// rounded as addScaled rounds it, so the sum is the same to the bit.
class PackedSum {
public:
    void add(double f, const hpoint& p) {
        m_xy += f * load(&p.x);
        m_zw += f * load(&p.z);
    }
    void add(double f, const PackedSum& p) {
        m_xy += f * p.m_xy;
        m_zw += f * p.m_zw;
    }
    hpoint value() const { return hpoint{m_xy[0], m_xy[1], m_zw[0], m_zw[1]}; }

private:
    using Pair = double __attribute__((vector_size(16)));
    static Pair load(const double* two) {
        Pair pair;
        std::memcpy(&pair, two, sizeof pair);
        return pair;
    }
    Pair m_xy{0.0, 0.0};
    Pair m_zw{0.0, 0.0};
};

inline bool finitePoint(const point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The unit vectors along x and y; false when either is null.
inline bool unitAxes(const point& x, const point& y, point& ux, point& uy) {
    const double lx = length(x);
    const double ly = length(y);
    if (lx <= nullLength || ly <= nullLength)
        return false;
    ux = scale(x, 1.0 / lx);
    uy = scale(y, 1.0 / ly);
    return true;
}

} // namespace nlib

namespace nlib {

// The distance two points may be apart and still count as the same: 1e-9 of their size (at
// least 1e-9).
inline double coincidenceLimit(const point& a, const point& b) {
    const double size = std::fmax(
        1.0,
        std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)),
                  std::fmax(std::fabs(a.z),
                            std::fmax(std::fabs(b.x), std::fmax(std::fabs(b.y), std::fabs(b.z))))));
    return 1e-9 * size;
}

// Whether two points are the same within coincidenceLimit.
inline bool coincident(const point& a, const point& b) {
    return length(sub(a, b)) <= coincidenceLimit(a, b);
}

} // namespace nlib
