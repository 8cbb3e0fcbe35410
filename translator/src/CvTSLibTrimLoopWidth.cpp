// AdjustToleranceForLoopWidth: the tolerances of a B-rep lowered to suit its narrowest face.

#include "CvTSLibIwFaceAssembler.h"

#include "CvCommon.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwVertex.h"

#include <cmath>
#include <limits>

namespace {

// Measures how wide each face of a B-rep is from points sampled along its edges, keeps the
// smallest width, and lowers the tolerance of the whole body when that width is under twenty
// tolerances. All measuring comes before the first write, so a face that cannot be measured ends
// the call with the body unchanged. Statuses are passed up as they come, 1000 meaning success.
constexpr char kSourceFile[] = "CvTSLibTrimLoopWidth.cpp";

// Points along every edge of face, each edge's curve over its natural interval, dense enough
// (a hundredth of the curve's length) to show the face's outline.
long CollectBoundaryPoints(const IwFace& face, IwTA<IwVector3d>& points) {
    IwTA<IwEdge*> edges;
    if (const long status = face.GetEdges(edges); status != 1000)
        return status;
    for (unsigned long i = 0; i < edges.GetSize(); ++i) {
        const IwCurve* curve = edges[i]->GetCurve();
        // An edge without a curve adds no points. If this leaves a face with none, the check at
        // the start of PointSetWidth catches it.
        if (curve == nullptr)
            continue;
        const IwExtent1d interval = curve->GetNaturalInterval();
        double length = 0.0;
        if (const long status = curve->ApproximateLength(interval, 5, length); status != 1000)
            return status;
        IwTA<IwVector3d> along;
        if (const long status = curve->Tessellate(interval, 0.01 * length, 20.0, 0, nullptr, along);
            status != 1000)
            return status;
        for (unsigned long k = 0; k < along.GetSize(); ++k)
            if (const long status = points.Add(along[k]); status != 1000)
                return status;
    }
    return 1000;
}

// The index of the point farthest from from.
unsigned long Farthest(const IwTA<IwVector3d>& points, const IwVector3d& from) {
    unsigned long best = 0;
    for (unsigned long i = 1; i < points.GetSize(); ++i)
        if ((points[i] - from).LengthSquared() > (points[best] - from).LengthSquared())
            best = i;
    return best;
}

// Twice the largest distance of a point from the line through the two points farthest apart
// (as found from the first point); 1007 when all points coincide.
long PointSetWidth(const IwTA<IwVector3d>& points, double& width) {
    if (const long status = cv_assert2(points.GetSize() > 0, kSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    const IwVector3d a = points[Farthest(points, points[0])];
    const IwVector3d b = points[Farthest(points, a)];
    const IwVector3d axis = b - a;
    const double lengthSquared = axis.LengthSquared();
    // Compares a squared length, so the limit is a distance of 1e-12. It also keeps the division
    // below away from zero.
    if (lengthSquared < 1e-24)
        return 1007;
    double largest = 0.0;
    // The cross product's length is the distance from the line times the axis length, hence the
    // division afterwards. Corners of a 10 by 1 rectangle give a diagonal axis, a largest distance
    // of about 0.995 and a width of about 1.99.
    for (unsigned long i = 0; i < points.GetSize(); ++i)
        largest = std::max(largest, (points[i] - a).Cross(axis).Length());
    width = 2.0 * largest / std::sqrt(lengthSquared);
    return 1000;
}

long NarrowestFaceWidth(const IwTA<IwFace*>& faces, double& narrowest) {
    // With no faces this value stands, and the caller then changes nothing.
    narrowest = std::numeric_limits<double>::max();
    for (unsigned long i = 0; i < faces.GetSize(); ++i) {
        IwTA<IwVector3d> points;
        if (const long status = CollectBoundaryPoints(*faces[i], points); status != 1000)
            return status;
        double width = 0.0;
        if (const long status = PointSetWidth(points, width); status != 1000)
            return status;
        narrowest = std::min(narrowest, width);
    }
    return 1000;
}

} // namespace

long AdjustToleranceForLoopWidth(IwBrep* brep) {
    if (brep == nullptr)
        return 1001;
    IwTA<IwFace*> faces;
    if (const long status = brep->GetFaces(faces); status != 1000)
        return status;
    double narrowest = 0.0;
    if (const long status = NarrowestFaceWidth(faces, narrowest); status != 1000)
        return status;
    // The factors 20 and 0.05 are reciprocal, so the body's tolerance can only go down here. With
    // tolerance 0.01 and width 0.1, 0.1 is below 0.2 and the new tolerance is 0.005.
    if (narrowest >= 20.0 * brep->GetTolerance())
        return 1000;
    const double tolerance = 0.05 * narrowest;
    IwTA<IwEdge*> edges;
    IwTA<IwVertex*> vertices;
    // From here the first failure skips the remaining steps, and whatever was already set keeps
    // the new value.
    long status = brep->SetTolerance(tolerance);
    for (unsigned long i = 0; status == 1000 && i < faces.GetSize(); ++i)
        status = faces[i]->SetTolerance(tolerance);
    if (status == 1000)
        status = brep->GetEdges(edges);
    for (unsigned long i = 0; status == 1000 && i < edges.GetSize(); ++i)
        status = edges[i]->SetTolerance(tolerance, 1);
    if (status == 1000)
        status = brep->GetVertices(vertices);
    for (unsigned long i = 0; status == 1000 && i < vertices.GetSize(); ++i)
        status = vertices[i]->SetTolerance(tolerance);
    return status;
}
