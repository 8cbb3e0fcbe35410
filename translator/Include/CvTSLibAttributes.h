#pragma once

// The translator's kit attributes: the object-model attributes (names, levels, transforms, the
// source identifier, ...) ride on kit objects as these seven classes, one per kind of payload.
// Each shows its payload as the kit's three generic arrays (longs, doubles, characters), and the
// factory at the end rebuilds the right class from such arrays.

#include "CvIdentifier.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include "IwAttribute.h"
#include "IwTA.h"
#include "IwVector.h"

// The kit attribute identifiers the translator reads and writes.
enum CvTSLibAttributeId : unsigned long {
    // The kit's colour (an IwVector3dAttribute of fractions).
    CvTSLibColorId = 100,
    CvTSLibNameId = 9501,
    CvTSLibCommentId = 9502,
    CvTSLibLevelId = 9503,
    CvTSLibIgesDoublesId = 9504,
    CvTSLibTransformId = 9505,
    CvTSLibLabelId = 9506,
    CvTSLibLineWeightId = 9507,
    CvTSLibLineFontId = 9508,
    // An object-model vertex or edge index carried while non-manifold B-reps are merged.
    CvTSLibMarkupId = 9509,
    CvTSLibBlankedId = 9510,
    CvTSLibIdentifierId = 9511,
    CvTSLibPlaneDisplaySizeId = 9512,
    CvTSLibExplodedId = 9513,
    CvTSLibAnnotationId = 9514,
    // A long attribute holding the object-model major type of the object a kit B-rep carries.
    CvTSLibObjectKindId = 9515,
};

// What the seven classes share: their type answers and copying into a kit context. A class
// whose payload can fail to copy says so through IsOkay, and MakeCopy refuses such a copy.
template <class Derived, IwType kTypeId> class CvTSLibAttributeKind : public IwAttribute {
public:
    static constexpr IwType kType = kTypeId;

    IwType GetType() const override { return kType; }
    // The class's own type, IwAttribute and IwObject; none of the seven is a kind of another.
    bool IsKindOf(IwType type) const override {
        return type == kType || IwAttribute::IsKindOf(type);
    }
    // A copy in context; null when it cannot be allocated or its payload cannot be copied.
    IwAttribute* MakeCopy(const IwContext& context) const override {
        Derived* copy = new (context) Derived(static_cast<const Derived&>(*this));
        if (copy && copy->IsOkay() != 1000) {
            delete copy;
            return nullptr;
        }
        return copy;
    }

protected:
    CvTSLibAttributeKind(unsigned long attributeId, IwAttributeBehaviorType behavior)
        : IwAttribute(attributeId, behavior) {}
};

// A text (names, comments): the characters are the text.
class CvTSLibStringAttribute : public CvTSLibAttributeKind<CvTSLibStringAttribute, 12951> {
public:
    CvTSLibStringAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior)
        : CvTSLibAttributeKind(attributeId, behavior) {}

    void Dump() const override;
    unsigned long GetNumCharacterElements() const override { return m_text.size(); }
    const char* GetCharacterElementsAddress() const override { return m_text.c_str(); }

    // 1000; 1002 when text, or the copy kept of it, is in its error state.
    long SetValue(const CvStdString& text);
    const CvStdString& GetValue() const { return m_text; }
    // 1000, or 1002 when the text is in its error state; clears its unchecked flag.
    long IsOkay() const { return m_text.IsOkay(); }

private:
    CvStdString m_text;
};

// One double (line weights, plane display sizes).
class CvTSLibDoubleAttribute : public CvTSLibAttributeKind<CvTSLibDoubleAttribute, 12952> {
public:
    CvTSLibDoubleAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior)
        : CvTSLibAttributeKind(attributeId, behavior) {}

    void Dump() const override;
    unsigned long GetNumDoubleElements() const override { return 1; }
    const double* GetDoubleElementsAddress() const override { return &m_value; }

    long SetValue(double value) {
        m_value = value;
        return 1000;
    }
    double GetValue() const { return m_value; }
    long IsOkay() const { return 1000; }

private:
    double m_value = 0.0;
};

// A list of longs (level numbers).
class CvTSLibLongsAttribute : public CvTSLibAttributeKind<CvTSLibLongsAttribute, 12953> {
public:
    CvTSLibLongsAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior)
        : CvTSLibAttributeKind(attributeId, behavior) {}

    void Dump() const override;
    unsigned long GetNumLongElements() const override { return m_values.size(); }
    const long* GetLongElementsAddress() const override { return m_values.begin(); }

    // The list becomes the one value, a copy of values element by element, or values. Each
    // answers 1000, or 1002 when the list ends in its error state.
    long SetValue(long value);
    long SetValue(const CvStdVector<unsigned>& values);
    long SetValue(const CvStdVector<long>& values);
    const CvStdVector<long>& GetValues() const { return m_values; }
    long IsOkay() const { return m_values.IsOkay(); }

private:
    CvStdVector<long> m_values;
};

// An IGES form number (5000 to 9999) with its list of doubles; the form is the one long.
class CvTSLibIgesDoublesAttribute
    : public CvTSLibAttributeKind<CvTSLibIgesDoublesAttribute, 12954> {
public:
    CvTSLibIgesDoublesAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior)
        : CvTSLibAttributeKind(attributeId, behavior) {}

    void Dump() const override;
    unsigned long GetNumLongElements() const override { return 1; }
    const long* GetLongElementsAddress() const override { return &m_form; }
    unsigned long GetNumDoubleElements() const override { return m_values.size(); }
    const double* GetDoubleElementsAddress() const override { return m_values.begin(); }

    // A form outside 5000 to 9999 gives 1001 and changes nothing; 1002 when the list ends in its
    // error state.
    long SetValue(unsigned form, const CvStdVector<double>& values);
    unsigned long GetForm() const { return static_cast<unsigned long>(m_form); }
    const CvStdVector<double>& GetDoubles() const { return m_values; }
    long IsOkay() const { return m_values.IsOkay(); }

private:
    long m_form = 0;
    CvStdVector<double> m_values;
};

// A placement: a 3 x 3 rotation by rows and a translation, shown as twelve doubles in that order.
class CvTSLibTransformAttribute : public CvTSLibAttributeKind<CvTSLibTransformAttribute, 12955> {
public:
    CvTSLibTransformAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior)
        : CvTSLibAttributeKind(attributeId, behavior) {}
    CvTSLibTransformAttribute(unsigned long attributeId, const double rotation[3][3],
                              const double translation[3], IwAttributeBehaviorType behavior)
        : CvTSLibAttributeKind(attributeId, behavior) {
        SetTransform(rotation, translation);
    }

    void Dump() const override;
    unsigned long GetNumDoubleElements() const override { return kValueCount; }
    const double* GetDoubleElementsAddress() const override { return m_values; }

    void SetTransform(const double rotation[3][3], const double translation[3]);
    // Nine rotation values by rows, then the three of the translation.
    void SetTransform(const double* twelve);
    void GetRotation(double rotation[3][3]) const;
    IwVector3d GetPosition() const { return {m_values[9], m_values[10], m_values[11]}; }
    long IsOkay() const { return 1000; }

private:
    static constexpr unsigned kValueCount = 12;
    double m_values[kValueCount] = {};
};

// A text with a subscript (labels): the characters are the text, the one long the subscript.
class CvTSLibStringAndIntAttribute
    : public CvTSLibAttributeKind<CvTSLibStringAndIntAttribute, 12956> {
public:
    CvTSLibStringAndIntAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior)
        : CvTSLibAttributeKind(attributeId, behavior) {}

    void Dump() const override;
    unsigned long GetNumLongElements() const override { return 1; }
    const long* GetLongElementsAddress() const override { return &m_subscript; }
    unsigned long GetNumCharacterElements() const override { return m_text.size(); }
    const char* GetCharacterElementsAddress() const override { return m_text.c_str(); }

    // As the string attribute for the text, then stores the subscript (only when the text was).
    long SetValue(const CvStdString& text, long subscript);
    const CvStdString& GetValue() const { return m_text; }
    long GetSubscript() const { return m_subscript; }
    long IsOkay() const { return m_text.IsOkay(); }

private:
    CvStdString m_text;
    long m_subscript = 0;
};

// The identifier of the source entity, owned; null until one is set. It has no generic arrays,
// so the kit cannot store it generically.
class CvTSLibIdAttribute : public CvTSLibAttributeKind<CvTSLibIdAttribute, 12957> {
public:
    CvTSLibIdAttribute(unsigned long attributeId, IwAttributeBehaviorType behavior)
        : CvTSLibAttributeKind(attributeId, behavior) {}
    // Copies hold a copy of the identifier; when it cannot be made, IsOkay answers 1002.
    CvTSLibIdAttribute(const CvTSLibIdAttribute& other);
    // Copies the other identifier before letting go of its own, so assigning an attribute to
    // itself keeps its identifier. A failed copy keeps the identifier held and IsOkay answers
    // 1002.
    CvTSLibIdAttribute& operator=(const CvTSLibIdAttribute& other);
    ~CvTSLibIdAttribute() override;

    void Dump() const override;

    // Deletes the identifier held and takes id.
    void SetId(CvAbstractIdentifier* id);
    const CvAbstractIdentifier* GetId() const { return m_id; }
    // Records the other attribute's entity as the owner of this one's (1000 when either has no
    // identifier); the identifier's status.
    long SetAsOwner(const CvTSLibIdAttribute* other);
    long IsOkay() const { return m_copyFailed ? 1002 : 1000; }

private:
    // A copy of id, or null (with the failure noted) when it cannot be made.
    CvAbstractIdentifier* CopyOf(const CvAbstractIdentifier* id);

    CvAbstractIdentifier* m_id = nullptr;
    bool m_copyFailed = false;
};

// Rebuilds the translator's attribute of attributeId from the generic arrays, allocated in
// context with that identifier and behaviour. Identifiers outside 9501 to 9514 are not the
// translator's: 1000 and no attribute. A count that does not fit the identifier fails a
// continuing assertion (1005), a form outside 5000 to 9999 gives 1001, a failed allocation 1002;
// out is null unless an attribute is made.
long CvTSLibCreateAttributeWithStatus(const IwContext& context, unsigned long attributeId,
                                      IwAttributeBehaviorType behavior, const IwTA<long>& longs,
                                      const IwTA<double>& doubles, const IwTA<char>& characters,
                                      IwAttribute*& out);
// The same without the status: the attribute, or null.
IwAttribute* CvTSLibCreateAttribute(const IwContext& context, unsigned long attributeId,
                                    IwAttributeBehaviorType behavior, const IwTA<long>& longs,
                                    const IwTA<double>& doubles, const IwTA<char>& characters);
