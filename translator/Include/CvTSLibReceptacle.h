#pragma once

// Receptacles: the caller's receivers of the kit objects a read makes. The reading side asks a
// receptacle what to make (the Should* questions), hands every finished kit object to one of its
// Pass* operations, and reports the objects that could not be made through PassException. Every
// kit object handed to a Pass* operation (curves, surfaces, B-reps, assembly instances and the
// attributes in an attribute vector) belongs to the receptacle from then on; the defaults below
// delete what they do not keep. Points and axes are passed by value.
//
// Also the simple receptacle that fills the caller's kit arrays, the IGES and SAT receptacle
// interfaces that let a caller keep the parsed file model, and the move of a B-rep's attributes
// onto its faces that the simple receptacle uses when it merges B-reps.

#include "CvAbstractMessageLogger.h"
#include "CvIdentifier.h"
#include "CvOptional.h"
#include "CvStdVector.h"
#include "CvTranslatorCode.h"

#include "IwTA.h"
#include "IwVector.h"

class CvHeaderInfo;
class CvIgesAITEPAHandler;
class CvIgesFile;
class CvImportOptions;
class CvSatFile;
class IwAssemblyInstance;
class IwAttribute;
class IwBSplineCurve;
class IwBrep;
class IwCurve;
class IwSurface;

class CvTSLibReceptacleInterface {
public:
    CvTSLibReceptacleInterface() = default;
    virtual ~CvTSLibReceptacleInterface() = default;

    // 0; 1 for an IGES receptacle, 4 for a SAT receptacle (only those deriving from the matching
    // interface below may answer so).
    virtual CvTranslatorCode GetReceptacleType() const;

    // The questions. The bodies of the pure ones end the process: a concrete receptacle must
    // answer them itself.

    // Which kinds of objects are made at all.
    virtual bool ShouldMakePoints() const = 0;
    // True.
    virtual bool ShouldMakeCoordinateSystems() const;
    virtual bool ShouldMakeCurves() const = 0;
    virtual bool ShouldMakeSurfaces() const = 0;
    virtual bool ShouldMakeBreps() const = 0;
    // Untrimmed surfaces arrive as single-face B-reps through PassTrimmedSurface.
    virtual bool ShouldAllSurfacesBeBreps() const = 0;
    // Each solid arrives as one B-rep; otherwise its faces arrive as separate B-reps.
    virtual bool ShouldAllSolidsBeSolids() const = 0;
    // Every solid is made through its faces even when it is whole. False.
    virtual bool ShouldAllSolidsBeExploded() const;
    // The pieces of a trimmed surface, and the faces of a B-rep, that failed still arrive.
    virtual bool ShouldMakeComponentsOfFailedTrim() const = 0;
    // True.
    virtual bool ShouldMakeFacesOfFailedBrep() const;
    // A single curve may arrive through PassLine or PassCircle.
    virtual bool ShouldPassExtendedCurves() const = 0;
    // When true, tolerance replaces the 3D tolerance of the file.
    virtual bool ShouldOverride3DTolerance(double& tolerance) const = 0;
    // When true, factor scales the 3D tolerance of the file. False, factor untouched.
    virtual bool ShouldScale3DTolerance(double& factor) const;

    // The passes; each default returns 1000 after deleting what it is given.

    virtual long PassHeader(const CvHeaderInfo& header);
    // Hands on the points, curves, surfaces and the sum of trimmed surfaces and B-reps; the face
    // count is dropped.
    virtual long PassEntityCounts(unsigned points, unsigned curves, unsigned surfaces,
                                  unsigned trimmedSurfaces, unsigned breps, unsigned brepFaces);
    virtual long PassEntityCounts(unsigned points, unsigned curves, unsigned surfaces,
                                  unsigned breps);
    virtual long PassPoint(const CvAbstractIdentifier& id, const IwVector3d& point);
    // Deletes the attributes (their slots become null), then passes the point alone.
    virtual long PassPoint(const CvAbstractIdentifier& id, const IwVector3d& point,
                           CvStdVector<IwAttribute*>& attributes);
    // Deletes the attributes (their slots become null).
    virtual long PassCoordinateSystem(const CvAbstractIdentifier& id, const IwVector3d& origin,
                                      const IwVector3d& xAxis, const IwVector3d& yAxis,
                                      const IwVector3d& zAxis,
                                      CvStdVector<IwAttribute*>& attributes);
    // Deletes the curves (their slots become null).
    virtual long PassCurve(const CvAbstractIdentifier& id, CvStdVector<IwBSplineCurve*>& curves);
    // A curve that is a straight line from start to end.
    virtual long PassLine(const CvAbstractIdentifier& id, IwBSplineCurve* curve,
                          const IwVector3d& start, const IwVector3d& end);
    // A circular arc: unit axes, x from the centre towards the start, y = normal x x, the sweep
    // from start to end in radians, in (0, 2 pi].
    virtual long PassCircle(const CvAbstractIdentifier& id, IwBSplineCurve* curve,
                            const IwVector3d& centre, const IwVector3d& xAxis,
                            const IwVector3d& yAxis, double radius, double sweepAngle);
    virtual long PassSurface(const CvAbstractIdentifier& id, IwSurface* surface);
    // PassBrep by default.
    virtual long PassTrimmedSurface(const CvAbstractIdentifier& id, IwBrep* brep);
    virtual long PassBrep(const CvAbstractIdentifier& id, IwBrep* brep);
    // By default takes the instance apart into this receptacle, each B-rep of its tree as a
    // placed copy through the pass of its kind, then deletes it; the status of taking it apart.
    virtual long PassAssemblyInstance(const CvAbstractIdentifier& id, IwAssemblyInstance* instance);
    // An object that could not be made.
    virtual long PassException(const CvAbstractIdentifier& id, CvMessageEntityType type,
                               long status);

protected:
    CvTSLibReceptacleInterface& operator=(const CvTSLibReceptacleInterface&) = default;

private:
    // Receptacles are not copied: the body ends the process.
    CvTSLibReceptacleInterface(const CvTSLibReceptacleInterface&);
};

// Fills the caller's kit arrays, any of which may be null (objects of that kind are then not
// made). Objects placed in the arrays are the caller's. When merging, trimmed surfaces (and, with
// mergeBreps, B-reps too) are merged into one B-rep at index 0 of the B-rep array, blanked ones
// into a second at index 1.
class CvTSLibSimpleReceptacle : public CvTSLibReceptacleInterface {
public:
    // From the options (defaults: no tolerance override or scale, surfaces as B-reps, no
    // merging, solids kept whole, components of failed trims and faces of failed B-reps made).
    CvTSLibSimpleReceptacle(const CvImportOptions& options, CvHeaderInfo& header,
                            IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves,
                            IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* breps,
                            IwTA<IwAssemblyInstance*>* instances);
    // The tolerance, when given, overrides the file's; no header, no instances.
    CvTSLibSimpleReceptacle(const double* tolerance, bool surfacesAsBreps, bool mergeBreps,
                            IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves,
                            IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* breps);
    CvTSLibSimpleReceptacle(const double* tolerance, bool surfacesAsBreps, bool mergeBreps,
                            CvHeaderInfo& header, IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves,
                            IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* breps);
    // Copies every setting, array and merge target.
    CvTSLibSimpleReceptacle& operator=(const CvTSLibSimpleReceptacle& other) = default;

    bool ShouldMakePoints() const override { return m_points != nullptr; }
    bool ShouldMakeCurves() const override { return m_curves != nullptr; }
    bool ShouldMakeSurfaces() const override { return m_surfaces != nullptr; }
    bool ShouldMakeBreps() const override { return m_breps != nullptr; }
    bool ShouldAllSurfacesBeBreps() const override { return m_surfacesAsBreps; }
    bool ShouldAllSolidsBeSolids() const override { return m_solidsAsSolids; }
    bool ShouldMakeComponentsOfFailedTrim() const override { return m_makeComponentsOfFailedTrim; }
    bool ShouldMakeFacesOfFailedBrep() const override { return m_makeFacesOfFailedBrep; }
    // False: curves always arrive through PassCurve.
    bool ShouldPassExtendedCurves() const override { return false; }
    bool ShouldOverride3DTolerance(double& tolerance) const override;
    bool ShouldScale3DTolerance(double& factor) const override;
    // False.
    virtual bool ShouldAlwaysPassTopology() const;

    // Copies header into the caller's header when one was given.
    long PassHeader(const CvHeaderInfo& header) override;
    using CvTSLibReceptacleInterface::PassPoint;
    long PassPoint(const CvAbstractIdentifier& id, const IwVector3d& point) override;
    long PassCurve(const CvAbstractIdentifier& id, CvStdVector<IwBSplineCurve*>& curves) override;
    long PassSurface(const CvAbstractIdentifier& id, IwSurface* surface) override;
    // Appends, or merges when merging is on. A B-rep that cannot be merged is appended unmerged
    // and the status of the merge returned. Without a B-rep array, 1005 from a continuing
    // assertion.
    long PassTrimmedSurface(const CvAbstractIdentifier& id, IwBrep* brep) override;
    // With mergeBreps as PassTrimmedSurface, otherwise appends.
    long PassBrep(const CvAbstractIdentifier& id, IwBrep* brep) override;
    // Appends when there is an instance array, else takes the instance apart.
    long PassAssemblyInstance(const CvAbstractIdentifier& id,
                              IwAssemblyInstance* instance) override;

private:
    // Appends brep to the B-rep array (1005 without one, 1002 when it cannot grow).
    long AppendBrep(IwBrep* brep);
    // Makes brep the merge target target at the front of the B-rep array.
    long StartTarget(IwBrep* brep, IwBrep*& target);
    // Merges brep into target, raising the smaller tolerance to the larger.
    long MergeInto(IwBrep* brep, IwBrep* target);
    // Appends brep, which could not be merged because of status, unmerged; status, or the
    // status of appending when that fails.
    long KeepUnmerged(IwBrep* brep, long status);

    CvOptional<double> m_overrideTolerance;
    CvOptional<double> m_scaleTolerance;
    bool m_surfacesAsBreps = true;
    bool m_mergeBreps = false;
    bool m_mergeTrimmedSurfaces = false;
    bool m_solidsAsSolids = true;
    bool m_makeComponentsOfFailedTrim = true;
    bool m_makeFacesOfFailedBrep = true;
    CvHeaderInfo* m_header = nullptr;
    IwTA<IwVector3d>* m_points;
    IwTA<IwCurve*>* m_curves;
    IwTA<IwSurface*>* m_surfaces;
    IwTA<IwBrep*>* m_breps;
    IwTA<IwAssemblyInstance*>* m_instances = nullptr;
    IwBrep* m_mergedBrep = nullptr;
    IwBrep* m_mergedBlankedBrep = nullptr;
};

// A receptacle for IGES reads that may ask to keep the parsed file model and its associativity
// data; a null answer lets the reader use a private one.
class CvTSLibIgesReceptacleInterface : public CvTSLibReceptacleInterface {
public:
    // 1.
    CvTranslatorCode GetReceptacleType() const override;
    virtual CvIgesFile* ShouldFillThisIgesFile() const;
    virtual CvIgesAITEPAHandler* ShouldFillThisAssociatedData() const;
};

// A receptacle for SAT reads that may ask to keep the parsed file model.
class CvTSLibSatReceptacleInterface : public CvTSLibReceptacleInterface {
public:
    // 4.
    CvTranslatorCode GetReceptacleType() const override;
    virtual CvSatFile* ShouldFillThisSatFile() const;
};

// Gives every face of brep a copy of each attribute of brep whose identifier the face does not
// carry yet, in brep's order, and removes the attributes from brep. 1000, or the status of the
// first copy or removal that fails.
long MoveBrepAttributesToFaces(IwBrep* brep);
