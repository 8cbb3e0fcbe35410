#pragma once

// Kit geometry and carriers for the kit-side tests: B-spline lines, arcs and free curves made
// through NLib, square sheets over plane patches, and carrier B-reps with their markers.

#include "CvGTIgesIdentifier.h"
#include "CvNlibObject.h"
#include "CvNlibStack.h"
#include "CvTSLibAttributes.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwBrep.h"
#include "IwFace.h"
#include "IwLongAttribute.h"
#include "nlib/builders.h"
#include "nlib/conics.h"

#include <vector>

namespace sx::test {

inline point ToPoint(const IwVector3d& v) {
    return {v.x, v.y, v.z};
}

// The straight B-spline from a to b.
inline IwBSplineCurve* Line(const IwContext& context, const IwVector3d& a, const IwVector3d& b) {
    IwBSplineCurve* line = nullptr;
    IwBSplineCurve::CreateLineSegment(context, 3, a, b, line);
    return line;
}

// The circular arc about centre in the plane of x and y, from angle a0 to a1 (degrees, from x
// towards y), as a rational quadratic B-spline.
inline IwBSplineCurve* Arc(const IwContext& context, const IwVector3d& centre, const IwVector3d& x,
                           const IwVector3d& y, double radius, double a0, double a1) {
    CvNlibStack workspace;
    curve* record = nullptr;
    MakeRawCurve(workspace(), record);
    const point c = ToPoint(centre);
    const point px = ToPoint(x);
    const point py = ToPoint(y);
    if (N_concir(&c, &px, &py, radius, a0, a1, 2, record, workspace()) != 0)
        return nullptr;
    return new (context) IwBSplineCurve(3, record);
}

// The clamped non-rational B-spline of degree through the control points.
inline IwBSplineCurve* Spline(const IwContext& context, unsigned degree,
                              const std::vector<IwVector3d>& controls) {
    CvNlibStack workspace;
    curve* record = nullptr;
    MakeRawCurve(workspace(), record);
    const long last = static_cast<long>(controls.size()) - 1;
    std::vector<double> knots;
    for (unsigned i = 0; i <= degree; ++i)
        knots.push_back(0.0);
    for (long i = 1; i + static_cast<long>(degree) <= last; ++i)
        knots.push_back(static_cast<double>(i));
    const double end = static_cast<double>(last - static_cast<long>(degree) + 1);
    for (unsigned i = 0; i <= degree; ++i)
        knots.push_back(end);
    std::vector<double> weights(controls.size(), 1.0);
    std::vector<point> points;
    for (const IwVector3d& p : controls)
        points.push_back(ToPoint(p));
    const double range[2] = {0.0, end};
    if (N_igs126(last, static_cast<short>(degree), knots.data(), weights.data(), points.data(),
                 range, record, workspace()) != 0)
        return nullptr;
    return new (context) IwBSplineCurve(3, record);
}

// A B-rep holding one square face of side size in the plane z = height, its corner at
// (x, y, height), with tolerance tolerance.
inline IwBrep* Sheet(const IwContext& context, double x, double y, double size, double height,
                     double tolerance = 0.001) {
    CvNlibStack workspace;
    surface* record = nullptr;
    MakeRawSurface(workspace(), record);
    const minmaxbox box{x, x + size, y, y + size, height, height};
    if (N_igs108(0.0, 0.0, 1.0, height, &box, record, workspace()) != 0)
        return nullptr;
    auto* plane = new (context) IwBSplineSurface(record);
    auto* brep = new (context) IwBrep(tolerance);
    IwFace* face = nullptr;
    if (brep->CreateFaceFromSurface(plane, plane->GetNaturalUVDomain(), face) != 1000) {
        delete plane;
        delete brep;
        return nullptr;
    }
    return brep;
}

// A B-rep holding one shell vertex at p.
inline IwBrep* PointBrep(const IwContext& context, const IwVector3d& p) {
    auto* brep = new (context) IwBrep(0.001);
    IwShell* shell = nullptr;
    IwVertex* vertex = nullptr;
    brep->MakeShellVertex(nullptr, p, shell, vertex);
    return brep;
}

inline unsigned long FaceCount(const IwBrep& brep) {
    IwTA<IwFace*> faces;
    brep.GetFaces(faces);
    return faces.GetSize();
}

// Gives object the identifier attribute of entity number de.
inline void MarkIdentifier(IwAObject& object, unsigned de) {
    auto* id = new (object.GetContext()) CvTSLibIdAttribute(CvTSLibIdentifierId, IW_AB_COPY);
    id->SetId(new CvGTIgesIdentifier(de));
    object.AddAttribute(id);
}

// Gives object the object-kind marker of kind.
inline void MarkKind(IwAObject& object, long kind) {
    object.AddAttribute(new (object.GetContext())
                            IwLongAttribute(CvTSLibObjectKindId, IW_AB_COPY, kind));
}

// An empty carrier B-rep of kind (none for 0) named by entity number de (none for 0).
inline IwBrep* Carrier(const IwContext& context, long kind, unsigned de) {
    auto* carrier = new (context) IwBrep(0.001);
    if (kind != 0)
        MarkKind(*carrier, kind);
    if (de != 0)
        MarkIdentifier(*carrier, de);
    return carrier;
}

} // namespace sx::test
