/*
 * Turns the attributes of an Nlib object into kit attributes. The ConvertAttributes overloads
 * follow the chain link by link and pass each link to ConvertAttribute, which picks a typed
 * converter by GetType(); these build their result in m_context through CvTSLibMakeAttribute,
 * directly or by way of the two helpers. Results go either into a vector or onto a kit object.
 * Status 1000 with a null result means that an attribute is skipped, while any other status ends
 * the walk.
 */
#include "CvNlibObjectToTSLib.h"

#include "CvNlibObject.h"
#include "CvNlibObjectAttributes.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibShared.h"

#include "IwAObject.h"
#include "IwLongAttribute.h"
#include "IwVector3dAttribute.h"

namespace {

// The object model keeps colour components in percent, the kit as fractions.
constexpr double kPercentToFraction = 0.01;

// A kit attribute of class T with identifier id and behaviour 0, whose payload fill sets.
template <class T, class Fill>
long Make(const IwContext& context, unsigned long id, IwAttribute*& out, Fill&& fill) {
    return CvTSLibMakeAttribute<T>(context, out, fill, id, IW_AB_COPY);
}

// A kit long attribute with identifier id, behaviour 0 and value.
long MakeLong(const IwContext& context, unsigned long id, long value, IwAttribute*& out) {
    // The value is passed on as a constructor argument after identifier and behaviour, so no
    // payload remains to be filled in.
    return CvTSLibMakeAttribute<IwLongAttribute>(context, out, kTSLibNoPayload, id, IW_AB_COPY,
                                                 value);
}

} // namespace

long CvNlibObjectToTSLib::ConvertAttribute(const CvNlibAttribute* attribute, IwAttribute*& out) {
    // Cleared first, because the default branch returns success without making anything and the
    // callers test for null.
    out = nullptr;
    // The kType constants identify the concrete class, so each static_cast is valid only under its
    // own label. A further attribute class needs a case here as well as a converter.
    switch (attribute->GetType()) {
    case CvNlibColor::kType:
        return ConvertColorAttribute(static_cast<const CvNlibColor*>(attribute), out);
    case CvNlibNameProperty::kType:
        return ConvertNameAttribute(static_cast<const CvNlibNameProperty*>(attribute), out);
    case CvNlibCommentProperty::kType:
        return ConvertCommentAttribute(static_cast<const CvNlibCommentProperty*>(attribute), out);
    case CvNlibTransformProperty::kType:
        return ConvertTransformAttribute(static_cast<const CvNlibTransformProperty*>(attribute),
                                         out);
    case CvNlibLevel::kType:
        return ConvertLevelAttribute(static_cast<const CvNlibLevel*>(attribute), out);
    case CvNlibDoublesProperty::kType:
        return ConvertDoublesAttribute(static_cast<const CvNlibDoublesProperty*>(attribute), out);
    case CvNlibLabel::kType:
        return ConvertLabelAttribute(static_cast<const CvNlibLabel*>(attribute), out);
    case CvNlibLineWeight::kType:
        return ConvertLineWeightAttribute(static_cast<const CvNlibLineWeight*>(attribute), out);
    case CvNlibLineFont::kType:
        return ConvertLineFontAttribute(static_cast<const CvNlibLineFont*>(attribute), out);
    case CvNlibBlankedProperty::kType:
        return ConvertBlankedAttribute(static_cast<const CvNlibBlankedProperty*>(attribute), out);
    case CvNlibIdProperty::kType:
        return ConvertIdAttribute(static_cast<const CvNlibIdProperty*>(attribute), out);
    case CvNlibPlaneDisplaySize::kType:
        return ConvertPlaneDisplaySizeAttribute(
            static_cast<const CvNlibPlaneDisplaySize*>(attribute), out);
    case CvNlibExplodedProperty::kType:
        return ConvertExplodedAttribute(static_cast<const CvNlibExplodedProperty*>(attribute), out);
    case CvNlibAnnotationProperty::kType:
        return ConvertAnnotationAttribute(static_cast<const CvNlibAnnotationProperty*>(attribute),
                                          out);
    // An unlisted type is no error: it is left out and the rest of the chain still converts.
    default:
        return 1000;
    }
}

// Appends to out without clearing it. After a failure the attributes appended so far stay there
// for the caller to deal with.
long CvNlibObjectToTSLib::ConvertAttributes(const CvNlibAttribute* chain,
                                            CvStdVector<IwAttribute*>& out) {
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute()) {
        IwAttribute* made = nullptr;
        const long status = ConvertAttribute(a, made);
        if (status != 1000)
            return status;
        if (!made)
            continue;
        out.push_back(made);
        // push_back gives no status, so a failed append shows up in IsOkay(). made is then taken
        // not to be in the vector and is deleted before 1002 is returned.
        if (out.IsOkay() != 1000) {
            delete made;
            return 1002;
        }
    }
    return 1000;
}

// Stops at the first failure; attributes added before it stay on target, as nothing is rolled
// back.
long CvNlibObjectToTSLib::ConvertAttributes(const CvNlibAttribute* chain, IwAObject* target) {
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute()) {
        IwAttribute* made = nullptr;
        long status = ConvertAttribute(a, made);
        if (status == 1000 && made) {
            // target takes over made when AddAttribute succeeds; until then it belongs to this
            // loop, hence the delete after a failure.
            status = target->AddAttribute(made);
            if (status != 1000)
                delete made;
        }
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibObjectToTSLib::ConvertAttributes(const CvNlibObject* object, IwAObject* target) {
    // A null first attribute makes an empty walk, which returns 1000.
    return ConvertAttributes(object->GetFirstAttribute(), target);
}

long CvNlibObjectToTSLib::ConvertColorAttribute(const CvNlibColor* attribute, IwAttribute*& out) {
    // Red 100, green 50 and blue 0 become (1, 0.5, 0). Nothing is clamped, so a component of 120
    // would become 1.2.
    const IwVector3d color(attribute->GetRed() * kPercentToFraction,
                           attribute->GetGreen() * kPercentToFraction,
                           attribute->GetBlue() * kPercentToFraction);
    return CvTSLibMakeAttribute<IwVector3dAttribute>(m_context, out, kTSLibNoPayload,
                                                     CvTSLibColorId, IW_AB_COPY, color);
}

long CvNlibObjectToTSLib::ConvertNameAttribute(const CvNlibNameProperty* attribute,
                                               IwAttribute*& out) {
    // The status of SetValue is the lambda's result, which tells the maker when the string could
    // not be stored.
    return Make<CvTSLibStringAttribute>(m_context, CvTSLibNameId, out, [&](auto& made) {
        return made.SetValue(attribute->GetName());
    });
}

long CvNlibObjectToTSLib::ConvertCommentAttribute(const CvNlibCommentProperty* attribute,
                                                  IwAttribute*& out) {
    // Names use the same attribute class, so the identifier is what tells a comment from a name.
    return Make<CvTSLibStringAttribute>(m_context, CvTSLibCommentId, out, [&](auto& made) {
        return made.SetValue(attribute->GetComment());
    });
}

long CvNlibObjectToTSLib::ConvertTransformAttribute(const CvNlibTransformProperty* attribute,
                                                    IwAttribute*& out) {
    double rotation[3][3];
    double translation[3];
    // Copies without transposing: rotation[0][2] is GetOrientation(0, 2), and translation[row] is
    // the position component of the same index.
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned column = 0; column < 3; ++column)
            rotation[row][column] = attribute->GetOrientation(row, column);
        translation[row] = attribute->GetPosition(row);
    }
    return Make<CvTSLibTransformAttribute>(m_context, CvTSLibTransformId, out, [&](auto& made) {
        made.SetTransform(rotation, translation);
        // No status is taken from SetTransform, so success is reported here; the L suffix makes
        // the lambda return long like the others.
        return 1000L;
    });
}

long CvNlibObjectToTSLib::ConvertLevelAttribute(const CvNlibLevel* attribute, IwAttribute*& out) {
    // The levels go as one list into a single attribute, however many there are.
    return Make<CvTSLibLongsAttribute>(m_context, CvTSLibLevelId, out, [&](auto& made) {
        return made.SetValue(attribute->GetLevels());
    });
}

long CvNlibObjectToTSLib::ConvertDoublesAttribute(const CvNlibDoublesProperty* attribute,
                                                  IwAttribute*& out) {
    // The form is stored together with the values, so a reader of the kit attribute gets both from
    // one place.
    return Make<CvTSLibIgesDoublesAttribute>(m_context, CvTSLibIgesDoublesId, out, [&](auto& made) {
        return made.SetValue(attribute->GetForm(), attribute->GetDoubles());
    });
}

long CvNlibObjectToTSLib::ConvertLabelAttribute(const CvNlibLabel* attribute, IwAttribute*& out) {
    // Text and subscript share one attribute, so neither can arrive without the other.
    return Make<CvTSLibStringAndIntAttribute>(m_context, CvTSLibLabelId, out, [&](auto& made) {
        return made.SetValue(attribute->GetLabel(), attribute->GetSubscript());
    });
}

long CvNlibObjectToTSLib::ConvertLineWeightAttribute(const CvNlibLineWeight* attribute,
                                                     IwAttribute*& out) {
    return Make<CvTSLibDoubleAttribute>(m_context, CvTSLibLineWeightId, out, [&](auto& made) {
        return made.SetValue(attribute->GetLineWeight());
    });
}

long CvNlibObjectToTSLib::ConvertLineFontAttribute(const CvNlibLineFont* attribute,
                                                   IwAttribute*& out) {
    // A line font is a single number, so a plain long attribute holds it without a payload class.
    return MakeLong(m_context, CvTSLibLineFontId, attribute->GetLineFont(), out);
}

// The property is not read, which is why its parameter is unnamed. The presence of an attribute
// with CvTSLibBlankedId carries the information, and its value is always 0.
long CvNlibObjectToTSLib::ConvertBlankedAttribute(const CvNlibBlankedProperty*, IwAttribute*& out) {
    return MakeLong(m_context, CvTSLibBlankedId, 0, out);
}

long CvNlibObjectToTSLib::ConvertIdAttribute(const CvNlibIdProperty* attribute, IwAttribute*& out) {
    // The copying is left to the shared helper, whose status becomes the result of the fill step.
    return Make<CvTSLibIdAttribute>(m_context, CvTSLibIdentifierId, out, [&](auto& made) {
        return CvTSLibCopyIdentifierInto(attribute->GetId(), made);
    });
}

long CvNlibObjectToTSLib::ConvertPlaneDisplaySizeAttribute(const CvNlibPlaneDisplaySize* attribute,
                                                           IwAttribute*& out) {
    // Shares its class with the line weight; the two are told apart by identifier alone.
    return Make<CvTSLibDoubleAttribute>(m_context, CvTSLibPlaneDisplaySizeId, out, [&](auto& made) {
        return made.SetValue(attribute->GetPlaneDisplaySize());
    });
}

long CvNlibObjectToTSLib::ConvertExplodedAttribute(const CvNlibExplodedProperty*,
                                                   IwAttribute*& out) {
    // A marker like the blanked one: the value is 0 and the identifier says what it marks.
    return MakeLong(m_context, CvTSLibExplodedId, 0, out);
}

long CvNlibObjectToTSLib::ConvertAnnotationAttribute(const CvNlibAnnotationProperty*,
                                                     IwAttribute*& out) {
    // Again a bare marker, so nothing of the annotation property beyond its presence is carried
    // over.
    return MakeLong(m_context, CvTSLibAnnotationId, 0, out);
}
