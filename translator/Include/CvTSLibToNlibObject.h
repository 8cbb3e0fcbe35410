#pragma once

// The converter from the topology kit back into the object model: it holds the NLib work area
// that the NURBS data of every converted curve and surface lives in, the object-model assembly
// made of each kit assembly (so that one used by several instances is converted once), the
// model-space tolerance, and two switches the caller sets before converting.

#include "CvNlibCollectionSolidComponents.h"
#include "CvStdMap.h"
#include "CvStdSet.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include "IwTypes.h"

class CvCoordinateSystem;
class CvNlibAbstractSolid;
class CvNlibAssembly;
class CvNlibAssemblyInstance;
class CvNlibAttribute;
class CvNlibCurve;
class CvNlibObject;
class CvNlibPoint;
class CvNlibSurface;
class CvNlibTrimLoop;
class CvTSLibDoubleAttribute;
class CvTSLibIdAttribute;
class CvTSLibIgesDoublesAttribute;
class CvTSLibLongsAttribute;
class CvTSLibStringAndIntAttribute;
class CvTSLibStringAttribute;
class CvTSLibTransformAttribute;
class IwAObject;
class IwAssembly;
class IwAssemblyInstance;
class IwAttribute;
class IwAxis2Placement;
class IwBrep;
class IwCurve;
class IwExtent1d;
class IwFace;
class IwLongAttribute;
class IwLoopuse;
class IwSAGObject;
class IwSurface;
class IwVector3d;
class IwVector3dAttribute;

class CvTSLibToNlibObject {
public:
    // stack is the caller's and must outlive every object converted with it.
    CvTSLibToNlibObject(stacks* stack, double tolerance) : m_stack(stack), m_tolerance(tolerance) {}
    // Gives up the converter's use of each assembly it made.
    ~CvTSLibToNlibObject();
    CvTSLibToNlibObject(const CvTSLibToNlibObject&) = delete;
    CvTSLibToNlibObject& operator=(const CvTSLibToNlibObject&) = delete;

    stacks* GetStack() const { return m_stack; }
    double GetTolerance() const { return m_tolerance; }

    // Converted B-reps get parameter-space curves that agree with their surfaces' NURBS form.
    void SetRequiresSyncedUVCurves() { m_requiresSyncedUVCurves = true; }
    bool RequiresSyncedUVCurves() const { return m_requiresSyncedUVCurves; }
    // The parameter-space gaps that the repairs of converted B-reps met at their middles: the
    // repairs add to them, the caller takes them for its report, which leaves none.
    CvNlibGapsMet& GetGapsMet() { return m_gapsMet; }
    CvNlibGapsMet TakeGapsMet();
    // Kit planes, spheres, cylinders and cylinder-like cones become analytic surfaces rather
    // than NURBS surfaces.
    void SetOutputAnalyticSurfaces() { m_outputAnalyticSurfaces = true; }
    bool OutputsAnalyticSurfaces() const { return m_outputAnalyticSurfaces; }

    // Geometry. Every status but 1000 leaves out null, with nothing made left behind; a null kit
    // object gives 1001. Curves and surfaces carry the kit object's attributes.

    // A new point at point (no attributes).
    long ConvertIwPoint(const IwVector3d& point, CvNlibPoint*& out);
    // The system of the placement's origin, X axis and Y axis; the status of setting it.
    long ConvertIwSystem(const IwAxis2Placement& placement, CvCoordinateSystem& system);
    // The curve over interval: a kit line the straight between the points at the interval's ends,
    // a circular ellipse a circle and any other ellipse a NURBS curve over the interval's part
    // of it, a B-spline a copy of its NURBS data cut to the interval (ends within 1e-9 relative
    // of a knot snapped onto it; untouched when the interval is the natural one). Any other
    // kind fails a continuing assertion (1005); NLib refusing the data gives 1001.
    long ConvertIwCurve(const IwCurve* curve, const IwExtent1d& interval, CvNlibCurve*& out);
    // The same over the curve's natural interval.
    long ConvertIwCurve(const IwCurve* curve, CvNlibCurve*& out);
    // The same, reversed when asked: then the reversed copy of the conversion, without the
    // curve's attributes, a B-spline's NURBS data reversed as it is copied.
    long ConvertIwCurve(const IwCurve* curve, bool reversed, CvNlibCurve*& out);
    // The surface: with analytic surfaces on, kit planes, spheres, cylinders and cones whose
    // angle is below 1e-12 that still answer for their analytic forms become the object model's
    // analytic surfaces (see FinishUpSurfaceConversion); other B-spline kinds a copy of their
    // NURBS data; an offset surface an offset over the converted base; anything else 1001.
    long ConvertIwSurface(const IwSurface* surface, CvNlibSurface*& out);

    // Attributes. A kit attribute whose identifier has no object-model counterpart gives no
    // attribute and 1000, no attribute, source or target 1001. A generic kit attribute is first
    // rebuilt into the translator's class of its identifier. A kit attribute of the wrong class for
    // its identifier fails a continuing assertion (1005); otherwise 1002 when memory runs out, else
    // the status of a setter, of copying an identifier or of rebuilding.

    // The object-model attribute of one kit attribute; out is null unless one is made.
    long ConvertIwAttribute(const IwAttribute* attribute, CvNlibAttribute*& out);
    // The attributes of source, in the kit's order, appended to target; those appended before a
    // failure stay.
    long ConvertIwAttributes(const IwAObject* source, CvNlibObject* target);
    // The same as a new chain, the caller's (null when there is none, and on failure).
    long ConvertIwAttributes(const IwAObject* source, CvNlibAttribute*& chain);

    // Topology and assemblies. Each returns 1000 with a new object the caller owns; on any other
    // status out is null and nothing made is left over. 1001 for a kind that cannot be converted,
    // 1002 when memory runs out (reported to the kit's error hook), 1005 for a failed continuing
    // assertion; statuses of the kit and of the object model are passed on.

    // The loop of the use's edges, reversed when reverse is set: its model-space composite curve
    // and, given the surface uvSurface that the uses' trim curves lie on, the composite of those
    // curves (a use's mate's where it has none), joined across that surface's seams; a null
    // uvSurface leaves them out.
    long ConvertIwLoop(const IwLoopuse* loopuse, bool reverse, const CvNlibSurface* uvSurface,
                       CvNlibTrimLoop*& out);
    // A trimmed surface over the face's surface, bounded by its upward loops; parameter-space
    // loops only where the surface keeps its NURBS parameterization.
    long ConvertIwFace(const IwFace* face, CvNlibObject*& out);
    // A B-rep, or a non-manifold B-rep where the kit B-rep is more than one manifold solid.
    long ConvertIwBrep(const IwBrep* brep, CvNlibAbstractSolid*& out);
    // The object-model assembly of a kit assembly, made once for the converter's life and shared
    // by every instance converted with it (it belongs to those instances). An assembly that
    // holds an instance of itself, at any depth, gives 1001.
    long ConvertIwAssembly(const IwAssembly* assembly, CvNlibAssembly*& out);
    // A placed instance of the converted assembly; 1001 for an instance of no assembly.
    long ConvertIwAssemblyInstance(const IwAssemblyInstance* instance,
                                   CvNlibAssemblyInstance*& out);

private:
    // Converts a component of a kit assembly and adds it to assembly: instances as instances,
    // B-reps marked as standing for a point, a coordinate system or curves as those, other
    // B-reps as solids; 1001 for anything else.
    long AddAssemblyComponent(const IwSAGObject* component, CvNlibAssembly* assembly);

    // Takes surface, the analytic form of kitSurface, and hands it to out: bounded by the kit
    // surface's box when unbounded, wrapped inverted when its normal opposes the kit surface's
    // (a plane's normal against the kit plane's placement; otherwise at the middle of the kit
    // surface's domain), with the kit surface's attributes. An analytic surface that cannot
    // evaluate, give derivatives or drop points fails a continuing assertion (1005).
    long FinishUpSurfaceConversion(const IwSurface* kitSurface, CvNlibSurface* surface,
                                   CvNlibSurface*& out);

    // Converts attribute with convert when it is of kit type type.
    template <class T>
    long ConvertAs(const IwAttribute* attribute, IwType type,
                   long (CvTSLibToNlibObject::*convert)(const T*, CvNlibAttribute*&),
                   CvNlibAttribute*& out);
    // Rebuilds a generic attribute and converts what it becomes.
    long ConvertIwGenericAttribute(const IwAttribute* attribute, CvNlibAttribute*& out);

    long ConvertIwColorAttribute(const IwVector3dAttribute* attribute, CvNlibAttribute*& out);
    long ConvertIwNameAttribute(const CvTSLibStringAttribute* attribute, CvNlibAttribute*& out);
    long ConvertIwCommentAttribute(const CvTSLibStringAttribute* attribute, CvNlibAttribute*& out);
    long ConvertIwTransformAttribute(const CvTSLibTransformAttribute* attribute,
                                     CvNlibAttribute*& out);
    long ConvertIwLevelAttribute(const CvTSLibLongsAttribute* attribute, CvNlibAttribute*& out);
    long ConvertIwIgesDoublesAttribute(const CvTSLibIgesDoublesAttribute* attribute,
                                       CvNlibAttribute*& out);
    long ConvertIwLabelAttribute(const CvTSLibStringAndIntAttribute* attribute,
                                 CvNlibAttribute*& out);
    long ConvertIwLineWeightAttribute(const CvTSLibDoubleAttribute* attribute,
                                      CvNlibAttribute*& out);
    long ConvertIwLineFontAttribute(const IwLongAttribute* attribute, CvNlibAttribute*& out);
    long ConvertIwBlankedAttribute(const IwLongAttribute* attribute, CvNlibAttribute*& out);
    long ConvertIwIdAttribute(const CvTSLibIdAttribute* attribute, CvNlibAttribute*& out);
    long ConvertIwPlaneDisplaySizeAttribute(const CvTSLibDoubleAttribute* attribute,
                                            CvNlibAttribute*& out);
    long ConvertIwExplodedAttribute(const IwLongAttribute* attribute, CvNlibAttribute*& out);
    long ConvertIwAnnotationAttribute(const IwLongAttribute* attribute, CvNlibAttribute*& out);

    stacks* m_stack;
    // Each object-model assembly belongs to the instances converted with it; the converter holds
    // one use of it as well, so that the cache never refers to a deleted assembly.
    CvStdMap<const IwAssembly*, CvNlibAssembly*> m_assemblies;
    // The kit assemblies whose conversion is under way.
    CvStdSet<const IwAssembly*> m_assembliesInConversion;
    double m_tolerance;
    bool m_requiresSyncedUVCurves = false;
    bool m_outputAnalyticSurfaces = false;
    CvNlibGapsMet m_gapsMet;
};

// The attributes of a vector of kit attributes (those that travel beside a kit point or
// coordinate system), converted with converter and appended to target in order; a failure stops
// and is returned, those appended before it stay.
long ConvertIwAttributeArray(CvTSLibToNlibObject& converter,
                             const CvStdVector<IwAttribute*>& attributes, CvNlibObject* target);
