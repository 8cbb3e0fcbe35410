#pragma once

// Turns the records of a parsed SAT file into objects of the object model and hands them to an
// importer. Records are addressed by their index in the file's entity table; nothing is cached:
// every request converts its record again and the caller owns what it receives. A record
// requested while it is being converted gives 2325, and one that failed once gives 1001 at once.

#include "CvCoordinateSystem.h"
#include "CvHashMap.h"
#include "CvSatFile.h"
#include "CvStdAutoPtr.h"
#include "CvStdPair.h"
#include "CvStdVector.h"

#include "nlib/records.h"

class CvAbstractMessageLogger;
class CvNlibAssemblyInstance;
class CvNlibAttribute;
class CvNlibBrep;
class CvNlibCurve;
class CvNlibIgesCollection;
class CvNlibImporterInterface;
class CvNlibObject;
class CvNlibPoint;
class CvNlibShell;
class CvNlibSurface;
class CvProgressTrackerInterface;
class CvSatBSplineCurve;
class CvSatBSplineSurface;
class CvSatCurveBase;
class CvSatCurveIntcurve;
class CvSatEntityAttribBase;
class CvSatEntityBody;
class CvSatEntityCone;
class CvSatEntityCoedge;
class CvSatEntityEdge;
class CvSatEntityFace;
class CvSatEntityIntcurve;
class CvSatEntityLoop;
class CvSatEntityLump;
class CvSatEntityPcurve;
class CvSatEntityPlane;
class CvSatEntityPoint;
class CvSatEntityShell;
class CvSatEntitySphere;
class CvSatEntitySpline;
class CvSatEntityTEdge;
class CvSatEntityTorus;
class CvSatEntityWire;
class CvSatSolidComponentInfo;
class CvSatSubtype;
class CvSatSubtypeIntcur;
class CvSatSubtypeOffsur;
class CvSatSubtypeRollingBallBlendsur;
class CvSatSubtypePipesur;
class CvSatSubtypeRotsur;
class CvSatSubtypeSplsur;
class CvSatSubtypeSumsur;
class CvSatSubtypeSweepsur;
class CvSatSurfaceBase;
class CvSatSurfaceCone;
class CvSatSurfacePlane;
class CvSatSurfaceSphere;
class CvSatSurfaceSpline;
class CvSatSurfaceTorus;
class CvStdString;
struct CvSatInterval;
struct CvSatVector;

class CvNlibSatProcessor : public CvNewDelete {
public:
    // The processing state of a record in the status map; a record without an entry has not been
    // requested yet.
    enum State : unsigned {
        kInProgress = 0,
        kSucceeded = 1,
        kFailed = 3,
    };
    using Converter = long (CvNlibSatProcessor::*)(int, const CvSatEntityBase*,
                                                   CvStdAutoPtr<CvNlibObject>&);

    // Nothing passed is owned; the file must outlive the processor.
    CvNlibSatProcessor(CvSatFile& file, stacks* workspace, CvAbstractMessageLogger& logger,
                       CvProgressTrackerInterface* tracker);
    CvNlibSatProcessor(const CvNlibSatProcessor&) = delete;
    CvNlibSatProcessor& operator=(const CvNlibSatProcessor&) = delete;
    // Deletes every assembly instance copy.
    ~CvNlibSatProcessor();

    // Driver.
    // Bodies and faces of the file; the other four counts are 0.
    long CountAll(unsigned& points, unsigned& curves, unsigned& surfaces, unsigned& trimmedSurfaces,
                  unsigned& breps, unsigned& faces) const;
    // The header, the counts, the tolerance and then every object made from the first records.
    long SendToInterface(CvNlibImporterInterface& importer);
    long SendCollection(CvNlibImporterInterface& importer, const CvNlibIgesCollection* collection);
    long ProcessWrapper(Converter convert, int index, const CvSatEntityBase* record,
                        CvStdAutoPtr<CvNlibObject>& result);
    long ProcessInternal(int index, const CvSatEntityBase* record,
                         CvStdAutoPtr<CvNlibObject>& result);
    long Process(int index, const CvSatEntityBase* record, CvStdAutoPtr<CvNlibObject>& result);
    // Typed lookups: 1001 for a missing record, one that makes nothing, or an object of another
    // kind.
    long Process(int index, CvStdAutoPtr<CvNlibObject>& result);
    long Process(int index, CvStdAutoPtr<CvNlibPoint>& result);
    long Process(int index, CvStdAutoPtr<CvNlibCurve>& result);
    long Process(int index, CvStdAutoPtr<CvNlibSurface>& result);
    // The transform record at index as a matrix in the processor's workspace.
    long MakeTransform(int index, rmatrix*& matrix);
    long AddSatIdProperty(unsigned number, CvNlibObject* object);
    // Copies of the assembly instances made so far.
    const CvStdVector<CvNlibAssemblyInstance*>& GetAssemblyInstances() const {
        return m_assemblyInstances;
    }

    // Stand-alone geometry records.
    long ProcessPoint(int index, const CvSatEntityPoint* record,
                      CvStdAutoPtr<CvNlibObject>& result);
    long ProcessIntcurve(int index, const CvSatEntityIntcurve* record,
                         CvStdAutoPtr<CvNlibObject>& result);
    long ProcessPlane(int index, const CvSatEntityPlane* record,
                      CvStdAutoPtr<CvNlibObject>& result);
    long ProcessSphere(int index, const CvSatEntitySphere* record,
                       CvStdAutoPtr<CvNlibObject>& result);
    long ProcessTorus(int index, const CvSatEntityTorus* record,
                      CvStdAutoPtr<CvNlibObject>& result);
    long ProcessCone(int index, const CvSatEntityCone* record, CvStdAutoPtr<CvNlibObject>& result);
    long ProcessSpline(int index, const CvSatEntitySpline* record,
                       CvStdAutoPtr<CvNlibObject>& result);

    // Curves.
    // The NLib curve of B-spline data in the processor's workspace, restricted to [start, end]
    // where given. 1001 for a null block or control values that do not fit the knots.
    long MakeCurve(const CvSatBSplineCurve* data, const double* start, const double* end,
                   curve*& nurbs);
    long MakeCurve(const CvSatBSplineCurve* data, const CvSatInterval& range, bool reversed,
                   CvStdAutoPtr<CvNlibCurve>& result);
    // An intcurve made from its full approximation is cut to its parameter range unless toRange
    // is false; the whole approximation is then taken.
    long MakeCurve(const CvSatCurveIntcurve* definition, CvStdAutoPtr<CvNlibCurve>& result,
                   bool toRange = true);
    long MakeCurve(const CvSatSubtypeIntcur* subtype, bool reversed,
                   CvStdAutoPtr<CvNlibCurve>& result, bool toRange = true);
    long MakeCurve(const CvSatSubtypeIntcur* subtype, bool onFirstSurface, bool reversed,
                   CvStdAutoPtr<CvNlibCurve>& result, bool toRange = true);
    // The intcurve of an edge, cut to its range; or its whole approximation where that reaches
    // within tolerance of the edge's points used and the range does not.
    long MakeEdgeIntcurve(const CvSatCurveIntcurve* definition, bool useStartPoint,
                          const point& startPoint, bool useEndPoint, const point& endPoint,
                          double tolerance, CvStdAutoPtr<CvNlibCurve>& result);
    long MakeCurve(const CvSatSurfaceBase* support, const CvSatBSplineCurve* pcurve, bool reversed,
                   CvStdAutoPtr<CvNlibCurve>& result);
    long CreateAndTrimCurveProcessEdge(const CvSatCurveBase* definition, bool useStartPoint,
                                       const point& startPoint, double startParameter,
                                       bool useEndPoint, const point& endPoint, double endParameter,
                                       bool reversed, CvStdAutoPtr<CvNlibCurve>& result,
                                       double& tolerance);
    long GetCurveFromTEdge(const CvSatEntityTEdge* edge, CvStdAutoPtr<CvNlibCurve>& result,
                           double& tolerance);
    // Takes both objects and makes a curve on the surface of them; an unbounded surface is
    // bounded first by the parameter box of the curve.
    long MakeCurveOnSurface(CvStdAutoPtr<CvNlibSurface>& surface,
                            CvStdAutoPtr<CvNlibCurve>& uvCurve, CvStdAutoPtr<CvNlibCurve>& result);
    // The flat knot array: the first value once more, every value by its multiplicity, the last
    // value once more.
    static long ExpandKnots(const CvStdVector<CvStdPair<double, unsigned>>& knots,
                            stacks* workspace, unsigned& count, double*& values);
    static double IntcurveFitTolerance(const CvSatCurveBase* definition, unsigned version);

    // Surfaces.
    long MakeSurface(const CvSatBSplineSurface* data, surface*& nurbs);
    long MakeSurface(const CvSatSubtypeSplsur* subtype, surface*& nurbs);
    long MakeSurface(const CvSatSurfaceBase* definition, CvStdAutoPtr<CvNlibSurface>& result);
    long MakePlane(const CvSatSurfacePlane* definition, CvStdAutoPtr<CvNlibSurface>& result) const;
    // The axes of a plane through root with x along its first parameter direction and z along
    // normal.
    long MakePlaneAxes(const point& root, const point& normal, const point& x,
                       CvCoordinateSystem& axes) const;
    long MakeSphere(const CvSatSurfaceSphere* definition,
                    CvStdAutoPtr<CvNlibSurface>& result) const;
    long MakeTorus(const CvSatSurfaceTorus* definition, CvStdAutoPtr<CvNlibSurface>& result) const;
    long MakeCone(const CvSatSurfaceCone* definition, CvStdAutoPtr<CvNlibSurface>& result) const;
    long MakeSpline(const CvSatSurfaceSpline* definition, CvStdAutoPtr<CvNlibSurface>& result);
    long ProcessSplineSubtype(const CvSatSubtype* subtype, CvStdAutoPtr<CvNlibSurface>& result);
    static double SplineApproximationFitTolerance(unsigned version,
                                                  const CvSatSubtypeSplsur* approximation);
    static double FaceSurfaceTolerance(double resabs, const CvSatEntityBase* surfaceRecord,
                                       unsigned version);

    // Procedural spline surfaces.
    long ProcessRotsur(const CvSatSubtypeRotsur* subtype, CvStdAutoPtr<CvNlibSurface>& result);
    long ProcessSumsur(const CvSatSubtypeSumsur* subtype, CvStdAutoPtr<CvNlibSurface>& result);
    long ProcessPipesur(const CvSatSubtypePipesur* subtype, CvStdAutoPtr<CvNlibSurface>& result);
    long ProcessSweepsur(const CvSatSubtypeSweepsur* subtype, CvStdAutoPtr<CvNlibSurface>& result);
    long ProcessOffsur(const CvSatSubtypeOffsur* subtype, CvStdAutoPtr<CvNlibSurface>& result);
    long ProcessRollingBallBlendsur(const CvSatSubtypeRollingBallBlendsur* subtype,
                                    CvStdAutoPtr<CvNlibSurface>& result);
    // The contact curve of the rolling-ball blend that a blend curve runs along as one of the
    // blend's edges (u at either end of its range, v the curve's own parameter); null when the
    // blend curve is no such edge or the blend has no full contact curve there.
    const CvSatBSplineCurve* BlendEdgeContactCurve(const CvSatSubtypeIntcur* bldcur,
                                                   CvSatInterval& range) const;
    static long GetSplineApproximationRange(const CvSatSubtypeSplsur* data, double& uStart,
                                            double& vStart, double& uEnd, double& vEnd);
    static long GetRotsurParameterRange(unsigned version, const CvSatSubtypeRotsur* subtype,
                                        double& uStart, double& vStart, double& uEnd, double& vEnd);
    static long GetSumsurParameterRange(unsigned version, const CvSatSubtypeSumsur* subtype,
                                        double& uStart, double& vStart, double& uEnd, double& vEnd);
    static long GetSweepsurParameterRange(unsigned version, const CvSatSubtypeSweepsur* subtype,
                                          double& uStart, double& vStart, double& uEnd,
                                          double& vEnd);
    static point SatVectorToPoint(const CvSatVector& vector);

    // Attributes.
    // The object-model chain of the record's attribute chain, in file order; null when nothing
    // is made.
    long ProcessAttributes(const CvSatEntityBase* entity, CvNlibAttribute*& chain);
    long ProcessAttributes(const CvSatEntityBase* entity, CvNlibObject* object);
    long ProcessAttribute(const CvSatEntityAttribBase* record, CvNlibAttribute*& attribute);
    // The colour of the 256-entry index table; nothing for an index outside it.
    static long MakeIndexedColor(int index, CvNlibAttribute*& attribute);
    // Decodes the escapes of a comment attribute: 1001 for a bad one.
    static long UnescapeCommentText(const CvStdString& text, CvStdString& comment);

    // Topology.
    long ProcessBody(int index, const CvSatEntityBody* body, CvStdAutoPtr<CvNlibObject>& result);
    long ProcessBodyInternal(int index, const CvSatEntityBody* body, CvSatSolidComponentInfo& info,
                             CvStdAutoPtr<CvNlibObject>& result);
    long ProcessLump(int index, const CvSatEntityLump* lump, CvSatSolidComponentInfo& info,
                     bool& failed, CvStdVector<CvNlibBrep*>& breps,
                     CvStdVector<CvNlibShell*>& shells, CvStdVector<CvNlibCurve*>& curves);
    long ProcessLumpInternal(int index, const CvSatEntityLump* lump, CvSatSolidComponentInfo& info,
                             bool& failed, CvStdVector<CvNlibShell*>& shells,
                             CvStdVector<CvNlibCurve*>& curves);
    long ProcessShell(int index, const CvSatEntityShell* shell, CvSatSolidComponentInfo& info,
                      bool& failed, CvNlibShell*& result, CvStdVector<CvNlibCurve*>& curves);
    long ProcessFace(int index, const CvSatEntityFace* face, CvSatSolidComponentInfo& info,
                     unsigned& faceIndex, bool& flag);
    long ProcessLoop(int index, const CvSatEntityLoop* loop, CvSatSolidComponentInfo& info,
                     unsigned& loopIndex);
    long ProcessCoedge(int index, const CvSatEntityCoedge* coedge, unsigned loopIndex,
                       CvSatSolidComponentInfo& info);
    long ProcessEdge(int index, const CvSatEntityEdge* edge, CvSatSolidComponentInfo& info,
                     unsigned& edgeIndex);
    long ProcessVertex(int index, CvSatSolidComponentInfo& info, unsigned& vertexIndex);
    // An edge outside any body: its curve from its start vertex to its end vertex.
    long ProcessLoneEdge(int index, const CvSatEntityEdge* edge,
                         CvStdAutoPtr<CvNlibObject>& result);
    long ProcessWires(int firstWire, CvSatSolidComponentInfo& info,
                      CvStdVector<CvNlibCurve*>& curves);
    long ProcessWire(int index, const CvSatEntityWire* wire, CvSatSolidComponentInfo& info,
                     CvStdVector<CvNlibCurve*>& curves);
    long SortShellsIntoObject(CvSatSolidComponentInfo& info, CvStdVector<CvNlibShell*>& shells,
                              CvStdAutoPtr<CvNlibObject>& result);

private:
    // Whether a coedge runs against its edge, by the field the file's version uses.
    bool CoedgeReversed(const CvSatEntityCoedge* coedge) const;
    // The members, numbered from 1 in order, in a new assembly placed by an identity instance,
    // a copy of which the processor keeps. The members are taken (and nulled) on every path.
    long MakeAssemblyInstance(CvStdVector<CvNlibObject*>& members,
                              CvStdAutoPtr<CvNlibObject>& result);
    // The object-model surface of a spl_sur value as a plain NURBS surface.
    long MakeSplineSurface(const CvSatSubtypeSplsur* subtype, CvStdAutoPtr<CvNlibSurface>& result);
    // The B-spline data of a pcurve record's explicit parameter-space curve, or of the one it
    // refers to on an intcurve record, and whether the pcurve runs against the data's parameter.
    // 1001 for an implicit curve, a missing or other record, or a form out of range.
    long FindPcurveData(const CvSatEntityPcurve& pcurve, const CvSatBSplineCurve*& data,
                        bool& against) const;
    // Into curves, the coedge's pcurve running as the coedge does, from start to end (its edge's
    // ends in the coedge's sense, within tolerance), where the face's surface is read as the
    // NURBS surface of the file's own data, so that the pcurve lies in its parameters; nothing
    // where it is not, the pcurve is implicit or cannot be made, or it runs elsewhere.
    // miss is how far the ends of a pcurve left out for lying elsewhere are from the coedge's
    // (infinite for ends beyond the surface's domain), -1 when none was left out for that.
    long MakeCoedgePcurve(const CvSatEntityCoedge& coedge, const point& start, const point& end,
                          double tolerance, CvStdVector<CvNlibCurve*>& curves, double& miss);
    // A curve definition trimmed to [start, end] by parameters only, not reversed.
    long TrimmedCurve(const CvSatCurveBase* definition, double start, double end,
                      CvStdAutoPtr<CvNlibCurve>& result);
    unsigned Version() const { return static_cast<unsigned>(m_file.GetVersion()); }

    CvSatFile& m_file;
    stacks* m_workspace;
    CvAbstractMessageLogger& m_logger;
    CvProgressTrackerInterface* m_tracker;
    CvHashMap<unsigned> m_nameStatus;
    CvStdVector<CvNlibAssemblyInstance*> m_assemblyInstances;
    // The axes made last, for (root, normal, x) as given, with their conversion matrix built:
    // the faces of a body lie mostly on few planes, often one after another, and a face whose
    // plane has the same vectors to the bit takes a copy instead of building the matrix again.
    struct PlaneAxes {
        bool made = false;
        point given[3] = {};
        CvCoordinateSystem axes;
    };
    mutable PlaneAxes m_lastPlaneAxes;
};
