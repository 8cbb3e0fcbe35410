/*
 * Fits parameters to knot vectors and tests whether a curve in a parameter plane is a straight
 * line of constant x or y. Parameters are pulled onto the knot range and onto knots they almost
 * hit, so that later cuts fall exactly on them. The knots must be in ascending order.
 */
#include "CvNlibCurve.h"

#include "nlib/access.h"
#include "nlib/geometry.h"
#include "nlib/points.h"

#include <algorithm>
#include <cmath>

void CvAdjustIfNearKnot(unsigned count, const double* knots, double& t) {
    if (count == 0)
        return;
    if (t < knots[0]) {
        t = knots[0];
        return;
    }
    if (t > knots[count - 1]) {
        t = knots[count - 1];
        return;
    }
    // The tolerance grows with the parameter: 1e-9 for t = 0.5, but 2e-6 for t = 2000.
    const double tolerance = 1e-9 * std::max(std::fabs(t), 1.0);
    for (unsigned i = 0; i < count; ++i) {
        if (std::fabs(knots[i] - t) <= tolerance) {
            t = knots[i];
            return;
        }
    }
}

void CvAdjustIfNearKnot(curve* c, double& t) {
    long lastKnot = -1;
    double* knots = nullptr;
    if (U_curbre(c, nullptr, nullptr, nullptr, &lastKnot, &knots) != 0)
        return;
    CvAdjustIfNearKnot(static_cast<unsigned>(lastKnot + 1), knots, t);
}

void AdjustParametersToKnotVector(unsigned degree, unsigned count, const double* knots,
                                  double& start, double& end) {
    CvAdjustIfNearKnot(count, knots, start);
    CvAdjustIfNearKnot(count, knots, end);
    // Every knot vector of a valid curve has at least 2 (degree + 1) knots.
    if (count < 2 * degree + 2)
        return;
    // The curve is defined only between these two knots. For degree 2 and knots 0, 1, 2, 3, 4, 5
    // that is 2 to 3, so a start of 0.5 becomes 2.
    start = std::max(start, knots[degree]);
    end = std::min(end, knots[count - degree - 1]);
}

bool CvTestForIsoCurve(const curve* uv, double tolerance) {
    long n = 0;
    hpoint* points = nullptr;
    // The record is only read.
    if (U_curpol(const_cast<curve*>(uv), &n, &points) != 0)
        return false;
    point first{};
    point last{};
    A_euclid(&points[0], &first);
    A_euclid(&points[n], &last);
    // One coordinate has to agree at both ends; the line is refused only if both differ.
    if (std::fabs(first.x - last.x) > tolerance && std::fabs(first.y - last.y) > tolerance)
        return false;
    for (long i = 1; i < n; ++i) {
        point p{};
        A_euclid(&points[i], &p);
        double distance = 0.0;
        if (G_disqab(&p, &first, &last, &distance) == 1 || distance < 0.0 || distance > tolerance)
            return false;
    }
    return true;
}
