#include "CvPointFunctions.h"

#include "nlib/geometry.h"

point CvMakeVector(double x, double y, double z) {
    point v{};
    G_vecmak(x, y, z, &v);
    return v;
}

double Distance(const point& a, const point& b) {
    double distance = 0.0;
    G_dispop(&a, &b, &distance);
    return distance;
}
