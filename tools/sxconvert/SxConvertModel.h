#pragma once

// What a conversion carries from the reader to the writer: the file's header and model
// tolerance, and a copy of every object the reader hands over, in file order. B-reps,
// non-manifold B-reps and assembly instances are kept whole.

#include "SxObjectCounts.h"

#include "CvHeaderInfo.h"
#include "CvNlibImporterInterface.h"
#include "CvStdVector.h"

class CvNlibObject;

class SxConvertModel : public CvNlibImporterInterface {
public:
    SxConvertModel() = default;
    SxConvertModel(const SxConvertModel&) = delete;
    SxConvertModel& operator=(const SxConvertModel&) = delete;
    // Deletes every object kept.
    ~SxConvertModel() override;

    long PassHeader(const CvHeaderInfo& header) override;
    long PassTolerance(double tolerance) override;
    long PassEntityCounts(unsigned points, unsigned curves, unsigned surfaces,
                          unsigned trimmedSurfaces, unsigned breps, unsigned brepFaces) override;
    long PassPoint(const CvAbstractIdentifier& id, const CvNlibPoint* point) override;
    long PassCoordinateSystem(const CvAbstractIdentifier& id,
                              const CvNlibCoordinateSystem* system) override;
    long PassCurve(const CvAbstractIdentifier& id, const CvNlibCurve* curve) override;
    long PassSurface(const CvAbstractIdentifier& id, const CvNlibSurface* surface) override;
    long PassTrimmedSurface(const CvAbstractIdentifier& id,
                            const CvNlibTrimmedSurface* surface) override;
    long PassBrep(const CvAbstractIdentifier& id, const CvNlibBrep* brep) override;
    long PassNMTBrep(const CvAbstractIdentifier& id, const CvNlibNMTBrep* brep) override;
    long PassAssemblyInstance(const CvAbstractIdentifier& id,
                              const CvNlibAssemblyInstance* instance) override;

    const CvHeaderInfo& GetHeader() const { return m_header; }
    // The reader's model tolerance; 0 when it passed none.
    double GetTolerance() const { return m_tolerance; }
    const CvStdVector<CvNlibObject*>& GetObjects() const { return m_objects; }
    // What the reader counted in the file, before anything was made.
    const SxObjectCounts& GetHeld() const { return m_held; }

private:
    // Appends a copy of object: 1000, its copy's failure, or 1002.
    long Keep(const CvNlibObject* object);

    CvHeaderInfo m_header;
    double m_tolerance = 0.0;
    SxObjectCounts m_held;
    CvStdVector<CvNlibObject*> m_objects;
};
