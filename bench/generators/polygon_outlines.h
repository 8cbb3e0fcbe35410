#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Closed polygon outlines of chosen kinds and sizes, as runs of x, y pairs whose last vertex
// repeats the first, for the polygon benchmarks and the tests that compare two ways of computing
// the same result. The same seed gives the same outline on every machine.

namespace outlines {

// SplitMix64: a small generator whose sequence is fixed by its seed.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // Uniform integer in [0, n).
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

using Outline = std::vector<double>;

inline constexpr double kTurn = 6.283185307179586;

inline void Add(Outline& o, double x, double y) {
    o.push_back(x);
    o.push_back(y);
}

inline void Close(Outline& o) {
    Add(o, o[0], o[1]);
}

inline int Vertices(const Outline& o) {
    return static_cast<int>(o.size() / 2);
}

// n vertices at the angles 2 pi i / n about (cx, cy), at the radius that radius(i) gives.
template <class Radius> Outline Radial(int n, double cx, double cy, Radius radius) {
    Outline o;
    o.reserve(2 * static_cast<size_t>(n + 1));
    for (int i = 0; i < n; ++i) {
        double a = kTurn * i / n;
        double r = radius(i);
        Add(o, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    Close(o);
    return o;
}

// A regular outline of n vertices; Star(2 n) with the same centre and radius shares every one
// of them exactly.
inline Outline Regular(int n, double cx, double cy, double r) {
    return Radial(n, cx, cy, [r](int) { return r; });
}

// A smooth, gently wavy outline of n vertices.
inline Outline Smooth(int n, double cx, double cy, double r) {
    return Radial(n, cx, cy, [n, r](int i) {
        double a = kTurn * i / n;
        return r * (1 + 0.1 * std::sin(3 * a) + 0.05 * std::cos(5 * a));
    });
}

// A convex outline: n vertices on a circle, at slightly uneven angles.
inline Outline Convex(int n, double cx, double cy, double r, Random& random) {
    Outline o;
    double step = kTurn / n;
    for (int i = 0; i < n; ++i) {
        double a = step * (i + 0.4 * random.Unit());
        Add(o, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    Close(o);
    return o;
}

// A star-shaped outline of n vertices at radii r (0.8 + 0.2 u), u uniform in [0, 1): the
// random-spike outline.
inline Outline Spikes(int n, double cx, double cy, double r, Random& random) {
    return Radial(n, cx, cy, [r, &random](int) { return r * (0.8 + 0.2 * random.Unit()); });
}

// A concave star of n vertices alternating between the radii r and r / 2.
inline Outline Star(int n, double cx, double cy, double r) {
    return Radial(n, cx, cy, [r](int i) { return i % 2 == 0 ? r : r / 2; });
}

// A ring between the radii r and r / 2 as one outline: the outer circle, in along a slit, the
// inner circle the other way round, and out along the slit again.
inline Outline Ring(int n, double cx, double cy, double r) {
    Outline o;
    int half = n / 2;
    for (int i = 0; i <= half; ++i) {
        double a = kTurn * i / half;
        Add(o, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    for (int i = half; i >= 0; --i) {
        double a = kTurn * i / half;
        Add(o, cx + r / 2 * std::cos(a), cy + r / 2 * std::sin(a));
    }
    Close(o);
    return o;
}

// Squares of side s in a diagonal row from (x, y), each touching the next at one corner, walked
// as one outline that passes every touching corner twice.
inline Outline TouchingSquares(int squares, double x, double y, double s) {
    Outline o;
    for (int k = 0; k < squares; ++k) {
        Add(o, x + k * s, y + k * s);
        Add(o, x + (k + 1) * s, y + k * s);
    }
    Add(o, x + squares * s, y + squares * s);
    for (int k = squares - 1; k >= 0; --k) {
        Add(o, x + k * s, y + (k + 1) * s);
        Add(o, x + k * s, y + k * s);
    }
    return o;
}

// An axis-parallel skyline on whole units: columns of random heights between 1 and h on a
// base line from (x, y), so that two skylines share long collinear stretches.
inline Outline Skyline(int columns, double x, double y, int h, Random& random) {
    Outline o;
    Add(o, x, y);
    for (int k = 0; k < columns; ++k) {
        double top = y + 1 + random.Below(h);
        Add(o, x + k, top);
        Add(o, x + k + 1, top);
    }
    Add(o, x + columns, y);
    Close(o);
    return o;
}

// The operands of the polygon set benchmark: two smooth or two random-spike outlines of n
// vertices about radius 1e6, the second centred 0.15 R and 0.1 R away from the first, every
// coordinate rounded to a whole unit so that a library on integer coordinates sees the same
// outlines.
enum class PairShape { kSmooth, kSpikes };

struct Pair {
    Outline a;
    Outline b;
};

inline Pair OverlappingPair(PairShape shape, int n) {
    constexpr double kRadius = 1e6;
    Random random(static_cast<std::uint64_t>(n));
    double dx = 0.15 * kRadius;
    double dy = 0.1 * kRadius;
    Pair pair = shape == PairShape::kSmooth
                    ? Pair{Smooth(n, 0, 0, kRadius), Smooth(n, dx, dy, kRadius)}
                    : Pair{Spikes(n, 0, 0, kRadius, random), Spikes(n, dx, dy, kRadius, random)};
    for (Outline* o : {&pair.a, &pair.b}) {
        for (double& v : *o)
            v = std::round(v);
    }
    return pair;
}

} // namespace outlines
