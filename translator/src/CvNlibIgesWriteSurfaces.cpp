/*
 * Writes surfaces, planes, direction vectors and coordinate systems as IGES entities. A
 * CvNlibSurface is dispatched by its minor type and the writer's mode flags to an offset entity,
 * an analytic entity, or a NURBS conversion that ends in entity 128. Analytic writers fall back to
 * the NURBS path when their shape does not fit the entity. Entities that others refer to are
 * written first or during the owner's parameter callback, since the owner stores their directory
 * entry. Status 1000 means success, and the first other value stops the work and is returned.
 */
#include "CvBoxFunctions.h"
#include "CvNlibIgesWriteEntity.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvStdAutoPtr.h"

#include "iwos_ErrorMessage.h"
#include "nlib/nlib.h"

namespace {

// NURBS conversions of surfaces use a tenth of the model tolerance, but no less than this.
constexpr double kSmallestSurfaceTolerance = 0.00001;
// Exclusive upper limit for the semi-angle of a cone written as entity 194.
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDegreesPerRadian = 57.29577951308232;

// The value of the last plane display size of the chain, 0 when it has none.
double PlaneDisplaySize(const CvNlibAttribute* chain) {
    double size = 0.0;
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute())
        if (a->GetType() == CvNlibPlaneDisplaySize::kType)
            size = static_cast<const CvNlibPlaneDisplaySize*>(a)->GetPlaneDisplaySize();
    return size;
}

} // namespace

// Writes a NURBS surface as entity 128. All NLib queries for its structure come before
// WriteEntity, so a surface that cannot be read fails with 1001 before an entity is begun.
long CvNlibIgesCreator::WriteSurface(const surface* s, unsigned subordinate, unsigned use,
                                     const CvNlibAttribute* attributes, unsigned& de) {
    minmaxbox box{};
    if (N_surbox(s, &box) != 0)
        return 1001;
    AddToBox(box);
    // NLib reads a record's data only through a non-constant record; nothing is changed.
    surface* data = const_cast<surface*>(s);
    long n = 0;
    long m = 0;
    long r = 0;
    long sv = 0;
    hpoint** net = nullptr;
    short degreeU = 0;
    short degreeV = 0;
    double* knotsU = nullptr;
    double* knotsV = nullptr;
    // n and m are the highest control point indices, r and sv the highest knot indices, hence the
    // inclusive loops below. A bicubic patch with n = m = 3 has 16 points and r = sv = 7, that is
    // 8 knots in each direction.
    if (U_surbre(data, &n, &m, &net, &degreeU, &degreeV, &r, &sv, &knotsU, &knotsV) != 0)
        return 1001;
    const bool rational = U_issurr(s) == 1;
    const bool closedU = U_issurc(s, 1) == 1;
    const bool closedV = U_issurc(s, 2) == 1;
    return WriteEntity(
        128, 0, subordinate, use, attributes,
        [&](CvIgesWritingAid& aid) {
            long status = 1000;
            // The order is fixed by the entity: highest indices, degrees, closed flags, the
            // polynomial flag and two periodic flags. The polynomial flag is the inverse of
            // rational, so a surface with weights writes 0 there.
            for (int value : {static_cast<int>(n), static_cast<int>(m), static_cast<int>(degreeU),
                              static_cast<int>(degreeV), closedU ? 1 : 0, closedV ? 1 : 0,
                              rational ? 0 : 1, 0, 0})
                if (status == 1000)
                    status = aid.AddInteger(value);
            for (long i = 0; status == 1000 && i <= r; ++i)
                status = aid.AddReal(knotsU[i]);
            for (long j = 0; status == 1000 && j <= sv; ++j)
                status = aid.AddReal(knotsV[j]);
            // IGES orders the net with u running fastest.
            for (long j = 0; status == 1000 && j <= m; ++j)
                for (long i = 0; status == 1000 && i <= n; ++i) {
                    // Weights are written for non-rational surfaces too, as 1.0, because the
                    // entity expects one per control point.
                    double w = 1.0;
                    // The L suffix matters: the callback's return type is deduced, and an int here
                    // would clash with the long returned elsewhere.
                    if (rational && A_extwei(&net[i][j], &w) != 0)
                        return 1001L;
                    status = aid.AddReal(w);
                }
            // The points form a second pass, since the entity wants the complete set of weights
            // before the first coordinate.
            for (long j = 0; status == 1000 && j <= m; ++j)
                for (long i = 0; status == 1000 && i <= n; ++i) {
                    point p{};
                    if (A_exteco(&net[i][j], &p.x, &p.y, &p.z) != 0)
                        return 1001L;
                    status = CvAddPoint(aid, p);
                }
            // The parameter range closes the list as start and end in u, then start and end in v,
            // taken from the outermost knots.
            return status == 1000 ? CvAddReals(aid, knotsU[0], knotsU[r], knotsV[0], knotsV[sv])
                                  : status;
        },
        de);
}

// The offset test comes first, so with m_offsetSurfaceWriting set an offset surface becomes entity
// 140 inside shells as well. Analytic entities need both shell flags; whatever is not picked out
// here is converted to NURBS.
long CvNlibIgesCreator::WriteSurface(const CvNlibSurface* s, unsigned subordinate, unsigned use,
                                     unsigned& de) {
    const CvNlibSurfaceMinorType type = s->GetMinorType();
    if (type == CvNlibSurfaceMinorOffset && m_offsetSurfaceWriting)
        return WriteOffsetSurface(static_cast<const CvNlibOffsetSurface*>(s), subordinate, use, de);
    if (m_insideShell && m_analyticSurfacesInShells) {
        switch (type) {
        case CvNlibSurfaceMinorPlane:
            return WritePlane190(static_cast<const CvNlibPlane*>(s), true, subordinate, use, de);
        case CvNlibSurfaceMinorCylinder:
            return WriteCylinder(static_cast<const CvNlibCylinder*>(s), subordinate, use, de);
        case CvNlibSurfaceMinorCone:
            return WriteCone(static_cast<const CvNlibCone*>(s), subordinate, use, de);
        case CvNlibSurfaceMinorSphere:
            return WriteSphere(static_cast<const CvNlibSphere*>(s), subordinate, use, de);
        case CvNlibSurfaceMinorTorus:
            return WriteTorus(static_cast<const CvNlibTorus*>(s), subordinate, use, de);
        // Entity 190 carries its own normal, so an inverted plane can be written as the base plane
        // with the normal reversed. Other inverted surfaces leave the switch and are converted as
        // s itself, not as the wrapped base.
        case CvNlibSurfaceMinorInverted: {
            const CvNlibSurface* wrapped =
                static_cast<const CvNlibInvertedSurface*>(s)->GetBaseSurface();
            if (wrapped->GetMinorType() == CvNlibSurfaceMinorPlane)
                return WritePlane190(static_cast<const CvNlibPlane*>(wrapped), false, subordinate,
                                     use, de);
            break;
        }
        default:
            break;
        }
    }
    return WriteSurfaceNurbs(s, subordinate, use, de);
}

double CvNlibIgesCreator::SurfaceFormTolerance() const {
    // A writing tolerance of 0.001 gives 0.0001, while 0.00005 would give 0.000005 and is raised
    // to 0.00001.
    const double tolerance = 0.1 * WritingTolerance();
    return tolerance < kSmallestSurfaceTolerance ? kSmallestSurfaceTolerance : tolerance;
}

// Converts s and passes the result to the entity 128 writer. The attributes come from s, not from
// the converted surface.
long CvNlibIgesCreator::WriteSurfaceNurbs(const CvNlibSurface* s, unsigned subordinate,
                                          unsigned use, unsigned& de) {
    // The converted surface is built with this stack, so the stack has to outlive the WriteSurface
    // call below.
    CvNlibStack ws;
    surface* nurbs = nullptr;
    const long status = s->MakeNurbs(ws(), SurfaceFormTolerance(), nurbs);
    if (status != 1000)
        return status;
    return WriteSurface(nurbs, subordinate, use, s->GetFirstAttribute(), de);
}

// Writes the base surface, then entity 140 with an indicator of the offset side, the distance and
// a pointer to the base. The indicator is the surface's explicit normal if it has one, otherwise a
// normal evaluated on the base.
long CvNlibIgesCreator::WriteOffsetSurface(const CvNlibOffsetSurface* s, unsigned subordinate,
                                           unsigned use, unsigned& de) {
    unsigned baseDE = 0;
    // The base has to come first because its directory entry is a parameter of the offset.
    // Subordinate 1 marks it as owned by that entity.
    long status = WriteSurface(s->GetBaseSurface(), 1, 0, baseDE);
    if (status != 1000)
        return status;
    const double distance = s->GetOffsetDistance();
    // Follows the base's write so that whatever extent the base added to the box is widened as
    // well.
    WidenBox(m_box, distance);

    point indicator{};
    if (s->IsNormalExplicit()) {
        s->GetNormal(indicator.x, indicator.y, indicator.z);
    } else {
        // The base's normal in the middle of its parameter rectangle.
        CvNlibStack ws;
        // This NURBS form serves only to evaluate one normal and is never written. The indicator
        // is copied out before the local stack goes out of scope.
        surface* base = nullptr;
        if ((status = s->GetBaseSurface()->MakeNurbs(ws(), kSmallestSurfaceTolerance, base)) !=
            1000)
            return status;
        double u0 = 0.0;
        double u1 = 0.0;
        double v0 = 0.0;
        double v1 = 0.0;
        point at{};
        // For a parameter rectangle of 0 to 2 by 0 to 1 the normal is taken at u = 1, v = 0.5.
        if (U_surpar(base, &u0, &u1, &v0, &v1) != 0 ||
            N_surnor(base, 0.5 * (u0 + u1), 0.5 * (v0 + v1), 1, 2, &at, &indicator) != 0)
            return 1001;
    }
    return WriteEntity(
        140, 0, subordinate, use, s->GetFirstAttribute(),
        [&](CvIgesWritingAid& aid) {
            long result = CvAddReals(aid, indicator.x, indicator.y, indicator.z, distance);
            return result == 1000 ? aid.AddPointer(static_cast<int>(baseDE)) : result;
        },
        de);
}

// Writes an unbounded plane as entity 108: the coefficients of normal.x * x + normal.y * y +
// normal.z * z = d, then the location and size of its display symbol.
long CvNlibIgesCreator::WritePlane(const CvCoordinateSystem& system, unsigned subordinate,
                                   unsigned use, const CvNlibAttribute* attributes, unsigned& de) {
    const point& normal = system.GetZAxis();
    const point& origin = system.GetOrigin();
    // The dot product puts the origin on the plane: normal (0, 0, 1) and origin (5, 6, 7) give d =
    // 7.
    const double d = normal.x * origin.x + normal.y * origin.y + normal.z * origin.z;
    return WriteEntity(
        108, 0, subordinate, use, attributes,
        [&](CvIgesWritingAid& aid) {
            long status = CvAddReals(aid, normal.x, normal.y, normal.z, d);
            // The zero pointer stands for no bounding curve; it still has to be written to keep
            // the later parameters in place.
            if (status == 1000)
                status = aid.AddPointer(0);
            if (status == 1000)
                status = CvAddPoint(aid, origin);
            return status == 1000 ? aid.AddReal(PlaneDisplaySize(attributes)) : status;
        },
        de);
}

// Shared layout of the analytic entities: pointer to a location point, pointer to a direction
// vector, then the sizes in the order given. A null direction leaves its pointer out altogether,
// as the sphere needs, instead of writing 0.
long CvNlibIgesCreator::WriteAnalyticSurface(int type, const CvNlibSurface* s,
                                             const point& location, const point* direction,
                                             std::initializer_list<double> sizes,
                                             unsigned subordinate, unsigned use, unsigned& de) {
    return WriteEntity(
        type, 0, subordinate, use, s->GetFirstAttribute(),
        [&](CvIgesWritingAid& aid) {
            unsigned locationDE = 0;
            // The point, like the vector below, is written with subordinate 1 because this surface
            // owns it. WriteVector accepts no other value.
            long status = WritePoint(&location, 1, use, nullptr, locationDE);
            if (status == 1000)
                status = aid.AddPointer(static_cast<int>(locationDE));
            if (status == 1000 && direction) {
                unsigned directionDE = 0;
                if ((status = WriteVector(*direction, 1, use, directionDE)) == 1000)
                    status = aid.AddPointer(static_cast<int>(directionDE));
            }
            for (double size : sizes)
                if (status == 1000)
                    status = aid.AddReal(size);
            return status;
        },
        de);
}

// Entity 190 has no sizes, so the list is empty. With keepNormal false a normal of (0, 0, 1) is
// written as (0, 0, -1), while the location stays the same.
long CvNlibIgesCreator::WritePlane190(const CvNlibPlane* plane, bool keepNormal,
                                      unsigned subordinate, unsigned use, unsigned& de) {
    const CvCoordinateSystem& system = plane->GetSystem();
    point normal = system.GetZAxis();
    if (!keepNormal)
        normal = point{-normal.x, -normal.y, -normal.z};
    return WriteAnalyticSurface(190, plane, system.GetOrigin(), &normal, {}, subordinate, use, de);
}

// Entity 192 has room for one radius, so an elliptical cylinder goes to NURBS. The comparison is
// exact: the slightest difference between the radii counts as elliptical.
long CvNlibIgesCreator::WriteCylinder(const CvNlibCylinder* s, unsigned subordinate, unsigned use,
                                      unsigned& de) {
    if (s->GetRadius() != s->GetMinorRadius())
        return WriteSurfaceNurbs(s, subordinate, use, de);
    const CvCoordinateSystem& system = s->GetSystem();
    return WriteAnalyticSurface(192, s, system.GetOrigin(), &system.GetZAxis(), {s->GetRadius()},
                                subordinate, use, de);
}

// Entity 194 needs a circular section and a semi-angle strictly between 0 and a right angle;
// anything else becomes NURBS. The negated range test also sends a NaN angle there.
long CvNlibIgesCreator::WriteCone(const CvNlibCone* s, unsigned subordinate, unsigned use,
                                  unsigned& de) {
    const double angle = s->GetSemiAngle();
    if (s->GetRadius() != s->GetMinorRadius() || !(angle > 0.0 && angle < kHalfPi))
        return WriteSurfaceNurbs(s, subordinate, use, de);
    const CvCoordinateSystem& system = s->GetSystem();
    // The entity takes degrees while the cone keeps radians: about 0.5236 is written as 30.
    return WriteAnalyticSurface(194, s, system.GetOrigin(), &system.GetZAxis(),
                                {s->GetRadius(), angle * kDegreesPerRadian}, subordinate, use, de);
}

// A sphere is given by centre and radius alone, so no axis is passed.
long CvNlibIgesCreator::WriteSphere(const CvNlibSphere* s, unsigned subordinate, unsigned use,
                                    unsigned& de) {
    return WriteAnalyticSurface(196, s, s->GetSystem().GetOrigin(), nullptr, {s->GetRadius()},
                                subordinate, use, de);
}

// A torus whose tube radius exceeds its major radius goes to NURBS: major 1 with minor 2 is
// converted, while 2 with 2 is still written as entity 198.
long CvNlibIgesCreator::WriteTorus(const CvNlibTorus* s, unsigned subordinate, unsigned use,
                                   unsigned& de) {
    if (s->GetMajorRadius() < s->GetMinorRadius())
        return WriteSurfaceNurbs(s, subordinate, use, de);
    const CvCoordinateSystem& system = s->GetSystem();
    return WriteAnalyticSurface(198, s, system.GetOrigin(), &system.GetZAxis(),
                                {s->GetMajorRadius(), s->GetMinorRadius()}, subordinate, use, de);
}

long CvNlibIgesCreator::WriteVector(const point& direction, unsigned subordinate, unsigned use,
                                    unsigned& de) {
    // Direction vectors are written only as parts of another entity. The check precedes
    // WriteEntity, so a refused call begins no entity.
    const long status = cv_assert2(subordinate == 1, kIgesWriteSource, __LINE__, 1005);
    if (status != 1000)
        return status;
    return WriteEntity(
        123, 0, subordinate, use, nullptr,
        [&](CvIgesWritingAid& aid) { return CvAddPoint(aid, direction); }, de);
}

// The attributes choose the form: a plane display size gives a plane entity, anything else a
// transformation matrix. The display size is tested first and so wins over a label. A matrix
// without a label of its own gets a generated one.
long CvNlibIgesCreator::WriteCoordinateSystem(const CvNlibCoordinateSystem* cs,
                                              unsigned subordinate, unsigned use, unsigned& de) {
    const CvNlibAttribute* attributes = cs->GetFirstAttribute();
    if (FindAttribute<CvNlibPlaneDisplaySize>(attributes))
        return WritePlane(cs->GetSystem(), subordinate, use, attributes, de);
    CvNlibStack ws;
    rmatrix* m = nullptr;
    long status = cs->GetSystem().LocalToGlobalTransform(ws(), m);
    if (status != 1000)
        return status;
    if (FindAttribute<CvNlibLabel>(attributes))
        return WriteTransform(m, attributes, de);

    // Unlabelled systems are told apart by their subscripts under one label.
    CvNlibAttribute* copy = nullptr;
    // The generated label goes onto a copy, so the source object's own chain stays as it was.
    // Without attributes copy stays null and the label alone forms the chain.
    if (attributes && (status = attributes->MakeCopyChain(copy)) != 1000)
        return status;
    CvStdAutoPtr<CvNlibAttribute> chain(copy);
    auto* label = new CvNlibLabel;
    if (!label) {
        iwos_ErrorMessage(1002, kIgesWriteSource, __LINE__, nullptr);
        return 1002;
    }
    // The counter is raised before use, so after four generated labels the next is SYSTEM with
    // subscript 5. Until the label joins the chain nothing else owns it, hence the explicit delete
    // on failure.
    if ((status = label->SetLabel(CvStdString("SYSTEM"), ++m_systemLabelCount)) != 1000) {
        delete label;
        return status;
    }
    if (chain.get())
        chain->AddAttribute(label);
    else
        chain.reset(label);
    // The chain is still held here and is released only after WriteTransform has returned.
    return WriteTransform(m, chain.get(), de);
}
