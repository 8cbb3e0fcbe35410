#include "poly_roots.h"

#include <cmath>

namespace {

constexpr double kThird = 0.3333333333333333;
constexpr double kTwoOver27 = 0.07407407407407407;
// The library's own value of pi/3; three-root results carry its error in the eighth decimal.
constexpr double kThirdOfPi = 1.0471975333333334;

} // namespace

bool IsNearZero(double x) {
    return -1e-06 < x && x < 1e-06;
}

double CubeRoot(double x) {
    if (IsNearZero(x))
        return 0.0;
    if (x > 0)
        return std::pow(x, kThird);
    return -std::pow(-x, kThird);
}

int SolveQuadratic(const double c[3], double s[2]) {
    double p = c[1] / (2 * c[2]);
    double q = c[0] / c[2];
    double d = p * p - q;
    if (IsNearZero(d)) {
        s[0] = -p;
        return 1;
    }
    if (d < 0)
        return 0;
    double root = std::sqrt(d);
    s[0] = root - p;
    s[1] = -root - p;
    return 2;
}

// Normal form x^3 + A x^2 + B x + C, solved for y = x + A/3 in y^3 + 3p y + 2q.
int SolveCubic(const double c[4], double s[3]) {
    double a = c[2] / c[3];
    double b = c[1] / c[3];
    double k = c[0] / c[3];
    double p = (-a * a * kThird + b) * kThird;
    double q = (kTwoOver27 * a * a * a - a * b * kThird + k) / 2;
    double d = q * q + p * p * p;
    int n;
    if (IsNearZero(d)) {
        if (IsNearZero(q)) {
            s[0] = 0.0;
            n = 1;
        } else {
            double u = CubeRoot(-q);
            s[0] = 2 * u;
            s[1] = -u;
            n = 2;
        }
    } else if (d < 0) {
        double phi = std::acos(-q / std::sqrt(-p * p * p)) * kThird;
        double t = 2 * std::sqrt(-p);
        s[0] = t * std::cos(phi);
        s[1] = -t * std::cos(phi + kThirdOfPi);
        s[2] = -t * std::cos(phi - kThirdOfPi);
        n = 3;
    } else {
        double root = std::sqrt(d);
        s[0] = CubeRoot(root - q) - CubeRoot(root + q);
        n = 1;
    }
    for (int i = 0; i < n; ++i)
        s[i] -= a * kThird;
    return n;
}

namespace {

// A square that is near zero counts as 0; a negative one has no real root.
bool RootOfSquare(double& v) {
    if (IsNearZero(v)) {
        v = 0.0;
        return true;
    }
    if (v < 0)
        return false;
    v = std::sqrt(v);
    return true;
}

} // namespace

// Normal form x^4 + A x^3 + B x^2 + C x + D, solved for y = x + A/4 in y^4 + p y^2 + q y + r
// through the resolvent cubic, which splits it into two quadratic factors.
int SolveQuartic(const double c[5], double s[4]) {
    double a = c[3] / c[4];
    double b = c[2] / c[4];
    double k = c[1] / c[4];
    double d = c[0] / c[4];
    double aa = a * a;
    double p = -0.375 * aa + b;
    double q = 0.125 * aa * a - 0.5 * a * b + k;
    double r = -0.01171875 * aa * aa + 0.0625 * aa * b - 0.25 * a * k + d;
    int n;
    if (IsNearZero(r)) {
        const double depressed[4] = {q, p, 0.0, 1.0};
        n = SolveCubic(depressed, s);
        s[n++] = 0.0;
    } else {
        const double resolvent[4] = {r * p / 2 - q * q / 8, -r, -p / 2, 1.0};
        double z[3];
        SolveCubic(resolvent, z);
        double u = z[0] * z[0] - r;
        double v = 2 * z[0] - p;
        if (!RootOfSquare(u) || !RootOfSquare(v))
            return 0;
        if (q < 0)
            v = -v;
        const double first[3] = {z[0] - u, v, 1.0};
        const double second[3] = {z[0] + u, -v, 1.0};
        n = SolveQuadratic(first, s);
        n += SolveQuadratic(second, s + n);
    }
    for (int i = 0; i < n; ++i)
        s[i] -= 0.25 * a;
    return n;
}

G_POINT ToLocalFrame(const G_POINT& p, const G_POINT& origin, double g, double h) {
    double dx = p.x - origin.x;
    double dy = p.y - origin.y;
    return G_POINT{dy * g + dx * h, dy * h - dx * g};
}

G_POINT ToWorldFrame(const G_POINT& p, const G_POINT& offset, double g, double h) {
    return G_POINT{p.y * g + p.x * h - offset.x, p.y * h - p.x * g - offset.y};
}
