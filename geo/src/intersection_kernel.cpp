#include "intersection_kernel.h"

#include "angle_kernel.h"
#include "point_kernel.h"

short IntersectLineArc(const ARC& a, const LINE& l, G_POINT out[2]) {
    double angles[2];
    int found = CircleLineAngles(a.cir, l, angles);
    short kept = 0;
    for (int i = 0; i < found; ++i) {
        if (AngleInRange(angles[i], a.start, a.end))
            PolarPoint(out[kept++], a.cir.center, angles[i], a.cir.radius);
    }
    return found == 1 && kept == 1 ? 3 : kept;
}
