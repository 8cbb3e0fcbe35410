#pragma once

// The converter from the object model into the topology kit: it holds the kit context every
// converted object is allocated in, the caller's logger, the model-space and parameter-space
// tolerances, and the model-space points of the face being converted. Here: the converter itself
// and the carrying of object-model attributes onto kit objects as kit attributes.

#include "CvAbstractMessageLogger.h"
#include "CvStdVector.h"

#include "IwContext.h"
#include "IwVector.h"

class CvNlibAnnotationProperty;
class CvNlibAttribute;
class CvNlibBlankedProperty;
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
class IwAObject;
class IwAttribute;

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
    // object-model attribute without a kit counterpart gives no attribute and 1000. 1001 for
    // IGES doubles whose form lies outside 5000 to 9999, 1002 when memory runs out, else the
    // status of a setter or of copying an identifier.

    // The kit attribute of one object-model attribute; out is null unless one is made.
    long ConvertAttribute(const CvNlibAttribute* attribute, IwAttribute*& out);
    // The kit attributes of chain (from the given attribute along its next links), appended to
    // out, which owns them from then on.
    long ConvertAttributes(const CvNlibAttribute* chain, CvStdVector<IwAttribute*>& out);
    // The same attached to target; those attached before a failure stay attached.
    long ConvertAttributes(const CvNlibAttribute* chain, IwAObject* target);
    long ConvertAttributes(const CvNlibObject* object, IwAObject* target);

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
