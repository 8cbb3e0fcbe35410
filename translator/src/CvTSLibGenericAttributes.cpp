/*
 * Implements the payload side of the translator's own attributes: setting, copying and dumping
 * text, numbers, transforms and identifiers. Setters return 1000 or an error status, and those
 * that copy a string or vector take it from the container's IsOkay(). The identifier attribute
 * owns a heap object, so its copying, assignment and destruction are written out here. Two helpers
 * used beyond the attributes report exhausted memory and read an object's kind marker.
 */
#include "CvTSLibAttributes.h"

#include "CvTSLibShared.h"

#include "IwLongAttribute.h"

#include "iwos_ErrorMessage.h"
#include "iwos_WriteBuffer.h"

namespace {

// Both ends belong to the range: 5000 and 9999 are accepted, 4999 and 10000 are not.
constexpr unsigned kFirstForm = 5000;
constexpr unsigned kLastForm = 9999;

// Copies text into kept; 1002 when either ends in its error state.
long CopyText(const CvStdString& text, CvStdString& kept) {
    // Checked before assigning, because assigning a failed string would put kept into its error
    // state and lose the old text.
    if (text.IsOkay() != 1000)
        return 1002;
    kept = text;
    return kept.IsOkay();
}

void DumpIndexedDouble(unsigned long index, double value) {
    iwos_WriteBuffer("\t[%ld] = %16.16lf\n", static_cast<long>(index), value);
}

void DumpIndexedDoubles(const double* values, unsigned long count) {
    for (unsigned long i = 0; i < count; ++i)
        DumpIndexedDouble(i, values[i]);
}

} // namespace

// Returns the status it reports, so a caller can report and leave in one statement.
long ReportTSLibOutOfMemory(const char* file, unsigned line) {
    iwos_ErrorMessage(1002, file, line, nullptr);
    return 1002;
}

// Leaves kind untouched when it returns false, so the caller must not read it then unless it was
// set beforehand.
bool FindObjectKind(const IwAObject& carrier, long& kind) {
    const IwAttribute* marker = carrier.FindAttribute(CvTSLibObjectKindId);
    if (!marker || !marker->IsKindOf(IW_LONG_ATTRIBUTE_TYPE))
        return false;
    kind = static_cast<const IwLongAttribute*>(marker)->GetValue();
    return true;
}

void CvTSLibStringAttribute::Dump() const {
    iwos_WriteBuffer("CvTSLibStringAttribute - %s\n", m_text.c_str());
}

long CvTSLibStringAttribute::SetValue(const CvStdString& text) {
    return CopyText(text, m_text);
}

void CvTSLibDoubleAttribute::Dump() const {
    iwos_WriteBuffer("CvTSLibDoubleAttribute - ");
    DumpIndexedDouble(0, m_value);
    iwos_WriteBuffer("\n");
}

void CvTSLibLongsAttribute::Dump() const {
    iwos_WriteBuffer("CvTSLibLongsAttribute - size=%ld  ", static_cast<long>(m_values.size()));
    for (unsigned i = 0; i < m_values.size(); ++i)
        iwos_WriteBuffer("\t[%ld] = %ld\n", static_cast<long>(i), m_values[i]);
    iwos_WriteBuffer("\n");
}

// Replaces the whole list by this one value; it does not append.
long CvTSLibLongsAttribute::SetValue(long value) {
    m_values.clear();
    m_values.push_back(value);
    return m_values.IsOkay();
}

long CvTSLibLongsAttribute::SetValue(const CvStdVector<unsigned>& values) {
    // Tested before the clear, so a failed source leaves the present values in place.
    if (values.IsOkay() != 1000)
        return 1002;
    m_values.clear();
    for (unsigned value : values)
        m_values.push_back(value);
    return m_values.IsOkay();
}

long CvTSLibLongsAttribute::SetValue(const CvStdVector<long>& values) {
    m_values = values;
    return m_values.IsOkay();
}

void CvTSLibIgesDoublesAttribute::Dump() const {
    iwos_WriteBuffer("CvTSLibIgesDoublesAttribute - Form=%ld\nsize=%ld  ", m_form,
                     static_cast<long>(m_values.size()));
    DumpIndexedDoubles(m_values.begin(), m_values.size());
    iwos_WriteBuffer("\n");
}

// The form is checked before anything is stored, so a refused form changes neither the old form
// nor the old values.
long CvTSLibIgesDoublesAttribute::SetValue(unsigned form, const CvStdVector<double>& values) {
    if (form < kFirstForm || form > kLastForm)
        return 1001;
    m_form = static_cast<long>(form);
    m_values = values;
    return m_values.IsOkay();
}

void CvTSLibTransformAttribute::Dump() const {
    iwos_WriteBuffer("CvTSLibTransformAttribute - ");
    DumpIndexedDoubles(m_values, kValueCount);
    iwos_WriteBuffer("\n");
}

// Packs the rotation row by row into places 0 to 8 and the translation into 9 to 11. So
// rotation[1][2] lands at 3 * 1 + 2 = 5 and translation[1] at 10.
void CvTSLibTransformAttribute::SetTransform(const double rotation[3][3],
                                             const double translation[3]) {
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned column = 0; column < 3; ++column)
            m_values[3 * row + column] = rotation[row][column];
        m_values[9 + row] = translation[row];
    }
}

// Expects the packed order of the other overload and reads kValueCount values, so the caller must
// supply that many.
void CvTSLibTransformAttribute::SetTransform(const double* twelve) {
    for (unsigned i = 0; i < kValueCount; ++i)
        m_values[i] = twelve[i];
}

void CvTSLibTransformAttribute::GetRotation(double rotation[3][3]) const {
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned column = 0; column < 3; ++column)
            rotation[row][column] = m_values[3 * row + column];
    }
}

void CvTSLibStringAndIntAttribute::Dump() const {
    iwos_WriteBuffer("CvTSLibStringAndIntAttribute - %s subscript=%ld  \n", m_text.c_str(),
                     m_subscript);
}

long CvTSLibStringAndIntAttribute::SetValue(const CvStdString& text, long subscript) {
    const long status = CopyText(text, m_text);
    // The subscript follows only a successful text copy, so a failed one does not pair a new
    // subscript with it.
    if (status == 1000)
        m_subscript = subscript;
    return status;
}

// A constructor cannot return a status, so a failed identifier copy shows as a null m_id with
// m_copyFailed set.
CvTSLibIdAttribute::CvTSLibIdAttribute(const CvTSLibIdAttribute& other)
    : CvTSLibAttributeKind(other) {
    m_id = CopyOf(other.m_id);
}

// The new identifier is copied before the old one is deleted, so a failed copy keeps the old one
// and self-assignment works too. The flag is reset first so that it speaks of this assignment
// alone.
CvTSLibIdAttribute& CvTSLibIdAttribute::operator=(const CvTSLibIdAttribute& other) {
    IwAttribute::operator=(other);
    m_copyFailed = false;
    CvAbstractIdentifier* copy = CopyOf(other.m_id);
    if (!m_copyFailed)
        SetId(copy);
    return *this;
}

CvTSLibIdAttribute::~CvTSLibIdAttribute() {
    delete m_id;
}

// Null comes back both for no identifier and for a failed copy; only m_copyFailed tells the two
// apart.
CvAbstractIdentifier* CvTSLibIdAttribute::CopyOf(const CvAbstractIdentifier* id) {
    CvAbstractIdentifier* copy = nullptr;
    if (id && id->MakeCopy(copy) != 1000) {
        m_copyFailed = true;
        return nullptr;
    }
    return copy;
}

void CvTSLibIdAttribute::Dump() const {
    iwos_WriteBuffer("CvTSLibIdAttribute - \n");
}

// Takes ownership of id and deletes the one held before. Setting the same pointer again must do
// nothing, or the object being kept would be deleted.
void CvTSLibIdAttribute::SetId(CvAbstractIdentifier* id) {
    if (id == m_id)
        return;
    delete m_id;
    m_id = id;
}

// If either side has no identifier there is nothing to link, and that counts as success.
long CvTSLibIdAttribute::SetAsOwner(const CvTSLibIdAttribute* other) {
    if (!m_id || !other || !other->m_id)
        return 1000;
    return m_id->SetAsOwner(other->m_id);
}
