#include "CvTSLibPassTopology.h"

#include "IwVertex.h"

#include <cmath>
#include <utility>

namespace {

// Two distances match when they differ by less than this.
constexpr double kMatch = 0.00001;

bool Matches(double a, double b) {
    return std::fabs(a - b) < kMatch;
}

} // namespace

long ConvertVerticesToSystem(const IwTA<IwVertex*>& vertices, IwVector3d& origin, IwVector3d& xAxis,
                             IwVector3d& yAxis, IwVector3d& zAxis) {
    if (vertices.GetSize() != 4)
        return 1001;
    IwVector3d p[4];
    for (unsigned i = 0; i < 4; ++i) {
        if (!vertices[i])
            return 1001;
        p[i] = vertices[i]->GetPoint();
    }
    double r = 1e50;
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned j = i + 1; j < 4; ++j)
            r = std::fmin(r, p[i].DistanceBetween(p[j]));
    }
    const double d = 2.0 * r;
    // The origin is the vertex whose distances to all the others are r or 2r.
    auto near = [&](unsigned i, unsigned j) {
        const double distance = p[i].DistanceBetween(p[j]);
        return Matches(distance, r) || Matches(distance, d);
    };
    const unsigned s = near(0, 1) ? (near(0, 2) ? 0 : 1) : (near(2, 0) ? 2 : 3);
    unsigned xPoint = s;
    for (unsigned j = 0; j < 4; ++j) {
        if (j != s && Matches(p[s].DistanceBetween(p[j]), d))
            xPoint = j;
    }
    if (xPoint == s)
        return 1001;
    unsigned others[2];
    unsigned count = 0;
    for (unsigned j = 0; j < 4; ++j) {
        if (j != s && j != xPoint)
            others[count++] = j;
    }
    origin = p[s];
    xAxis = (p[xPoint] - origin) * 0.5;
    yAxis = p[others[0]] - origin;
    zAxis = p[others[1]] - origin;
    // The last two in index order need not be y then z: make the system right-handed.
    if ((xAxis.Cross(yAxis) - zAxis).LengthSquared() > r)
        std::swap(yAxis, zAxis);
    long status = xAxis.Unitize();
    if (status == 1000)
        status = yAxis.Unitize();
    if (status == 1000)
        status = zAxis.Unitize();
    return status;
}
