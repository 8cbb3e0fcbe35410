#pragma once

// The attributes of object-model objects: the non-geometric properties an exchange file attaches
// to an entity (colour, name, level, source identifier, ...), kept as a singly linked chain that
// travels with the object through repair, copying and splitting so that a writer can emit them.

#include "CvCommon.h"
#include "CvIdentifier.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

class CvNlibObject;

// One link of an attribute chain. Whoever holds the first attribute owns the chain: deleting an
// attribute deletes every attribute after it. An attribute belongs to at most one chain.
// Attributes are duplicated only through MakeCopySingle and MakeCopyChain, never by copying.
class CvNlibAttribute : public CvNewDelete {
public:
    CvNlibAttribute() = default;
    CvNlibAttribute(const CvNlibAttribute&) = delete;
    CvNlibAttribute& operator=(const CvNlibAttribute&) = delete;
    // Deletes the rest of the chain.
    virtual ~CvNlibAttribute();

    // The type code of the property class (its kType).
    virtual unsigned GetType() const = 0;
    // A new attribute equal to this one, with no next; copy is set only on success.
    virtual long MakeCopySingle(CvNlibAttribute*& copy) const = 0;

    CvNlibAttribute* GetNextAttribute() { return m_next; }
    const CvNlibAttribute* GetNextAttribute() const { return m_next; }
    // Cuts the chain after this attribute without deleting anything: the former tail is now the
    // caller's.
    void Unlink() { m_next = nullptr; }
    // Appends attribute (not null, not already in this chain), with whatever follows it, after
    // the last attribute of the chain that starts here.
    void AddAttribute(CvNlibAttribute* attribute);
    // Takes attribute (not this one) out of the chain that starts here, without deleting it; it
    // keeps no next. An attribute not in the chain changes nothing.
    void RemoveAttribute(CvNlibAttribute* attribute);
    // A new chain of the same kinds, values and order; copy is set only on success, and a failure
    // leaves nothing allocated.
    long MakeCopyChain(CvNlibAttribute*& copy) const;

private:
    CvNlibAttribute* m_next = nullptr;
};

class CvNlibColor : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 1;
    CvNlibColor() = default;
    CvNlibColor(double red, double green, double blue) : m_red(red), m_green(green), m_blue(blue) {}
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    double GetRed() const { return m_red; }
    double GetGreen() const { return m_green; }
    double GetBlue() const { return m_blue; }

private:
    double m_red = 0.0;
    double m_green = 0.0;
    double m_blue = 0.0;
};

// The text setters answer 1002 when the given string or its stored copy is in its error state.
class CvNlibNameProperty : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 2;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    long SetName(const CvStdString& name);
    const CvStdString& GetName() const { return m_name; }

private:
    CvStdString m_name;
};

class CvNlibCommentProperty : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 3;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    long SetComment(const CvStdString& comment);
    const CvStdString& GetComment() const { return m_comment; }

private:
    CvStdString m_comment;
};

// A placement: a 3 x 3 orientation, row by row, and a position.
class CvNlibTransformProperty : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 4;
    CvNlibTransformProperty(const double (*orientation)[3], const double* position) {
        SetTransform(orientation, position);
    }
    explicit CvNlibTransformProperty(const rmatrix* m) { SetTransform(m); }
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    void SetTransform(const double (*orientation)[3], const double* position);
    // m must be 4 x 4 (the process ends otherwise): its linear part and its translation column.
    void SetTransform(const rmatrix* m);
    double GetOrientation(unsigned row, unsigned column) const {
        return m_orientation[row][column];
    }
    double GetPosition(unsigned index) const { return m_position[index]; }

private:
    double m_orientation[3][3] = {};
    double m_position[3] = {};
};

// Level numbers; a new property holds none. The setters answer 1000, or 1002 when the list
// cannot be stored.
class CvNlibLevel : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 5;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    long SetLevel(std::uint32_t level);
    long SetLevels(const CvStdVector<std::uint32_t>& levels);
    // Each number is stored as unsigned.
    long SetLevels(const CvStdVector<long>& levels);
    long AddLevel(std::uint32_t level);
    const CvStdVector<std::uint32_t>& GetLevels() const { return m_levels; }

private:
    CvStdVector<std::uint32_t> m_levels;
};

// A tagged list of doubles; the form tells the readers and writers what the values mean. A new
// property holds no value.
class CvNlibDoublesProperty : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 6;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    // form must lie in 5000 to 9999 (1001 otherwise, nothing changed); 1002 when the values
    // cannot be stored.
    long SetDoubles(std::uint32_t form, const CvStdVector<double>& values);
    std::uint32_t GetForm() const { return m_form; }
    const CvStdVector<double>& GetDoubles() const { return m_values; }

private:
    std::uint32_t m_form = 0;
    CvStdVector<double> m_values;
};

class CvNlibLabel : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 7;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    // The subscript is stored only when the text was.
    long SetLabel(const CvStdString& label, long subscript);
    const CvStdString& GetLabel() const { return m_label; }
    long GetSubscript() const { return m_subscript; }

private:
    CvStdString m_label;
    std::int32_t m_subscript = 0;
};

class CvNlibLineWeight : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 8;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    long SetLineWeight(double weight) {
        m_weight = weight;
        return 1000;
    }
    double GetLineWeight() const { return m_weight; }

private:
    double m_weight = 0.0;
};

class CvNlibLineFont : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 9;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    long SetLineFont(long pattern) {
        m_pattern = static_cast<std::int32_t>(pattern);
        return 1000;
    }
    long GetLineFont() const { return m_pattern; }

private:
    std::int32_t m_pattern = 0;
};

// Its presence marks the object as blanked.
class CvNlibBlankedProperty : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 10;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
};

// The identifier of the source entity; owned, may be null.
class CvNlibIdProperty : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 11;
    explicit CvNlibIdProperty(CvAbstractIdentifier* id = nullptr) : m_id(id) {}
    ~CvNlibIdProperty() override;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    // Deletes the identifier held and takes ownership of id.
    void SetId(CvAbstractIdentifier* id);
    CvAbstractIdentifier* GetId() { return m_id; }
    const CvAbstractIdentifier* GetId() const { return m_id; }
    // Records the other property's entity as the owner of this one. With no identifier on either
    // side there is nothing to record: 1000.
    long SetAsOwner(const CvNlibIdProperty* other);

private:
    CvAbstractIdentifier* m_id;
};

class CvNlibPlaneDisplaySize : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 12;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
    long SetPlaneDisplaySize(double size) {
        m_size = size;
        return 1000;
    }
    double GetPlaneDisplaySize() const { return m_size; }

private:
    double m_size = 0.0;
};

// Its presence marks the object as exploded.
class CvNlibExplodedProperty : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 13;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
};

// Its presence marks the object as annotation.
class CvNlibAnnotationProperty : public CvNlibAttribute {
public:
    static constexpr unsigned kType = 14;
    unsigned GetType() const override { return kType; }
    long MakeCopySingle(CvNlibAttribute*& copy) const override;
};

// The first attribute of the chain of property class T, or null.
template <class T> T* FindAttribute(CvNlibAttribute* chain) {
    for (CvNlibAttribute* a = chain; a; a = a->GetNextAttribute()) {
        if (a->GetType() == T::kType)
            return static_cast<T*>(a);
    }
    return nullptr;
}
template <class T> const T* FindAttribute(const CvNlibAttribute* chain) {
    return FindAttribute<T>(const_cast<CvNlibAttribute*>(chain));
}

// Takes chain apart: appends its attributes, in chain order and each standing alone, to out, and
// the caller owns each one. 1000; 1002 when out fails, in which case the chain is left whole.
long AttributeListToArray(CvNlibAttribute* chain, CvStdVector<CvNlibAttribute*>& out);

// A new chain with one attribute per type code present in either chain, in increasing code order.
// Of each chain the last attribute of a type counts. Identifiers in both: the second's, owned by
// the first's entity; names in both: "first: second"; any other type in both: the first's when
// preferFirst, else the second's. merged is set only on success; a failure leaves nothing
// allocated.
long MergeAttributeLists(const CvNlibAttribute* first, const CvNlibAttribute* second,
                         bool preferFirst, CvNlibAttribute*& merged);

// Attributes attached to an object for the length of a scope: the destructor removes and deletes
// every attribute added through the set, last first, giving the object back the chain it had.
// It must not outlive the object.
class CvNlibTemporaryAttributes {
public:
    explicit CvNlibTemporaryAttributes(CvNlibObject* object) : m_object(object) {}
    CvNlibTemporaryAttributes(const CvNlibTemporaryAttributes&) = delete;
    CvNlibTemporaryAttributes& operator=(const CvNlibTemporaryAttributes&) = delete;
    ~CvNlibTemporaryAttributes();

    // Adds attribute to the object. 1000; 1002 when the set cannot record it, in which case it is
    // not added and stays the caller's.
    long AddAttribute(CvNlibAttribute* attribute);
    // Adds an identifier property holding a copy of id.
    long AddIdAttribute(const CvAbstractIdentifier& id);

private:
    CvNlibObject* m_object;
    CvStdVector<CvNlibAttribute*> m_added;
};
