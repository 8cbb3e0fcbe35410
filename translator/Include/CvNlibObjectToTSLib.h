#pragma once

// The converter from the object model into the topology kit: it holds the kit context every
// converted object is allocated in, the caller's logger, the model-space and parameter-space
// tolerances, and the model-space points of the face being converted. Here: the converter itself
// and the carrying of object-model attributes onto kit objects as kit attributes.

#include "CvAbstractMessageLogger.h"
#include "CvStdVector.h"

#include "IwContext.h"
#include "IwVector.h"
#include "nlib/records.h"

class CvNlibAnnotationProperty;
class CvNlibAttribute;
class CvNlibBlankedProperty;
class CvNlibBlendSurface;
class CvNlibColor;
class CvNlibCommentProperty;
class CvNlibDoublesProperty;
class CvNlibExplodedProperty;
class CvNlibIdProperty;
class CvNlibLabel;
class CvNlibLevel;
class CvNlibLineFont;
class CvNlibLineWeight;
class CvNlibNameProperty;
class CvNlibObject;
class CvNlibPlaneDisplaySize;
class CvNlibTransformProperty;
class CvNlibSurface;
class IwAObject;
class IwAttribute;
class IwAxis2Placement;
class IwBrep;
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

    // ---- Surfaces ----
    // Object-model surfaces as kit surfaces or one-sheet kit B-reps, allocated in the converter's
    // context and carrying the surface's attributes; object-model transformations as kit
    // placements. Statuses: 1000; 1001 for no surface, for kinds not converted (blends, N-sided
    // surfaces) and for refused results; 1002 when a kit object cannot be allocated (reported
    // to the kit's error hook); otherwise the failing step's status. out is set only on success
    // and nothing made on the way is left behind.

    // A B-spline surface of the NURBS form, or an offset surface over the kit form of its base.
    // keepParameterization false lets the NURBS form be reworked within a hundredth of the 3D
    // tolerance (and simple ruled cones take the form from their curves' exact forms).
    long ConvertSurface(const CvNlibSurface* surface, bool keepParameterization, IwSurface*& out);
    long ConvertSurface(const CvNlibSurface* surface, IwSurface*& out);
    // parameterizationOwn receives, before converting, whether the surface's parameters are
    // those of its NURBS form (for an offset, its base's).
    long ConvertSurface(const CvNlibSurface* surface, IwSurface*& out, bool& parameterizationOwn);
    long ConvertSurfaceModelOnly(const CvNlibSurface* surface, IwSurface*& out);
    // A B-rep holding the surface as one face over its natural domain, split along its tangent
    // breaks; 1005 while the 3D tolerance is 0, 1001 for a surface whose pieces do not meet,
    // 2202 when no face can be made.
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

private:
    long ConvertOffsetSurface(const CvNlibSurface* surface, IwSurface*& out);
    // The kit B-spline surface of record, checked usable and given the surface's attributes.
    long DeliverNurbsSurface(const surface* record, const CvNlibSurface* attributesOf,
                             IwSurface*& out);
    long MakeSingleFaceBrep(IwSurface* kitSurface, IwBrep*& out);
    // ---- end of surfaces ----

private:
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
