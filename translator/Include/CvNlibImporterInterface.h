#pragma once

// The reader side of the object model: every reader hands each finished object, with its
// identifier, to a CvNlibImporterInterface its caller supplies. Objects passed stay the reader's;
// an importer that keeps one keeps a copy. The defaults reduce composite objects to simpler ones
// (a B-rep to its faces, a non-manifold B-rep to its B-reps and loose faces, an assembly instance
// to its placed member entities), so an importer implements only what it cares about. Also the
// importers of this library: one that keeps copies, one that keeps NLib structures, one that
// counts.

#include "CvCommon.h"
#include "CvIdentifier.h"
#include "CvStdPair.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include "nlib/records.h"

class CvHeaderInfo;
class CvNlibAssemblyInstance;
class CvNlibBrep;
class CvNlibCoordinateSystem;
class CvNlibCurve;
class CvNlibIgesCollection;
class CvNlibIdProperty;
class CvNlibNMTBrep;
class CvNlibObject;
class CvNlibPoint;
class CvNlibSurface;
class CvNlibTrimmedSurface;
class CvNlibVdafsCollection;

class CvNlibImporterInterface : public CvNewDelete {
public:
    virtual ~CvNlibImporterInterface() = default;

    // Sent before the first object; 1000 by default.
    virtual long PassHeader(const CvHeaderInfo& header);
    virtual long PassTolerance(double tolerance);
    // May come more than once.
    virtual long PassEntityCounts(unsigned points, unsigned curves, unsigned surfaces,
                                  unsigned trimmedSurfaces, unsigned breps, unsigned brepFaces);
    virtual long PassStartGroup(const CvAbstractIdentifier& id);
    virtual long PassEndGroup(const CvAbstractIdentifier& id);

    // One object each, in file order; 1000 by default.
    virtual long PassPoint(const CvAbstractIdentifier& id, const CvNlibPoint* point);
    virtual long PassCoordinateSystem(const CvAbstractIdentifier& id,
                                      const CvNlibCoordinateSystem* system);
    virtual long PassCurve(const CvAbstractIdentifier& id, const CvNlibCurve* curve);
    virtual long PassSurface(const CvAbstractIdentifier& id, const CvNlibSurface* surface);
    virtual long PassTrimmedSurface(const CvAbstractIdentifier& id,
                                    const CvNlibTrimmedSurface* surface);
    // By default each face as a trimmed surface through PassTrimmedSurface.
    virtual long PassBrep(const CvAbstractIdentifier& id, const CvNlibBrep* brep);
    // By default each member B-rep through PassBrep, then the faces of the further shells through
    // PassTrimmedSurface.
    virtual long PassNMTBrep(const CvAbstractIdentifier& id, const CvNlibNMTBrep* brep);
    // By default every placed leaf entity through the pass operation of its kind, under the
    // identifier the entity carries, else id.
    virtual long PassAssemblyInstance(const CvAbstractIdentifier& id,
                                      const CvNlibAssemblyInstance* instance);
};

// Passes object, of any kind, to importer through the operation of its kind; collections pass
// their members one by one. Trim loops, shells and unknown kinds are refused with a continuing
// assertion and 1005, a null object with 1001. Nothing passed changes owner.
long PassObject(CvNlibImporterInterface& importer, const CvAbstractIdentifier& id,
                const CvNlibObject* object);

// A new identifier property for a member of collection, made from the identifier property of the
// collection and the member's key: 1000; 1001 when the collection has no identifier property;
// 1002 when it cannot be made. property is set only on success and is the caller's.
long MakeMemberIdProperty(const CvStdPair<unsigned, CvNlibObject*>& member,
                          const CvNlibIgesCollection& collection, CvNlibIdProperty*& property);
long MakeMemberIdProperty(const CvStdPair<CvStdString, CvNlibObject*>& member,
                          const CvNlibVdafsCollection& collection, CvNlibIdProperty*& property);

// Keeps copies of what it is passed in the caller's vectors, which own them from then on. The
// tolerance, when asked for, is stored through the caller's pointer. Without a B-rep vector,
// B-reps arrive as their faces among the trimmed surfaces.
class CvNlibSimpleImporter : public CvNlibImporterInterface {
public:
    CvNlibSimpleImporter(CvStdVector<CvNlibPoint*>& points, CvStdVector<CvNlibCurve*>& curves,
                         CvStdVector<CvNlibSurface*>& surfaces,
                         CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces)
        : CvNlibSimpleImporter(nullptr, points, curves, surfaces, trimmedSurfaces, nullptr) {}
    CvNlibSimpleImporter(CvStdVector<CvNlibPoint*>& points, CvStdVector<CvNlibCurve*>& curves,
                         CvStdVector<CvNlibSurface*>& surfaces,
                         CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                         CvStdVector<CvNlibBrep*>& breps)
        : CvNlibSimpleImporter(nullptr, points, curves, surfaces, trimmedSurfaces, &breps) {}
    CvNlibSimpleImporter(double& tolerance, CvStdVector<CvNlibPoint*>& points,
                         CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                         CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces)
        : CvNlibSimpleImporter(&tolerance, points, curves, surfaces, trimmedSurfaces, nullptr) {}
    CvNlibSimpleImporter(double& tolerance, CvStdVector<CvNlibPoint*>& points,
                         CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                         CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                         CvStdVector<CvNlibBrep*>& breps)
        : CvNlibSimpleImporter(&tolerance, points, curves, surfaces, trimmedSurfaces, &breps) {}
    CvNlibSimpleImporter(const CvNlibSimpleImporter&) = default;

    long PassTolerance(double tolerance) override;
    long PassPoint(const CvAbstractIdentifier& id, const CvNlibPoint* point) override;
    long PassCurve(const CvAbstractIdentifier& id, const CvNlibCurve* curve) override;
    long PassSurface(const CvAbstractIdentifier& id, const CvNlibSurface* surface) override;
    long PassTrimmedSurface(const CvAbstractIdentifier& id,
                            const CvNlibTrimmedSurface* surface) override;
    long PassBrep(const CvAbstractIdentifier& id, const CvNlibBrep* brep) override;

private:
    CvNlibSimpleImporter(double* tolerance, CvStdVector<CvNlibPoint*>& points,
                         CvStdVector<CvNlibCurve*>& curves, CvStdVector<CvNlibSurface*>& surfaces,
                         CvStdVector<CvNlibTrimmedSurface*>& trimmedSurfaces,
                         CvStdVector<CvNlibBrep*>* breps)
        : m_tolerance(tolerance), m_points(points), m_curves(curves), m_surfaces(surfaces),
          m_trimmedSurfaces(trimmedSurfaces), m_breps(breps) {}

    double* m_tolerance;
    CvStdVector<CvNlibPoint*>& m_points;
    CvStdVector<CvNlibCurve*>& m_curves;
    CvStdVector<CvNlibSurface*>& m_surfaces;
    CvStdVector<CvNlibTrimmedSurface*>& m_trimmedSurfaces;
    CvStdVector<CvNlibBrep*>* m_breps;
};

// Keeps raw NLib structures made in the caller's workspace: point coordinates, curves and
// surfaces as NURBS (a trimmed surface as its base surface and the model-space curves of its
// loops), converted at the tolerance the caller's variable holds at the time, else 0.001.
class CvNlibBaseNlibImporter : public CvNlibImporterInterface {
public:
    CvNlibBaseNlibImporter(stacks* workspace, CvStdVector<point>& points,
                           CvStdVector<curve*>& curves, CvStdVector<surface*>& surfaces)
        : CvNlibBaseNlibImporter(workspace, nullptr, points, curves, surfaces) {}
    CvNlibBaseNlibImporter(stacks* workspace, double& tolerance, CvStdVector<point>& points,
                           CvStdVector<curve*>& curves, CvStdVector<surface*>& surfaces)
        : CvNlibBaseNlibImporter(workspace, &tolerance, points, curves, surfaces) {}
    CvNlibBaseNlibImporter(const CvNlibBaseNlibImporter&) = default;

    long PassTolerance(double tolerance) override;
    long PassPoint(const CvAbstractIdentifier& id, const CvNlibPoint* point) override;
    long PassCurve(const CvAbstractIdentifier& id, const CvNlibCurve* curve) override;
    long PassSurface(const CvAbstractIdentifier& id, const CvNlibSurface* surface) override;
    long PassTrimmedSurface(const CvAbstractIdentifier& id,
                            const CvNlibTrimmedSurface* surface) override;

    // What was collected as NLib arrays in the workspace (the curves and surfaces themselves are
    // not copied): 1000, or 1002 with a report when an array cannot be had.
    long GetNlibStructures(long& pointCount, point*& points, long& curveCount, curve**& curves,
                           long& surfaceCount, surface**& surfaces) const;

private:
    CvNlibBaseNlibImporter(stacks* workspace, double* tolerance, CvStdVector<point>& points,
                           CvStdVector<curve*>& curves, CvStdVector<surface*>& surfaces)
        : m_tolerance(tolerance), m_workspace(workspace), m_points(points), m_curves(curves),
          m_surfaces(surfaces) {}

    double ConversionTolerance() const { return m_tolerance ? *m_tolerance : 0.001; }

    double* m_tolerance;
    stacks* m_workspace;
    CvStdVector<point>& m_points;
    CvStdVector<curve*>& m_curves;
    CvStdVector<surface*>& m_surfaces;
};

// Adds to the caller's counters (it never resets them): one per point, curve, surface, trimmed
// surface and B-rep, and the faces of each B-rep.
class CvNlibImporterCounter : public CvNlibImporterInterface {
public:
    CvNlibImporterCounter(unsigned& points, unsigned& curves, unsigned& surfaces,
                          unsigned& trimmedSurfaces, unsigned& breps, unsigned& brepFaces)
        : m_points(points), m_curves(curves), m_surfaces(surfaces),
          m_trimmedSurfaces(trimmedSurfaces), m_breps(breps), m_brepFaces(brepFaces) {}
    CvNlibImporterCounter(const CvNlibImporterCounter&) = default;

    long PassPoint(const CvAbstractIdentifier& id, const CvNlibPoint* point) override;
    long PassCurve(const CvAbstractIdentifier& id, const CvNlibCurve* curve) override;
    long PassSurface(const CvAbstractIdentifier& id, const CvNlibSurface* surface) override;
    long PassTrimmedSurface(const CvAbstractIdentifier& id,
                            const CvNlibTrimmedSurface* surface) override;
    long PassBrep(const CvAbstractIdentifier& id, const CvNlibBrep* brep) override;

private:
    unsigned& m_points;
    unsigned& m_curves;
    unsigned& m_surfaces;
    unsigned& m_trimmedSurfaces;
    unsigned& m_breps;
    unsigned& m_brepFaces;
};
