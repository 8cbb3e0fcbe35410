#pragma once

// The converter from the topology kit back into the object model: it holds the NLib work area
// that the NURBS data of every converted curve and surface lives in, the object-model assembly
// made of each kit assembly (so that one used by several instances is converted once), the
// model-space tolerance, and two switches the caller sets before converting. Here: the converter
// itself, the carrying of kit attributes back onto object-model objects, and the conversion of
// kit geometry, faces, B-reps and assemblies.

#include "CvStdMap.h"
#include "CvStdSet.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include "IwTypes.h"

class CvNlibAbstractSolid;
class CvNlibAssembly;
class CvNlibAssemblyInstance;
class CvNlibAttribute;
class CvNlibCurve;
class CvNlibObject;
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
class IwBrep;
class IwCurve;
class IwExtent1d;
class IwFace;
class IwLongAttribute;
class IwLoopuse;
class IwSAGObject;
class IwSurface;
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
    // Kit planes, spheres, cylinders and cylinder-like cones become analytic surfaces rather
    // than NURBS surfaces.
    void SetOutputAnalyticSurfaces() { m_outputAnalyticSurfaces = true; }
    bool OutputsAnalyticSurfaces() const { return m_outputAnalyticSurfaces; }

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

    // Conversions. Each returns 1000 with a new object the caller owns; on any other status out
    // is null and nothing made is left over. 1001 for a kind that cannot be converted, 1002 when
    // memory runs out (reported to the kit's error hook), 1005 for a failed continuing assertion;
    // statuses of the kit and of the object model are passed on.

    // A curve over interval, or over its natural interval.
    long ConvertIwCurve(const IwCurve* curve, const IwExtent1d& interval, CvNlibCurve*& out);
    long ConvertIwCurve(const IwCurve* curve, CvNlibCurve*& out);
    long ConvertIwSurface(const IwSurface* surface, CvNlibSurface*& out);
    // The loop of the use's edges, reversed when reverse is set: its model-space composite curve
    // and, with keepUV, the composite of the uses' trim curves (a use's mate's where it has none).
    long ConvertIwLoop(const IwLoopuse* loopuse, bool reverse, bool keepUV, CvNlibTrimLoop*& out);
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
};

// The attributes of a vector of kit attributes (those that travel beside a kit point or
// coordinate system), converted with converter and appended to target in order; a failure stops
// and is returned, those appended before it stay.
long ConvertIwAttributeArray(CvTSLibToNlibObject& converter,
                             const CvStdVector<IwAttribute*>& attributes, CvNlibObject* target);
