/*
 * Gathers what a reader passes on so that it can be written out later. The methods that take an
 * object ignore its identifier and go through Keep, which stores a copy owned by the model until
 * its destructor deletes it. Header, tolerance and counts are single values, so a later call
 * replaces an earlier one. The status returned tells the caller whether the item was taken in.
 */
#include "SxConvertModel.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibObject.h"
#include "CvNlibSurface.h"

SxConvertModel::~SxConvertModel() {
    if (m_objects.IsOkay() != 1000)
        return;
    for (CvNlibObject* object : m_objects)
        delete object;
}

long SxConvertModel::PassHeader(const CvHeaderInfo& header) {
    return m_header.CopyFrom(header);
}

long SxConvertModel::PassTolerance(double tolerance) {
    m_tolerance = tolerance;
    return 1000;
}

long SxConvertModel::PassEntityCounts(unsigned points, unsigned curves, unsigned surfaces,
                                      unsigned trimmedSurfaces, unsigned breps,
                                      unsigned brepFaces) {
    // Starting from fresh counts keeps a kind that has no argument here from holding on to a
    // number set by an earlier call.
    m_held = SxObjectCounts();
    m_held.points = points;
    m_held.curves = curves;
    m_held.surfaces = surfaces;
    m_held.trimmedSurfaces = trimmedSurfaces;
    m_held.breps = breps;
    m_held.brepFaces = brepFaces;
    return 1000;
}

long SxConvertModel::PassPoint(const CvAbstractIdentifier&, const CvNlibPoint* point) {
    return Keep(point);
}

long SxConvertModel::PassCoordinateSystem(const CvAbstractIdentifier&,
                                          const CvNlibCoordinateSystem* system) {
    return Keep(system);
}

long SxConvertModel::PassCurve(const CvAbstractIdentifier&, const CvNlibCurve* curve) {
    return Keep(curve);
}

long SxConvertModel::PassSurface(const CvAbstractIdentifier&, const CvNlibSurface* surface) {
    return Keep(surface);
}

long SxConvertModel::PassTrimmedSurface(const CvAbstractIdentifier&,
                                        const CvNlibTrimmedSurface* surface) {
    return Keep(surface);
}

long SxConvertModel::PassBrep(const CvAbstractIdentifier&, const CvNlibBrep* brep) {
    return Keep(brep);
}

long SxConvertModel::PassNMTBrep(const CvAbstractIdentifier&, const CvNlibNMTBrep* brep) {
    return Keep(brep);
}

long SxConvertModel::PassAssemblyInstance(const CvAbstractIdentifier&,
                                          const CvNlibAssemblyInstance* instance) {
    return Keep(instance);
}

long SxConvertModel::Keep(const CvNlibObject* object) {
    // A null object is refused with 1001 and the list stays as it was.
    if (!object)
        return 1001;
    CvNlibObject* copy = nullptr;
    long status = object->MakeCopy(copy);
    if (status != 1000)
        return status;
    // The list reports a failed append through its status, so it is asked right after. Until the
    // append has succeeded the copy belongs to this method, which must delete it on failure
    // because the list does not hold it.
    m_objects.push_back(copy);
    if ((status = m_objects.IsOkay()) != 1000)
        delete copy;
    return status;
}
