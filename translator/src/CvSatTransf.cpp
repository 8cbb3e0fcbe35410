/*
 * Implements two SAT records: a matrix of three vectors, and a transform that embeds such a matrix
 * and adds a translation, a scale and three flags. Creating, copying, reading and writing are
 * handed to shared templates, while Exchange names the fields of a record in one place. CopyTo
 * assigns over a target that already exists, whereas MakeCopy hands a record back through its
 * parameter.
 */
#include "CvSatTransf.h"

#include "CvSatFields.h"

CvSatMatrix::~CvSatMatrix() = default;

long CvSatMatrix::Create(CvSatMatrix*& matrix) const {
    return CvSatNewRecord<CvSatMatrix>(matrix);
}

long CvSatMatrix::MakeCopy(CvSatMatrix*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

template <class Record, class Fields> void CvSatMatrix::Exchange(Record& record, Fields& fields) {
    fields.Vector(record.vector1).Vector(record.vector2).Vector(record.vector3);
}

long CvSatMatrix::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatMatrix::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatMatrix::CopyTo(CvSatMatrix* target) const {
    *target = *this;
    return 1000;
}

CvSatTransf::~CvSatTransf() = default;

long CvSatTransf::Create(CvSatTransf*& transf) const {
    return CvSatNewRecord<CvSatTransf>(transf);
}

long CvSatTransf::MakeCopy(CvSatTransf*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

// The order of these calls is the order of the fields, with the embedded matrix first. Each flag
// carries a pair of words for its two states.
template <class Record, class Fields> void CvSatTransf::Exchange(Record& record, Fields& fields) {
    fields.Embedded(record.matrix)
        .Vector(record.translation)
        .Real(record.scale)
        .Logical(record.rotate, "no_rotate", "rotate")
        .Logical(record.reflect, "no_reflect", "reflect")
        .Logical(record.shear, "no_shear", "shear");
}

long CvSatTransf::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatTransf::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatTransf::CopyTo(CvSatTransf* target) const {
    *target = *this;
    return 1000;
}
