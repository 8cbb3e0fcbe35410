/*
 * Translates kit attributes into object-model attributes. The list converters walk a source's
 * attributes through ConvertEach, which calls ConvertIwAttribute for each one; that picks a
 * converter by attribute ID, ConvertAs checks the class before casting, and the converter builds
 * the result and passes it on through Deliver. Generic attributes are first rebuilt from their raw
 * elements and then sent through the same dispatch again. Success with a null result means there
 * is nothing to carry over, so callers must test the pointer as well as the status.
 */
#include "CvTSLibToNlibObject.h"

#include "CvNlibObject.h"
#include "CvNlibObjectAttributes.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibShared.h"

#include "IwAObject.h"
#include "IwLongAttribute.h"
#include "IwVector3dAttribute.h"

#include <cstdint>

namespace {

// The kit keeps colour components as fractions, the object model in percent.
constexpr double kFractionToPercent = 100.0;

// Hands made, a new object-model attribute, to out once fill has given it its payload.
template <class T, class Fill> long Deliver(T* made, CvNlibAttribute*& out, Fill&& fill) {
    return CvTSLibDeliver(made, out, fill, kTSLibNlibObjectSourceFile);
}

// For attributes that are complete once constructed, either because the constructor takes the
// values or because their presence is all they say.
template <class T> long Deliver(T* made, CvNlibAttribute*& out) {
    return Deliver(made, out, kTSLibNoPayload);
}

// Converts each of count attributes, given by at(i), and hands every result to add.
template <class At, class Add>
long ConvertEach(CvTSLibToNlibObject& converter, unsigned long count, At&& at, Add&& add) {
    // Stops at the first failure without undoing anything: if the third of five fails, whatever
    // the first two produced has already gone to add. Cleaning up is left to the caller.
    for (unsigned long i = 0; i < count; ++i) {
        CvNlibAttribute* made = nullptr;
        const long status = converter.ConvertIwAttribute(at(i), made);
        if (status != 1000)
            return status;
        // Null with status 1000 marks an attribute that has no counterpart, and it is passed over.
        if (made)
            add(made);
    }
    return 1000;
}

// Copies count elements from values into array; 1002 when it cannot grow.
template <class T> long CopyElements(const T* values, unsigned long count, IwTA<T>& array) {
    for (unsigned long i = 0; i < count; ++i) {
        if (array.Add(values[i]) != 1000)
            return 1002;
    }
    return 1000;
}

} // namespace

// Joins the run-time class check to the typed converter. The compiler ties T to convert but not to
// type, so a caller must pass the type that belongs to T; otherwise the check would approve one
// class and the cast assume another.
template <class T>
long CvTSLibToNlibObject::ConvertAs(const IwAttribute* attribute, IwType type,
                                    long (CvTSLibToNlibObject::*convert)(const T*,
                                                                         CvNlibAttribute*&),
                                    CvNlibAttribute*& out) {
    // The check has to precede the static_cast, which verifies nothing itself. An attribute with a
    // known ID but another class ends here with an error status.
    const long status =
        cv_assert2(attribute->IsKindOf(type), kTSLibNlibObjectSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    return (this->*convert)(static_cast<const T*>(attribute), out);
}

// The attribute must not be null, since it is dereferenced at once. A new kind of attribute needs
// a case here as well as its converter, or it falls to the default and is dropped.
long CvTSLibToNlibObject::ConvertIwAttribute(const IwAttribute* attribute, CvNlibAttribute*& out) {
    out = nullptr;
    // Generic attributes are caught before the switch because they can carry the same IDs while
    // keeping their values as raw elements, not in the class the case for that ID expects.
    if (attribute->GetType() == IW_GENERIC_ATTRIBUTE_TYPE)
        return ConvertIwGenericAttribute(attribute, out);
    using Self = CvTSLibToNlibObject;
    // The ID gives the meaning and the class only the storage, so one class serves several cases:
    // names and comments are both string attributes, and line font, blanked, exploded and
    // annotation all use the kit's long attribute.
    switch (attribute->GetAttributeID()) {
    case CvTSLibColorId:
        return ConvertAs(attribute, IW_VECTOR3D_ATTRIBUTE_TYPE, &Self::ConvertIwColorAttribute,
                         out);
    case CvTSLibNameId:
        return ConvertAs(attribute, CvTSLibStringAttribute::kType, &Self::ConvertIwNameAttribute,
                         out);
    case CvTSLibCommentId:
        return ConvertAs(attribute, CvTSLibStringAttribute::kType, &Self::ConvertIwCommentAttribute,
                         out);
    case CvTSLibTransformId:
        return ConvertAs(attribute, CvTSLibTransformAttribute::kType,
                         &Self::ConvertIwTransformAttribute, out);
    case CvTSLibLevelId:
        return ConvertAs(attribute, CvTSLibLongsAttribute::kType, &Self::ConvertIwLevelAttribute,
                         out);
    case CvTSLibIgesDoublesId:
        return ConvertAs(attribute, CvTSLibIgesDoublesAttribute::kType,
                         &Self::ConvertIwIgesDoublesAttribute, out);
    case CvTSLibLabelId:
        return ConvertAs(attribute, CvTSLibStringAndIntAttribute::kType,
                         &Self::ConvertIwLabelAttribute, out);
    case CvTSLibLineWeightId:
        return ConvertAs(attribute, CvTSLibDoubleAttribute::kType,
                         &Self::ConvertIwLineWeightAttribute, out);
    case CvTSLibLineFontId:
        return ConvertAs(attribute, IW_LONG_ATTRIBUTE_TYPE, &Self::ConvertIwLineFontAttribute, out);
    case CvTSLibBlankedId:
        return ConvertAs(attribute, IW_LONG_ATTRIBUTE_TYPE, &Self::ConvertIwBlankedAttribute, out);
    case CvTSLibIdentifierId:
        return ConvertAs(attribute, CvTSLibIdAttribute::kType, &Self::ConvertIwIdAttribute, out);
    case CvTSLibPlaneDisplaySizeId:
        return ConvertAs(attribute, CvTSLibDoubleAttribute::kType,
                         &Self::ConvertIwPlaneDisplaySizeAttribute, out);
    case CvTSLibExplodedId:
        return ConvertAs(attribute, IW_LONG_ATTRIBUTE_TYPE, &Self::ConvertIwExplodedAttribute, out);
    case CvTSLibAnnotationId:
        return ConvertAs(attribute, IW_LONG_ATTRIBUTE_TYPE, &Self::ConvertIwAnnotationAttribute,
                         out);
    default:
        // An unknown ID is not an error: out stays null, so the attribute is left out and the rest
        // of the conversion goes on.
        return 1000;
    }
}

// Adds results to target as they are made, so after a failure target may already hold some of
// them. The callers that build a new object discard it in that case.
long CvTSLibToNlibObject::ConvertIwAttributes(const IwAObject* source, CvNlibObject* target) {
    const IwTA<IwAttribute*>& attributes = source->GetAttributes();
    return ConvertEach(
        *this, attributes.GetSize(), [&](unsigned long i) { return attributes[i]; },
        [&](CvNlibAttribute* made) { target->AddAttribute(made); });
}

// Serves callers that have no target object yet: the first result becomes the head and later ones
// are added to it. On success the caller owns chain, which is null when the source has no
// attributes or none that convert.
long CvTSLibToNlibObject::ConvertIwAttributes(const IwAObject* source, CvNlibAttribute*& chain) {
    chain = nullptr;
    CvNlibAttribute* head = nullptr;
    const IwTA<IwAttribute*>& attributes = source->GetAttributes();
    const long status = ConvertEach(
        *this, attributes.GetSize(), [&](unsigned long i) { return attributes[i]; },
        [&](CvNlibAttribute* made) {
            if (head)
                head->AddAttribute(made);
            else
                head = made;
        });
    // The partial chain has not been handed out yet, so it is released here and the caller sees
    // null.
    if (status != 1000) {
        delete head;
        return status;
    }
    chain = head;
    return 1000;
}

long ConvertIwAttributeArray(CvTSLibToNlibObject& converter,
                             const CvStdVector<IwAttribute*>& attributes, CvNlibObject* target) {
    // A vector that failed to grow may lack elements, so its state is checked before its size is
    // relied on.
    if (attributes.IsOkay() != 1000)
        return 1002;
    return ConvertEach(
        converter, attributes.size(), [&](unsigned long i) { return attributes[i]; },
        [&](CvNlibAttribute* made) { target->AddAttribute(made); });
}

// Copies the three raw element lists, lets CvTSLibCreateAttributeWithStatus make a typed attribute
// from them with the same ID and behavior, and converts that one in place of the original.
long CvTSLibToNlibObject::ConvertIwGenericAttribute(const IwAttribute* attribute,
                                                    CvNlibAttribute*& out) {
    IwTA<long> longs;
    IwTA<double> doubles;
    IwTA<char> characters;
    // A failed copy skips the ones after it, and all three share the out-of-memory report below.
    long status =
        CopyElements(attribute->GetLongElementsAddress(), attribute->GetNumLongElements(), longs);
    if (status == 1000)
        status = CopyElements(attribute->GetDoubleElementsAddress(),
                              attribute->GetNumDoubleElements(), doubles);
    if (status == 1000)
        status = CopyElements(attribute->GetCharacterElementsAddress(),
                              attribute->GetNumCharacterElements(), characters);
    if (status != 1000)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);

    IwAttribute* rebuilt = nullptr;
    status = CvTSLibCreateAttributeWithStatus(attribute->GetContext(), attribute->GetAttributeID(),
                                              attribute->GetBehavior(), longs, doubles, characters,
                                              rebuilt);
    // Status 1000 with no rebuilt attribute counts as success: out is still null from
    // ConvertIwAttribute, so the attribute is skipped.
    if (status != 1000 || !rebuilt)
        return status;
    // The temporary is deleted as soon as it is converted, so a converter must leave nothing in
    // its result that points into the attribute it was given.
    status = ConvertIwAttribute(rebuilt, out);
    delete rebuilt;
    return status;
}

long CvTSLibToNlibObject::ConvertIwColorAttribute(const IwVector3dAttribute* attribute,
                                                  CvNlibAttribute*& out) {
    // All three components are scaled together: (1, 0.5, 0) becomes (100, 50, 0).
    const IwVector3d color = attribute->GetValue() * kFractionToPercent;
    return Deliver(new CvNlibColor(color.x, color.y, color.z), out);
}

long CvTSLibToNlibObject::ConvertIwNameAttribute(const CvTSLibStringAttribute* attribute,
                                                 CvNlibAttribute*& out) {
    // SetName can fail, so it runs as the fill step and its status reaches the caller through
    // Deliver. The other converters with a setter work the same way.
    return Deliver(new CvNlibNameProperty, out,
                   [&](CvNlibNameProperty& made) { return made.SetName(attribute->GetValue()); });
}

long CvTSLibToNlibObject::ConvertIwCommentAttribute(const CvTSLibStringAttribute* attribute,
                                                    CvNlibAttribute*& out) {
    return Deliver(new CvNlibCommentProperty, out, [&](CvNlibCommentProperty& made) {
        return made.SetComment(attribute->GetValue());
    });
}

long CvTSLibToNlibObject::ConvertIwTransformAttribute(const CvTSLibTransformAttribute* attribute,
                                                      CvNlibAttribute*& out) {
    // Rotation and translation are unpacked into plain arrays for the constructor, so no fill step
    // is needed.
    double rotation[3][3];
    attribute->GetRotation(rotation);
    const IwVector3d position = attribute->GetPosition();
    const double translation[3] = {position.x, position.y, position.z};
    return Deliver(new CvNlibTransformProperty(rotation, translation), out);
}

long CvTSLibToNlibObject::ConvertIwLevelAttribute(const CvTSLibLongsAttribute* attribute,
                                                  CvNlibAttribute*& out) {
    return Deliver(new CvNlibLevel, out,
                   [&](CvNlibLevel& made) { return made.SetLevels(attribute->GetValues()); });
}

long CvTSLibToNlibObject::ConvertIwIgesDoublesAttribute(
    const CvTSLibIgesDoublesAttribute* attribute, CvNlibAttribute*& out) {
    return Deliver(new CvNlibDoublesProperty, out, [&](CvNlibDoublesProperty& made) {
        // The form is stored unsigned; the cast does no range check.
        return made.SetDoubles(static_cast<std::uint32_t>(attribute->GetForm()),
                               attribute->GetDoubles());
    });
}

long CvTSLibToNlibObject::ConvertIwLabelAttribute(const CvTSLibStringAndIntAttribute* attribute,
                                                  CvNlibAttribute*& out) {
    return Deliver(new CvNlibLabel, out, [&](CvNlibLabel& made) {
        // Text and subscript are set in one call, so a single status covers both.
        return made.SetLabel(attribute->GetValue(), attribute->GetSubscript());
    });
}

long CvTSLibToNlibObject::ConvertIwLineWeightAttribute(const CvTSLibDoubleAttribute* attribute,
                                                       CvNlibAttribute*& out) {
    return Deliver(new CvNlibLineWeight, out, [&](CvNlibLineWeight& made) {
        return made.SetLineWeight(attribute->GetValue());
    });
}

long CvTSLibToNlibObject::ConvertIwLineFontAttribute(const IwLongAttribute* attribute,
                                                     CvNlibAttribute*& out) {
    return Deliver(new CvNlibLineFont, out,
                   [&](CvNlibLineFont& made) { return made.SetLineFont(attribute->GetValue()); });
}

long CvTSLibToNlibObject::ConvertIwBlankedAttribute(const IwLongAttribute*, CvNlibAttribute*& out) {
    // The long value is not read: having the attribute is what marks the object as blanked,
    // whatever number it holds. The exploded and annotation converters follow the same rule.
    return Deliver(new CvNlibBlankedProperty, out);
}

long CvTSLibToNlibObject::ConvertIwIdAttribute(const CvTSLibIdAttribute* attribute,
                                               CvNlibAttribute*& out) {
    return Deliver(new CvNlibIdProperty, out, [&](CvNlibIdProperty& made) {
        // The identifier is written straight into the new property by the shared helper, whose
        // status decides whether the property is delivered.
        return CvTSLibCopyIdentifierInto(attribute->GetId(), made);
    });
}

long CvTSLibToNlibObject::ConvertIwPlaneDisplaySizeAttribute(
    const CvTSLibDoubleAttribute* attribute, CvNlibAttribute*& out) {
    return Deliver(new CvNlibPlaneDisplaySize, out, [&](CvNlibPlaneDisplaySize& made) {
        return made.SetPlaneDisplaySize(attribute->GetValue());
    });
}

long CvTSLibToNlibObject::ConvertIwExplodedAttribute(const IwLongAttribute*,
                                                     CvNlibAttribute*& out) {
    return Deliver(new CvNlibExplodedProperty, out);
}

long CvTSLibToNlibObject::ConvertIwAnnotationAttribute(const IwLongAttribute*,
                                                       CvNlibAttribute*& out) {
    return Deliver(new CvNlibAnnotationProperty, out);
}
