#include "CvTSLibPassTopology.h"

#include "CvMessageLogger.h"
#include "CvPointerVectorGuard.h"
#include "CvStdAutoPtr.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibReceptacle.h"
#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwLongAttribute.h"
#include "IwSurface.h"
#include "IwVertex.h"

namespace {

// The object-model major types a carrier's marker names.
constexpr long kPoint = 1;
constexpr long kCoordinateSystem = 2;
constexpr long kCurve = 3;
constexpr long kSurface = 4;
constexpr long kTrimmedSurface = 6;

// The tolerance of the smoothing of a carrier's curves.
constexpr double kCurveTolerance = 1e-6;

// The identifier of a carrier, kept apart from its attributes, which may be passed on (and
// deleted) before the receptacle is done with the identifier.
class CarriedIdentifier {
public:
    CarriedIdentifier() = default;
    CarriedIdentifier(const CarriedIdentifier&) = delete;
    CarriedIdentifier& operator=(const CarriedIdentifier&) = delete;

    // A copy of the identifier of carrier's identifier attribute; none when it has none.
    long Take(const IwBrep& carrier) {
        const IwAttribute* attribute = carrier.FindAttribute(CvTSLibIdentifierId);
        if (!attribute || !attribute->IsKindOf(CvTSLibIdAttribute::kType))
            return 1000;
        const CvAbstractIdentifier* id = static_cast<const CvTSLibIdAttribute*>(attribute)->GetId();
        if (!id)
            return 1000;
        CvAbstractIdentifier* copy = nullptr;
        const long status = id->MakeCopy(copy);
        m_copy.reset(copy);
        return status;
    }

    // The identifier, or the shared one of entities without a name.
    const CvAbstractIdentifier& Get() const {
        return m_copy.get() ? *m_copy
                            : static_cast<const CvAbstractIdentifier&>(CvNoIdentifier::Shared());
    }

private:
    CvStdAutoPtr<CvAbstractIdentifier> m_copy;
};

// Replaces target's attributes of each identifier that source carries by a copy of source's.
long CopyAttributesToObject(IwAObject* target, const IwAObject* source) {
    const IwTA<IwAttribute*>& attributes = source->GetAttributes();
    for (unsigned long i = 0; i < attributes.GetSize(); ++i) {
        while (IwAttribute* same = target->FindAttribute(attributes[i]->GetAttributeID()))
            target->RemoveAttribute(same);
        const long status = attributes[i]->Copy(target);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// A point or a coordinate system with the carrier's attributes, which are detached from the
// carrier first, since the receptacle takes them over.
long PassPointOrSystem(CvTSLibReceptacleInterface& receptacle, IwBrep& carrier, long kind,
                       const CvAbstractIdentifier& id) {
    IwTA<IwVertex*> vertices;
    long status = carrier.GetShellVertices(vertices);
    if (status != 1000)
        return status;
    IwVector3d origin;
    IwVector3d x;
    IwVector3d y;
    IwVector3d z;
    if (kind == kCoordinateSystem)
        status = ConvertVerticesToSystem(vertices, origin, x, y, z);
    else if (vertices.IsEmpty())
        status = 1001;
    else
        origin = vertices[0]->GetPoint();
    if (status != 1000)
        return status;
    CvStdVector<IwAttribute*> attributes;
    const IwTA<IwAttribute*>& carried = carrier.GetAttributes();
    for (unsigned long i = 0; i < carried.GetSize(); ++i)
        attributes.push_back(carried[i]);
    if (attributes.IsOkay() != 1000)
        return 1002;
    for (IwAttribute* attribute : attributes)
        carrier.RemoveAttribute(attribute, true);
    if (kind == kCoordinateSystem)
        return receptacle.PassCoordinateSystem(id, origin, x, y, z, attributes);
    return receptacle.PassPoint(id, origin, attributes);
}

// Copies of the curves of the carrier's wire edges, with the carrier's attributes.
long PassWireCurves(CvTSLibReceptacleInterface& receptacle, const IwBrep& carrier,
                    const CvAbstractIdentifier& id) {
    IwTA<IwEdge*> edges;
    long status = carrier.GetWireEdges(edges);
    CvStdVector<IwBSplineCurve*> curves;
    CvPointerVectorGuard<IwBSplineCurve> release(curves);
    for (unsigned long i = 0; status == 1000 && i < edges.GetSize(); ++i) {
        IwCurve* copy = nullptr;
        status = edges[i]->GetCurve()->Copy(carrier.GetContext(), copy);
        if (status != 1000)
            break;
        status = cv_assert2(copy->IsKindOf(IW_BSPLINE_CURVE_TYPE), kTSLibGenericSourceFile,
                            __LINE__, 1005);
        if (status == 1000)
            status = CopyAttributesToObject(copy, &carrier);
        if (status == 1000) {
            curves.push_back(static_cast<IwBSplineCurve*>(copy));
            status = curves.IsOkay();
        }
        if (status != 1000)
            delete copy;
    }
    if (status != 1000)
        return status;
    release.Disarm();
    CvNullLogger logger;
    return PassCurve(carrier.GetContext(), receptacle, logger, kCurveTolerance, id, curves);
}

// A copy of the surface of the carrier's one face, with the carrier's attributes.
long PassFaceSurface(CvTSLibReceptacleInterface& receptacle, const IwFace& face,
                     const IwBrep& carrier, const CvAbstractIdentifier& id) {
    IwSurface* copy = nullptr;
    long status = face.GetSurface()->Copy(carrier.GetContext(), copy);
    if (status != 1000)
        return status;
    status = CopyAttributesToObject(copy, &carrier);
    if (status != 1000) {
        delete copy;
        return status;
    }
    return receptacle.PassSurface(id, copy);
}

// Passes the carrier, which is handed over, by its kind.
long PassByKind(CvTSLibReceptacleInterface& receptacle, IwBrep* carrier,
                const CvAbstractIdentifier& id) {
    long kind = 0;
    if (!FindObjectKind(*carrier, kind))
        return receptacle.PassBrep(id, carrier);
    // The carrier of a point, coordinate system, curve or single surface is only unpacked.
    CvStdAutoPtr<IwBrep> unpacked(carrier);
    if (kind == kPoint || kind == kCoordinateSystem)
        return PassPointOrSystem(receptacle, *carrier, kind, id);
    if (kind == kCurve)
        return PassWireCurves(receptacle, *carrier, id);
    if (kind == kSurface && !receptacle.ShouldAllSurfacesBeBreps()) {
        IwTA<IwFace*> faces;
        const long status = carrier->GetFaces(faces);
        if (status != 1000)
            return status;
        if (faces.GetSize() == 1)
            return PassFaceSurface(receptacle, *faces[0], *carrier, id);
    }
    unpacked.release();
    if (kind == kTrimmedSurface)
        return receptacle.PassTrimmedSurface(id, carrier);
    return receptacle.PassBrep(id, carrier);
}

} // namespace

long PassTopologyObjects(CvTSLibReceptacleInterface& receptacle,
                         CvStdVector<IwTopology*>& carriers) {
    if (carriers.IsOkay() != 1000)
        return 1002;
    long status = 1000;
    for (IwTopology* carrier : carriers) {
        // Carriers after a failure are only released: they were handed over too.
        if (status == 1000)
            status = PassTopologyObject(receptacle, carrier);
        else
            delete carrier;
    }
    return status;
}

long PassTopologyObject(CvTSLibReceptacleInterface& receptacle, IwTopology* carrier) {
    if (!carrier || !carrier->IsKindOf(IW_BREP_TYPE)) {
        delete carrier;
        return 1001;
    }
    auto* brep = static_cast<IwBrep*>(carrier);
    CarriedIdentifier id;
    const long status = id.Take(*brep);
    if (status != 1000) {
        delete brep;
        return status;
    }
    return PassByKind(receptacle, brep, id.Get());
}
