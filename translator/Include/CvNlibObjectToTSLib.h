#pragma once

// The converter from the object model into the topology kit: it holds the kit context every
// converted object is allocated in, the caller's logger, the model-space and parameter-space
// tolerances, and the model-space points of the face being converted. Here: the converter itself,
// the carrying of object-model attributes onto kit objects as kit attributes, and the conversion
// of curves and surfaces.

#include "CvAbstractMessageLogger.h"
#include "CvStdAutoPtr.h"
#include "CvStdVector.h"

#include "IwContext.h"
#include "IwVector.h"
#include "nlib/records.h"

class CvNlib3DTrimmedCurve;
class CvNlibAnnotationProperty;
class CvNlibAttribute;
class CvNlibBlankedProperty;
class CvNlibBlendSurface;
class CvNlibBrep;
class CvNlibNMTBrep;
class CvNlibSolidComponents;
class CvNlibCircle;
class CvNlibColor;
class CvNlibCommentProperty;
class CvNlibCompositeCurve;
class CvNlibCurve;
class CvNlibCurveOnSurface;
class CvNlibDoublesProperty;
class CvNlibExplodedProperty;
class CvNlibIdProperty;
class CvNlibLabel;
class CvNlibLevel;
class CvNlibLineFont;
class CvNlibLineWeight;
class CvNlibNSidedSurface;
class CvNlibNameProperty;
class CvNlibObject;
class CvNlibPlaneDisplaySize;
class CvNlibStraight;
class CvStdString;
class CvNlibTransformProperty;
class CvNlibSurface;
class CvNlibTrimmedSurface;
class IwAObject;
class IwAttribute;
class IwAxis2Placement;
class IwBrep;
class IwTopology;
class IwBSplineCurve;
class IwPolyBrep;
class IwCurve;
class IwSurface;

class CvNlibObjectToTSLib {
public:
    // Both tolerances 0 until set, no current vertices.
    CvNlibObjectToTSLib(const IwContext& context, CvAbstractMessageLogger& logger)
        : m_context(context), m_logger(logger) {}
    CvNlibObjectToTSLib(const CvNlibObjectToTSLib&) = default;
    CvNlibObjectToTSLib& operator=(const CvNlibObjectToTSLib&) = delete;

    const IwContext& GetContext() const { return m_context; }
    CvAbstractMessageLogger& GetLogger() const { return m_logger; }
    double Get3dTolerance() const { return m_3dTolerance; }
    double GetUVTolerance() const { return m_uvTolerance; }
    // The model-space points of the face being converted, for the face's convertors to fill.
    CvStdVector<IwVector3d>& GetCurrentVerticesReference() { return m_currentVertices; }

    // Keeps tolerance, 0 meaning 0.001, and never below 1e-6; logs "Using 3D tolerance %g" with
    // the value kept. The logger's status.
    long Set3DTolerance(double tolerance);
    // Keeps tolerance as given; logs "Using UV tolerance %g". The logger's status.
    long SetUVTolerance(double tolerance);

    // Attributes. Every kit attribute is made in the converter's context with behaviour 0; an
    // object-model attribute without a kit counterpart gives no attribute and 1000. 1001 for no
    // attribute, object or target, and for IGES doubles whose form lies outside 5000 to 9999, 1002
    // when memory runs out, else the status of a setter or of copying an identifier.

    // The kit attribute of one object-model attribute; out is null unless one is made.
    long ConvertAttribute(const CvNlibAttribute* attribute, IwAttribute*& out);
    // The kit attributes of chain (from the given attribute along its next links), appended to
    // out, which owns them from then on.
    long ConvertAttributes(const CvNlibAttribute* chain, CvStdVector<IwAttribute*>& out);
    // The same attached to target; those attached before a failure stay attached.
    long ConvertAttributes(const CvNlibAttribute* chain, IwAObject* target);
    long ConvertAttributes(const CvNlibObject* object, IwAObject* target);

    // ----- Curves -----
    // dim 2 converts into parameter space (2D kit curves, the UV tolerance), any other value into
    // model space (3D kit curves, the 3D tolerance). Kit curves appended to a list or handed out
    // carry the object-model curve's attributes and belong to the caller; those appended before a
    // failure stay, while every kit object made on the way and not handed over is released.
    // Statuses: 1000; 1001 the curve cannot be converted this way; 1002 a kit object that cannot be
    // allocated (reported to the kit's error hook) or a list in its error state; 1005 a zero
    // tolerance for the dimension (a continuing assertion); other statuses come unchanged from the
    // object model and the kit.

    static bool IsCurveLine(const CvNlibCurve* curve);
    static bool IsCurveCircle(const CvNlibCurve* curve);
    // The straight's end points; 1001 for any other curve.
    static long ConvertLine(const CvNlibCurve* curve, IwVector3d& start, IwVector3d& end);
    // The circle's centre, the directions to its start point and on along it, its radius and
    // its sweep in radians; 1001 for any other curve.
    static long ConvertCircle(const CvNlibCurve* curve, IwVector3d& centre, IwVector3d& startDir,
                              IwVector3d& perpDir, double& radius, double& sweep);

    // One kit B-spline for the whole curve.
    long ConvertCurve(unsigned dim, const CvNlibCurve* curve, IwBSplineCurve*& out);
    // The same for the curve run the other way (as its MakeReversedCopy, which carries no
    // attributes).
    long ConvertReversedCurve(unsigned dim, const CvNlibCurve* curve, IwBSplineCurve*& out);
    // One kit B-spline per piece of the curve's NURBS form (curves on surfaces lifted where the
    // surface allows, trimmed curves cut from their base, composites member by member).
    long ConvertCurve(unsigned dim, const CvNlibCurve* curve, CvStdVector<IwBSplineCurve*>& out);
    // As the list form, but straights become kit lines and circles kit ellipses, also as
    // members of composites; the list holds kit curves of any kind.
    long ConvertCurveRichly(unsigned dim, const CvNlibCurve* curve, CvStdVector<IwCurve*>& out);
    // Each member, carrying the composite's attributes merged with its own, in the list form.
    long ConvertCompositeCurve(unsigned dim, const CvNlibCompositeCurve* composite,
                               CvStdVector<IwBSplineCurve*>& out);
    // The curve sampled through an evaluator where its surface gives derivatives; else its
    // parameter curve lifted onto the kit form of a surface that keeps its NURBS
    // parameterisation; 1001 otherwise.
    long ConvertCurveOnSurface(unsigned dim, const CvNlibCurveOnSurface* curve,
                               CvStdVector<IwBSplineCurve*>& out);
    // The parameter curve's pieces lifted onto surface within the 3D tolerance, leaving out those
    // whose image stays within tol of one point (a piece collapsing onto a pole).
    long LiftCurvesOnsurface(const CvNlibCurve* uvCurve, const IwSurface* surface, double tol,
                             CvStdVector<IwBSplineCurve*>& out);
    // The part of the base between the trimmed curve's end points: the base itself when they
    // are its ends, joined across the seam of a closed base, reversed when they come in the other
    // order on an open one, a straight segment when they are close apart on one base point.
    long ConvertTrimmedCurve(unsigned dim, const CvNlib3DTrimmedCurve* curve,
                             CvStdVector<IwBSplineCurve*>& out);
    // A trimmed curve whose base runs along an iso-line of a blend (or of an inverted blend): the
    // straight parameter line between its ends' feet on the blend's fillet face nearest to them,
    // lifted onto that face. An infinite blend is bounded (in a copy) round the ends first. 1001
    // for a base on any other surface, 1005 for a base that is not an iso-line on a blend.
    long ConvertTrimmedCurveOnBlend(unsigned dim, const CvNlib3DTrimmedCurve* curve,
                                    CvStdVector<IwBSplineCurve*>& out);

    // ---- Surfaces ----
    // Object-model surfaces as kit surfaces or one-sheet kit B-reps, allocated in the converter's
    // context and carrying the surface's attributes; object-model transformations as kit
    // placements. Statuses: 1000; 1001 for no surface, for an N-sided surface as one kit surface
    // and for refused results; 1002 when a kit object cannot be allocated (reported
    // to the kit's error hook); otherwise the failing step's status. out is set only on success
    // and nothing made on the way is left behind.

    // A B-spline surface of the NURBS form, or an offset surface over the kit form of its base;
    // a blend gives the surface of its fillet face nearest to the current vertices, with u and v
    // exchanged behind an inversion. keepParameterization false lets the NURBS form be reworked
    // within a hundredth of the 3D tolerance (and simple ruled cones take the form from their
    // curves' exact forms).
    long ConvertSurface(const CvNlibSurface* surface, bool keepParameterization, IwSurface*& out);
    long ConvertSurface(const CvNlibSurface* surface, IwSurface*& out);
    // parameterizationOwn receives, before converting, whether the surface's parameters are
    // those of its NURBS form (for an offset, its base's).
    long ConvertSurface(const CvNlibSurface* surface, IwSurface*& out, bool& parameterizationOwn);
    long ConvertSurfaceModelOnly(const CvNlibSurface* surface, IwSurface*& out);
    // A B-rep holding the surface as one trimmed face within its natural outer loop; where that
    // trimming fails, one face over its natural domain, split along its tangent breaks. A blend
    // gives its fillet B-rep, an N-sided surface its sewn corner blends (every face with u and v
    // exchanged behind an inversion). 1005 while the 3D tolerance is 0, 1001 for a surface whose
    // pieces do not meet, 2202 when no face can be made.
    long ConvertSurface(const CvNlibSurface* surface, IwBrep*& out);
    // The placement, mirroring and scale of a 4 x 4 matrix of a uniform scale, a rotation (or a
    // reflection) and a translation; an empty matrix gives the default placement. 1001 for a
    // perspective part, a scale that is not uniform, a shear or a singular matrix.
    static long ConvertTransformation(const rmatrix& m, IwAxis2Placement& placement, bool& mirrored,
                                      IwVector3d& scale);

    // ---- Blends ----
    // The rolling-ball fillet of a blend between the one-face B-reps of its supports: a B-rep
    // coloured (0, 0, 1) with a face per spine piece where the supports' offsets meet. The
    // support B-reps are released on every exit and the fillet refers to nothing of them.
    // 1005 for a support that does not give one face, 1001 for crossing spine pieces or
    // supports whose offsets do not meet.
    long ConvertSurface(const CvNlibBlendSurface* blend, IwBrep*& out);
    // The surface of the fillet face nearest to the current vertices (the first face when there
    // are none), copied into the converter's context.
    long ConvertSurface(const CvNlibBlendSurface* blend, IwSurface*& out);

    // ---- N-sided surfaces ----
    // The kit's corner blends of the sides' boundary curves, one face each over its natural
    // domain, sewn at 5 x the 3D tolerance. 2202 when the kit makes no face of a patch.
    long ConvertSurface(const CvNlibNSidedSurface* nsided, IwBrep*& out);
    // Whether every point lies within tol of a boundary curve of surface, an N-sided surface or
    // an inversion of one; false (1000) for any other surface, true when there are no points.
    // The curves are converted by a converter of its own, which logs nothing.
    static long ArePointsOnNSidedBoundary(const CvNlibSurface* surface,
                                          const CvStdVector<IwVector3d>& points, double tol,
                                          bool& onBoundary);

    // ---- Trimmed surfaces ----
    // A B-rep with one face, the base surface trimmed by the loops: in parameter space or in
    // model space as the loops allow and the surface prefers, the other way when the first way
    // fails (its failure logged). A planar surface trimmed in model space gives way to a plane
    // bounded by the loops' box; a single rectangle of iso-lines cuts the surface down instead of
    // trimming it; parameter-space loops alone on a surface whose parameters cannot be used are
    // carried into model space first. The face carries the trimmed surface's attributes.
    // Statuses besides those above: 2310 and 2311 a way without loops of its kind, 2312
    // parameter-space loops on a surface whose parameters cannot be carried onto its NURBS form,
    // 2313 neither way possible; the trimming's statuses come up unchanged.
    long ConvertTrimmedSurface(const CvNlibTrimmedSurface* trimmed, IwBrep*& out);

    // ---- Solids ----
    // The B-rep rebuilt as kit topology by a shell convertor and healed (CvTSLibShellConvertor),
    // its pointers checked; out is a new B-rep of the caller's on 1000 and untouched otherwise.
    long ConvertBrep(const CvNlibBrep* brep, IwBrep*& out);
    long ConvertBrep(const CvNlibBrep* brep, IwTopology*& out);
    // The members and the faces of the further shells of a non-manifold B-rep converted apart
    // and merged in that order into one B-rep, sharing the edges and vertices that come from the
    // same object-model elements (where that merge fails, the next piece is added beside the
    // rest). 1001 for a body with nothing to convert; otherwise the first failing conversion's
    // or merge's status, with nothing left behind.
    long ConvertNMTBrep(const CvNlibNMTBrep* nmtBrep, IwBrep*& out);
    long ConvertNMTBrep(const CvNlibNMTBrep* nmtBrep, IwTopology*& out);
    // The B-rep as a polygonal kit B-rep at tolerance 0.001: a poly face per face through its
    // loops' vertices (uses of vertices alone add nothing), the faces of each shell in one poly
    // shell, all sewn. out is set only on 1000; the kit's status otherwise.
    long ConvertPolyBrep(const CvNlibBrep* brep, IwPolyBrep*& out);

private:
    // ---- Trimmed surfaces ----
    bool CanUseParameterLoops(const CvNlibTrimmedSurface* trimmed) const;
    bool CanUseModelLoops(const CvNlibTrimmedSurface* trimmed) const;
    bool ShouldWePreferParameterLoops(const CvNlibTrimmedSurface* trimmed) const;
    bool ShouldWePreferParameterLoops(const CvNlibSurface* surface) const;
    long ConvertTrimmedSurfaceParameterLoops(const CvNlibTrimmedSurface* trimmed, IwBrep*& out);
    long ConvertTrimmedSurfaceModelLoops(const CvNlibTrimmedSurface* trimmed, IwBrep*& out);
    // The face of trimmed's model-space loops; tolerance tells the 3D tolerance the loops asked
    // for. Without rough, the loops' distance from the surface is measured at their curves' ends
    // and middles; with it, all along their curves, and no face is made (1000, out left null)
    // unless that asks for a wider tolerance than *rough.
    long MakeFaceOfModelLoops(const CvNlibTrimmedSurface* trimmed, const double* rough,
                              double& tolerance, IwBrep*& out);
    // A trimmed surface on a copy of trimmed's surface whose loops are trimmed's parameter-space
    // loops as curves on that surface, made in nlibStack.
    long ConvertTrimmedSurfaceFromParameterToModel(const CvNlibTrimmedSurface* trimmed,
                                                   stacks* nlibStack,
                                                   CvStdAutoPtr<CvNlibTrimmedSurface>& result);

    // ---- Surfaces ----
    // A blend, or an inversion of one, as the kit surface of its fillet.
    long ConvertBlendSurface(const CvNlibSurface* surface, IwSurface*& out);
    // An N-sided surface, or an inversion of one, as a B-rep of sewn corner blends.
    long ConvertNSidedBrep(const CvNlibSurface* surface, IwBrep*& out);
    long ConvertOffsetSurface(const CvNlibSurface* surface, IwSurface*& out);
    // The kit B-spline surface of record, checked usable and given the surface's attributes.
    long DeliverNurbsSurface(const surface* record, const CvNlibSurface* attributesOf,
                             IwSurface*& out);
    // A B-rep with one face over the whole of kitSurface, split along its tangent breaks; it
    // takes kitSurface, which a failure releases.
    long MakeSingleFaceBrep(IwSurface* kitSurface, IwBrep*& out);
    // A surface that closes all round (as a sphere or a torus) trimmed by nothing as one face
    // bounded by the surface's own sides: a seam is one edge the face uses once each way, a pole
    // no edge, so that the face closes on itself. Out stays null for any other trimmed surface or
    // where that face cannot be made, which then goes by its natural loop; only running out of
    // memory fails.
    long ConvertWholeClosedSurface(const CvNlibTrimmedSurface* trimmed, IwBrep*& out);
    // The trimmed surface by its loops, in parameter or model space as they allow.
    long ConvertTrimmedSurfaceByLoops(const CvNlibTrimmedSurface* trimmed, IwBrep*& made);
    // The surface (an offset itself, any other kind as its NURBS form) trimmed by its natural
    // outer loop.
    long ConvertSurfaceAsTrimmed(const CvNlibSurface* source, IwBrep*& out);
    // ---- end of surfaces ----

    // ---- Solids ----
    // brep, a B-rep over components, converted with markup and appended to pieces.
    long ConvertMarkedUp(const CvNlibSolidComponents& components, const CvNlibBrep& brep,
                         CvStdVector<IwBrep*>& pieces);

private:
    // ----- Curves -----
    // The tolerance of dim; 1005 (continuing assertion) when it is 0.
    long SelectTolerance(unsigned dim, double& tolerance) const;
    // Joins the list's curves in order into one, deleting every curve the list still holds on
    // every exit; 1005 for an empty list.
    long CombineCurves(CvStdVector<IwBSplineCurve*>& curves, IwBSplineCurve*& out);
    // The closed curve from tA round its seam to tB, carrying attributesFrom's attributes.
    long TrimAroundClosedCurve(unsigned dim, const CvNlibCurve* attributesFrom,
                               const IwBSplineCurve* closed, double tol, double tA, double tB,
                               CvStdVector<IwBSplineCurve*>& out);
    long ConvertCurve(unsigned dim, const CvNlibStraight* straight, CvStdVector<IwCurve*>& out);
    long ConvertCurve(unsigned dim, const CvNlibCircle* circle, CvStdVector<IwCurve*>& out);
    long ConvertCurve(unsigned dim, const CvNlibCompositeCurve* composite,
                      CvStdVector<IwCurve*>& out);

    long ConvertColorAttribute(const CvNlibColor* attribute, IwAttribute*& out);
    long ConvertNameAttribute(const CvNlibNameProperty* attribute, IwAttribute*& out);
    long ConvertCommentAttribute(const CvNlibCommentProperty* attribute, IwAttribute*& out);
    long ConvertTransformAttribute(const CvNlibTransformProperty* attribute, IwAttribute*& out);
    long ConvertLevelAttribute(const CvNlibLevel* attribute, IwAttribute*& out);
    long ConvertDoublesAttribute(const CvNlibDoublesProperty* attribute, IwAttribute*& out);
    long ConvertLabelAttribute(const CvNlibLabel* attribute, IwAttribute*& out);
    long ConvertLineWeightAttribute(const CvNlibLineWeight* attribute, IwAttribute*& out);
    long ConvertLineFontAttribute(const CvNlibLineFont* attribute, IwAttribute*& out);
    long ConvertBlankedAttribute(const CvNlibBlankedProperty* attribute, IwAttribute*& out);
    long ConvertIdAttribute(const CvNlibIdProperty* attribute, IwAttribute*& out);
    long ConvertPlaneDisplaySizeAttribute(const CvNlibPlaneDisplaySize* attribute,
                                          IwAttribute*& out);
    long ConvertExplodedAttribute(const CvNlibExplodedProperty* attribute, IwAttribute*& out);
    long ConvertAnnotationAttribute(const CvNlibAnnotationProperty* attribute, IwAttribute*& out);

    const IwContext& m_context;
    CvAbstractMessageLogger& m_logger;
    double m_3dTolerance = 0.0;
    double m_uvTolerance = 0.0;
    CvStdVector<IwVector3d> m_currentVertices;
};

// The text of the object's name property; for an unnamed B-rep of one shell holding one face,
// that face's. name is left as it is when there is none; 1002 when the string fails.
long FindObjectName(const CvNlibObject* object, CvStdString& name);
