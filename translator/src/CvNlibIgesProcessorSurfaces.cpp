/*
 * Turns surface entries into library surfaces, from planes and ruled, revolved, tabulated and
 * offset surfaces to cylinders, cones, spheres and tori. Each handler reads its values in file
 * order through one iterator, resolves pointers to curves, points, directions or surfaces through
 * the context, creates a surface and sets its geometry. Most then pass the surface and the
 * resulting status to a shared finishing method, which either stores the surface or deletes it and
 * reports the reason. The iterator must stand just after the entity's own values at that moment,
 * because finishing takes it over from there.
 */
#include "CvIgesParameterValues.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibIgesProcessorShared.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceFromCurves.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvStdAutoPtr.h"

#include "nlib/builders.h"

#include <cmath>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibIgesProcessor";
// Radians per degree.
constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

// The context may answer a curve pointer with a point and flags that in `isPoint`. `c` may already
// be set when this is refused, so callers may use it only after status 1000.
long CvNlibIgesProcessor::ReadCurvePointer(CvFFDIterator& it, CvNlibCurve*& c) {
    unsigned de = 0;
    long status = ReadPointer(it, de);
    bool isPoint = false;
    if (status != 1000 || (status = m_context->GetCurve(de, c, isPoint)) != 1000)
        return status;
    return isPoint ? Refuse("Surface refused: a point where a curve belongs") : 1000;
}

// Resolves a pointer to a point entity and copies its coordinates out. `location` is untouched on
// failure, and the caller holds no link to the stored point.
long CvNlibIgesProcessor::ReadLocation(CvFFDIterator& it, point& location) {
    unsigned de = 0;
    CvNlibPoint* p = nullptr;
    long status = ReadPointer(it, de);
    if (status != 1000 || (status = m_context->GetPoint(de, p)) != 1000)
        return status;
    location = p->GetPoint();
    return 1000;
}

long CvNlibIgesProcessor::ReadDirection(CvFFDIterator& it, point& direction) {
    unsigned de = 0;
    const long status = ReadPointer(it, de);
    return status != 1000 ? status : GetDirection(de, direction);
}

// The axis has to be read before this call, since the reference direction is resolved against it
// into the x and y axes. The handlers below call it for form 1 only.
long CvNlibIgesProcessor::ReadReferenceAxes(CvFFDIterator& it, const point& axis, point& xAxis,
                                            point& yAxis) {
    unsigned de = 0;
    const long status = ReadPointer(it, de);
    return status != 1000 ? status : GetAxesFromReference(de, axis, xAxis, yAxis);
}

// Common end of the handlers for 190 to 198. They treat each form other than 1 like form 0, so an
// unknown form is caught only here, after the surface has been set.
long CvNlibIgesProcessor::FinishAnalyticSurface(CvNlibSurface* s, long setStatus,
                                                CvFFDIterator& it) {
    const int form = m_entry->formNumber;
    // A status that already failed is kept; only success is replaced by 1001. Form 2 with a
    // well-made surface thus arrives as 1001, and the surface is deleted instead of stored.
    if (form != 0 && form != 1)
        return FinishMadeSurface(s, setStatus == 1000 ? 1001 : setStatus, it,
                                 "Analytic surface refused: form other than 0 and 1");
    return FinishMadeSurface(s, setStatus, it,
                             "Analytic surface refused: its values do not make one");
}

// The coefficients describe the plane a*x + b*y + c*z = d. Form 0 gives an unbounded plane, form 1
// one trimmed by a boundary curve, and other forms, -1 included, are refused before further values
// are read.
long CvNlibIgesProcessor::Process108() {
    CvFFDIterator it = ParameterIterator();
    double abcd[4];
    long status = ReadReals(it, abcd, 4);
    if (status != 1000)
        return status;
    const double a = abcd[0], b = abcd[1], c = abcd[2], d = abcd[3];
    switch (m_entry->formNumber) {
    case 0:
        return Process108Unbounded(it, a, b, c, d);
    case 1:
        break;
    default:
        return Refuse("Plane refused: form other than 0 and 1");
    }
    CvNlibCurve* boundary = nullptr;
    if ((status = ReadCurvePointer(it, boundary)) != 1000)
        return status;
    // The boundary's box tells N_igs108 how large a piece of the plane to build, so it must be
    // filled in first. The trim loop later cuts that piece to the curve itself.
    minmaxbox box{};
    surface* built = nullptr;
    if ((status = boundary->GetMinMaxBox(box)) != 1000 || (status = MakeRawSurface(built)) != 1000)
        return status;
    if (N_igs108(a, b, c, d, &box, built, m_workspace) != 0)
        return Refuse("Bounded plane refused: no normal, or a boundary without extent across it");
    auto* base = new CvNlibSURFACE(built, m_workspace);
    if ((status = CvIgesMade(base)) != 1000)
        return status;
    // The base belongs to the trimmed surface once that exists. Before that point the base is
    // deleted by hand; afterwards only `trimmed` is deleted, as deleting both would free the base
    // twice.
    auto* trimmed = new CvNlibTrimmedSurface(base, true);
    if ((status = CvIgesMade(trimmed)) != 1000) {
        delete base;
        return status;
    }
    // The boundary stays the stored curve's: the loop does not own it.
    auto* loop = new CvNlibTrimLoop(boundary, nullptr, 2, false);
    // The four values skipped are the location's three coordinates and the display size, which
    // only the unbounded form uses. They must still be passed so that finishing starts at the
    // right value.
    if ((status = CvIgesMade(loop)) != 1000 ||
        (status = trimmed->AddOuterTrimLoop(loop, true)) != 1000 ||
        (status = SkipValues(it, 4)) != 1000) {
        delete trimmed;
        return status;
    }
    return FinishAndStore(trimmed, it);
}

// Prefers a plane whose origin lies at the given location, and falls back on the coefficients
// alone when that location is too far off the plane. The value skipped first is the boundary
// pointer, which form 0 does not use.
long CvNlibIgesProcessor::Process108Unbounded(CvFFDIterator& it, double a, double b, double c,
                                              double d) {
    point location{};
    long status = SkipValues(it, 1);
    if (status != 1000 || (status = ReadPoint(it, location)) != 1000)
        return status;
    CvStdAutoPtr<CvNlibPlane> plane(new CvNlibPlane);
    if ((status = CvIgesMade(plane.get())) != 1000)
        return status;
    // Both tolerances scale with `s`, so multiplying all four coefficients by the same factor does
    // not change which branch is taken. A zero normal gives `s` = 0, fails the strict comparison
    // and ends in the coefficient branch, where SetPlane's status decides.
    const double s = std::fabs(a) + std::fabs(b) + std::fabs(c);
    const double residual = std::fabs(a * location.x + b * location.y + c * location.z - d);
    if (0.001 * s > residual) {
        // The squared length of the normal divides the next step, so a tiny one is refused first.
        // A normal of (1e-6,0,0) gives 1e-12, below the limit.
        const double e = a * a + b * b + c * c;
        if (e < 1e-10)
            return Refuse("Plane refused: its normal is all but zero");
        // Moves the location along the normal onto the plane. For 0, 0, 2, 10 and location
        // (1,1,5.0005) the residual 0.001 is below 0.002, `w` is -0.00025 and z becomes 5.0005 -
        // 0.0005 = 5.
        const double w = (d - a * location.x - b * location.y - c * location.z) / e;
        location = point{location.x + w * a, location.y + w * b, location.z + w * c};
        const double left = std::fabs(a * location.x + b * location.y + c * location.z - d);
        // Checks the projection with a much tighter tolerance than the one that let the location
        // in: 1e-8 of `s` instead of 0.001.
        if ((status = cv_assert2(1e-8 * s > left, kSourceFile, __LINE__, 1005)) != 1000)
            return status;
        // The frame keeps the projected location as its origin; the branch below passes only the
        // coefficients, so the location is lost there.
        CvCoordinateSystem system;
        if ((status = system.SetSystemNormal(location, point{a, b, c})) != 1000 ||
            (status = plane->SetPlane(system)) != 1000)
            return RefuseIfRefused(status, "Plane refused: no frame at its location");
    } else if ((status = plane->SetPlane(a, b, c, d)) != 1000) {
        return RefuseIfRefused(status, "Plane refused: its normal is zero");
    }
    // The size follows the location in the entry, so it is read on both branches. It goes into an
    // attribute and does not affect the plane's geometry.
    double size = 0;
    if ((status = ReadReal(it, size)) != 1000)
        return status;
    auto* display = new CvNlibPlaneDisplaySize;
    if ((status = CvIgesMade(display)) != 1000)
        return status;
    display->SetPlaneDisplaySize(size);
    plane->AddAttribute(display);
    // The smart pointer covers all returns above, and the plane is released only as it is handed
    // on for storing.
    return FinishAndStore(plane.release(), it);
}

// The value after the reverse flag is read past and has no effect on the surface. The surface is
// created only after all reads succeeded, so the early return has nothing to free.
long CvNlibIgesProcessor::Process118() {
    CvFFDIterator it = ParameterIterator();
    CvNlibCurve* first = nullptr;
    CvNlibCurve* second = nullptr;
    unsigned reverse = 0;
    long status = ReadCurvePointer(it, first);
    if (status != 1000 || (status = ReadCurvePointer(it, second)) != 1000 ||
        (status = ReadUnsigned(it, reverse)) != 1000 || (status = SkipValues(it, 1)) != 1000)
        return status;
    auto* ruled = new CvNlibRuledSurface;
    if ((status = CvIgesMade(ruled)) != 1000)
        return status;
    // The form number goes to Create unchecked here, so whether a form is acceptable is left to
    // Create's status.
    status = ruled->Create(first, second, static_cast<unsigned>(m_entry->formNumber), reverse);
    return FinishMadeSurface(ruled, status, it,
                             "Ruled surface refused: its curves do not make one");
}

// Both angles reach Create as they were read, start value first, with no conversion; compare the
// cone, whose angle may need one.
long CvNlibIgesProcessor::Process120() {
    CvFFDIterator it = ParameterIterator();
    CvNlibCurve* axis = nullptr;
    CvNlibCurve* generatrix = nullptr;
    double angles[2];
    long status = ReadCurvePointer(it, axis);
    if (status != 1000 || (status = ReadCurvePointer(it, generatrix)) != 1000 ||
        (status = ReadReals(it, angles, 2)) != 1000)
        return status;
    auto* revolved = new CvNlibSurfaceOfRevolution;
    if ((status = CvIgesMade(revolved)) != 1000)
        return status;
    status = revolved->Create(axis, generatrix, angles[0], angles[1]);
    return FinishMadeSurface(revolved, status, it,
                             "Surface of revolution refused: its axis or angles do not make one");
}

// `end` is given as plain coordinates in the entry, not as a pointer, so it is read with ReadPoint
// and not ReadLocation.
long CvNlibIgesProcessor::Process122() {
    CvFFDIterator it = ParameterIterator();
    CvNlibCurve* directrix = nullptr;
    point end{};
    long status = ReadCurvePointer(it, directrix);
    if (status != 1000 || (status = ReadPoint(it, end)) != 1000)
        return status;
    auto* cylinder = new CvNlibTabulatedCylinder;
    if ((status = CvIgesMade(cylinder)) != 1000)
        return status;
    status = cylinder->CreatePoint(directrix, end);
    return FinishMadeSurface(cylinder, status, it,
                             "Tabulated cylinder refused: its directrix and end do not make one");
}

// The four numbers come before the pointer to the base surface, so they are held in an array until
// the base is resolved. Create receives them in the same order.
long CvNlibIgesProcessor::Process140() {
    CvFFDIterator it = ParameterIterator();
    double values[4];
    unsigned de = 0;
    CvNlibSurface* base = nullptr;
    long status = ReadReals(it, values, 4);
    if (status != 1000 || (status = ReadPointer(it, de)) != 1000 ||
        (status = m_context->GetSurface(de, base)) != 1000)
        return status;
    auto* offset = new CvNlibOffsetSurface;
    if ((status = CvIgesMade(offset)) != 1000)
        return status;
    status = offset->Create(base, values[0], values[1], values[2], values[3]);
    return FinishMadeSurface(offset, status, it,
                             "Offset surface refused: its base cannot be offset");
}

// Radius and centre stand directly in the entry, radius first. The form number is not looked at,
// so this ends in FinishMadeSurface and not in FinishAnalyticSurface.
long CvNlibIgesProcessor::Process158() {
    CvFFDIterator it = ParameterIterator();
    double radius = 0;
    point centre{};
    long status = ReadReal(it, radius);
    if (status != 1000 || (status = ReadPoint(it, centre)) != 1000)
        return status;
    auto* sphere = new CvNlibSphere;
    if ((status = CvIgesMade(sphere)) != 1000)
        return status;
    status = sphere->SetSphere(centre, radius);
    return FinishMadeSurface(sphere, status, it, "Sphere refused: its radius is not positive");
}

// Takes over the surface whatever the status: it is deleted on failure and passed on for storing
// on success. Callers must not touch or delete it afterwards, and can hand over a failed status
// without cleaning up themselves.
long CvNlibIgesProcessor::FinishMadeSurface(CvNlibSurface* s, long madeStatus, CvFFDIterator& it,
                                            const char* reason) {
    if (madeStatus != 1000) {
        delete s;
        return RefuseIfRefused(madeStatus, reason);
    }
    return FinishAndStore(s, it);
}

// Location and normal come through pointers to other entries. They are read before the plane is
// created, so a failure there can return at once.
long CvNlibIgesProcessor::Process190() {
    CvFFDIterator it = ParameterIterator();
    point location{};
    point normal{};
    long status = ReadLocation(it, location);
    if (status != 1000 || (status = ReadDirection(it, normal)) != 1000)
        return status;
    auto* plane = new CvNlibPlane;
    if ((status = CvIgesMade(plane)) != 1000)
        return status;
    point x{};
    point y{};
    // Only form 1 has the extra reference pointer; reading it for form 0 would consume a value
    // that belongs to what follows. If the read fails, SetPlane is skipped and `status` carries
    // the failure to the finishing call, which deletes the plane. The handlers below use the same
    // pattern.
    if (m_entry->formNumber != 1)
        status = plane->SetPlane(location, normal);
    else if ((status = ReadReferenceAxes(it, normal, x, y)) == 1000)
        status = plane->SetPlane(location, x, y);
    return FinishAnalyticSurface(plane, status, it);
}

// The radius stands before the reference pointer in the entry, so it is read for both forms before
// the form is looked at.
long CvNlibIgesProcessor::Process192() {
    CvFFDIterator it = ParameterIterator();
    point location{};
    point axis{};
    double radius = 0;
    long status = ReadLocation(it, location);
    if (status != 1000 || (status = ReadDirection(it, axis)) != 1000 ||
        (status = ReadReal(it, radius)) != 1000)
        return status;
    auto* cylinder = new CvNlibCylinder;
    if ((status = CvIgesMade(cylinder)) != 1000)
        return status;
    point x{};
    point y{};
    // Without a reference direction the cylinder is set from its axis alone; with one, x and y
    // also fix where the angle around the axis starts.
    if (m_entry->formNumber != 1)
        status = cylinder->SetCylinder(location, axis, radius);
    else if ((status = ReadReferenceAxes(it, axis, x, y)) == 1000)
        status = cylinder->SetCylinder(location, x, y, axis, radius);
    return FinishAnalyticSurface(cylinder, status, it);
}

long CvNlibIgesProcessor::Process194() {
    CvFFDIterator it = ParameterIterator();
    point location{};
    point axis{};
    double values[2];
    long status = ReadLocation(it, location);
    if (status != 1000 || (status = ReadDirection(it, axis)) != 1000 ||
        (status = ReadReals(it, values, 2)) != 1000)
        return status;
    // The radius is first and the semi-angle second. A value of 30 in degrees becomes 30 *
    // 0.0174533, about 0.5236 radians, before it reaches SetCone; a value already in radians
    // passes through unchanged.
    const double radius = values[0];
    // Senders other than the AutoCAD family give the semi-angle in degrees, as our writer does.
    const double semiAngle =
        m_context->IsConeSemiAngleInRadians() ? values[1] : values[1] * kRadiansPerDegree;
    auto* cone = new CvNlibCone;
    if ((status = CvIgesMade(cone)) != 1000)
        return status;
    point x{};
    point y{};
    if (m_entry->formNumber != 1)
        status = cone->SetCone(location, axis, radius, semiAngle);
    else if ((status = ReadReferenceAxes(it, axis, x, y)) == 1000)
        status = cone->SetCone(location, x, y, axis, radius, semiAngle);
    return FinishAnalyticSurface(cone, status, it);
}

// Unlike the sphere of Process158, the centre is a pointer to a point and comes before the radius.
long CvNlibIgesProcessor::Process196() {
    CvFFDIterator it = ParameterIterator();
    point location{};
    double radius = 0;
    long status = ReadLocation(it, location);
    if (status != 1000 || (status = ReadReal(it, radius)) != 1000)
        return status;
    auto* sphere = new CvNlibSphere;
    if ((status = CvIgesMade(sphere)) != 1000)
        return status;
    point axis{};
    point x{};
    point y{};
    // A plain sphere needs no direction, so the axis is read here only for form 1. It must come
    // before the reference direction, both because of the order in the entry and because the axes
    // are worked out against it.
    if (m_entry->formNumber != 1)
        status = sphere->SetSphere(location, radius);
    else if ((status = ReadDirection(it, axis)) == 1000 &&
             (status = ReadReferenceAxes(it, axis, x, y)) == 1000)
        status = sphere->SetSphere(location, x, y, axis, radius);
    return FinishAnalyticSurface(sphere, status, it);
}

// Both radii are read together and passed on in the order given. They are not compared here, so
// SetTorus decides by its status whether they make a torus.
long CvNlibIgesProcessor::Process198() {
    CvFFDIterator it = ParameterIterator();
    point location{};
    point axis{};
    double radii[2];
    long status = ReadLocation(it, location);
    if (status != 1000 || (status = ReadDirection(it, axis)) != 1000 ||
        (status = ReadReals(it, radii, 2)) != 1000)
        return status;
    auto* torus = new CvNlibTorus;
    if ((status = CvIgesMade(torus)) != 1000)
        return status;
    point x{};
    point y{};
    if (m_entry->formNumber != 1)
        status = torus->SetTorus(location, axis, radii[0], radii[1]);
    else if ((status = ReadReferenceAxes(it, axis, x, y)) == 1000)
        status = torus->SetTorus(location, x, y, axis, radii[0], radii[1]);
    return FinishAnalyticSurface(torus, status, it);
}
