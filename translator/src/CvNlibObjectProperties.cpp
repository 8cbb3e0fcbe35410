/*
 * Sets the values of the attribute classes and makes their single copies, from which whole chains
 * are copied. A copy is allocated, filled through the class's own setter where it has one to call,
 * and handed out by Deliver only when that succeeded, so a copy passes the same checks as a value
 * set directly. Status 1000 is success, 1001 a rejected value and 1002 a failed allocation or an
 * unsound string or list.
 */
#include "CvNlibObjectAttributes.h"

#include "iwos_ErrorMessage.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibObject";

// Hands made, an attribute just allocated (null when that failed), to copy once fill has given it
// its values. A failed allocation is reported; a failing fill deletes made. copy is set only on
// success.
template <class T, class Fill> long Deliver(T* made, CvNlibAttribute*& copy, Fill fill) {
    if (!made) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = fill(*made);
    if (status != 1000) {
        // The attribute is deleted with whatever fill has already given it, so fill must not keep
        // a pointer to it.
        delete made;
        return status;
    }
    copy = made;
    return 1000;
}

// Serves attributes that are complete once constructed and so have nothing left that can fail.
template <class T> long Deliver(T* made, CvNlibAttribute*& copy) {
    return Deliver(made, copy, [](T&) { return 1000L; });
}

// The rule of every text setter: the given string and the stored copy must both be sound.
long StoreText(const CvStdString& text, CvStdString& stored) {
    // An unsound source is refused before the assignment, so the stored text keeps its old value.
    if (text.IsOkay() != 1000)
        return 1002;
    stored = text;
    return stored.IsOkay();
}

} // namespace

long CvNlibColor::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibColor(m_red, m_green, m_blue), copy);
}

long CvNlibNameProperty::SetName(const CvStdString& name) {
    return StoreText(name, m_name);
}

long CvNlibNameProperty::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibNameProperty, copy,
                   [this](CvNlibNameProperty& made) { return made.SetName(m_name); });
}

long CvNlibCommentProperty::SetComment(const CvStdString& comment) {
    return StoreText(comment, m_comment);
}

long CvNlibCommentProperty::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibCommentProperty, copy,
                   [this](CvNlibCommentProperty& made) { return made.SetComment(m_comment); });
}

void CvNlibTransformProperty::SetTransform(const double (*orientation)[3], const double* position) {
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j)
            m_orientation[i][j] = orientation[i][j];
        m_position[i] = position[i];
    }
}

void CvNlibTransformProperty::SetTransform(const rmatrix* m) {
    // maxRow and maxCol are highest indices, not counts: 3 stands for four rows or columns, and
    // column 3 is read below.
    cv_assert(m != nullptr && m->row != nullptr && m->maxRow == 3 && m->maxCol == 3, kSourceFile,
              __LINE__);
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j)
            m_orientation[i][j] = m->row[i][j];
        // The position is the last column of the matrix. Row 3 is not read, so a perspective part
        // would be dropped.
        m_position[i] = m->row[i][3];
    }
}

long CvNlibTransformProperty::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibTransformProperty(m_orientation, m_position), copy);
}

long CvNlibLevel::SetLevel(std::uint32_t level) {
    m_levels.clear();
    m_levels.push_back(level);
    return m_levels.IsOkay();
}

long CvNlibLevel::SetLevels(const CvStdVector<std::uint32_t>& levels) {
    m_levels = levels;
    return m_levels.IsOkay();
}

long CvNlibLevel::SetLevels(const CvStdVector<long>& levels) {
    // The source is checked here because its elements are copied one by one, and a failure in it
    // would not show in m_levels.
    if (levels.IsOkay() != 1000)
        return 1002;
    m_levels.clear();
    // Each level is reduced to 32 unsigned bits, so -1 is stored as 4294967295.
    for (long level : levels)
        m_levels.push_back(static_cast<std::uint32_t>(level));
    return m_levels.IsOkay();
}

long CvNlibLevel::AddLevel(std::uint32_t level) {
    m_levels.push_back(level);
    return m_levels.IsOkay();
}

long CvNlibLevel::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibLevel, copy,
                   [this](CvNlibLevel& made) { return made.SetLevels(m_levels); });
}

long CvNlibDoublesProperty::SetDoubles(std::uint32_t form, const CvStdVector<double>& values) {
    // Both ends of the range are allowed. A form outside it leaves the old form and values in
    // place; 4999 gives 1001, 5000 is stored.
    if (form < 5000 || form > 9999)
        return 1001;
    m_form = form;
    m_values = values;
    return m_values.IsOkay();
}

long CvNlibDoublesProperty::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibDoublesProperty, copy, [this](CvNlibDoublesProperty& made) {
        return made.SetDoubles(m_form, m_values);
    });
}

long CvNlibLabel::SetLabel(const CvStdString& label, long subscript) {
    // The subscript changes only together with the text, so a refused label does not leave the old
    // text with a new subscript.
    const long status = StoreText(label, m_label);
    if (status == 1000)
        m_subscript = static_cast<std::int32_t>(subscript);
    return status;
}

long CvNlibLabel::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibLabel, copy,
                   [this](CvNlibLabel& made) { return made.SetLabel(m_label, m_subscript); });
}

long CvNlibLineWeight::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibLineWeight, copy,
                   [this](CvNlibLineWeight& made) { return made.SetLineWeight(m_weight); });
}

long CvNlibLineFont::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibLineFont, copy,
                   [this](CvNlibLineFont& made) { return made.SetLineFont(m_pattern); });
}

long CvNlibBlankedProperty::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibBlankedProperty, copy);
}

// The property owns its identifier, so two properties must never hold the same one.
CvNlibIdProperty::~CvNlibIdProperty() {
    delete m_id;
}

void CvNlibIdProperty::SetId(CvAbstractIdentifier* id) {
    // Setting the identifier already held would otherwise delete it and then keep the dangling
    // pointer.
    if (id == m_id)
        return;
    delete m_id;
    m_id = id;
}

long CvNlibIdProperty::SetAsOwner(const CvNlibIdProperty* other) {
    // A missing identifier on either side is not an error; there is just nothing to link.
    if (!m_id || !other || !other->m_id)
        return 1000;
    return m_id->SetAsOwner(other->m_id);
}

long CvNlibIdProperty::MakeCopySingle(CvNlibAttribute*& copy) const {
    // A property without an identifier gives a copy without one. Otherwise the identifier is
    // copied too, and the new property owns that copy.
    return Deliver(new CvNlibIdProperty, copy, [this](CvNlibIdProperty& made) {
        if (!m_id)
            return 1000L;
        CvAbstractIdentifier* id = nullptr;
        const long status = m_id->MakeCopy(id);
        if (status == 1000)
            made.SetId(id);
        return status;
    });
}

long CvNlibPlaneDisplaySize::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibPlaneDisplaySize, copy, [this](CvNlibPlaneDisplaySize& made) {
        return made.SetPlaneDisplaySize(m_size);
    });
}

long CvNlibExplodedProperty::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibExplodedProperty, copy);
}

long CvNlibAnnotationProperty::MakeCopySingle(CvNlibAttribute*& copy) const {
    return Deliver(new CvNlibAnnotationProperty, copy);
}
