/*
 * Exchanges attribute records that attach a colour or a comment to an entity. Each begins with the
 * common attribute part, which holds the links to the owner and the neighbouring attributes, and
 * then adds its own values. The colour is either a single index or red, green and blue reals,
 * depending on the record type. None of the types adds a pointer here.
 */
#include "CvSatEntityColorAttribs.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityTSLColor::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatEntityAttribBase>(record);
    // The index follows the attribute links directly and is exchanged in every version.
    fields.Int(record.colorIndex);
}

long CvSatEntityTSLColor::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityTSLColor::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatEntityAdeskColor::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatEntityAttribBase>(record);
    fields.Int(record.colorIndex);
}

long CvSatEntityAdeskColor::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityAdeskColor::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatEntitySGColor::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatEntityAttribBase>(record);
    fields.Int(record.mode);
    // The mode has to be exchanged before this test, because on reading it has just come from the
    // record and decides what follows. With mode 1 four integers stand between it and the colour;
    // with any other value red comes next. When mode is not 1, reading leaves extra unchanged.
    if (record.mode == 1)
        fields.Int(record.extra[0]).Int(record.extra[1]).Int(record.extra[2]).Int(record.extra[3]);
    fields.Real(record.red).Real(record.green).Real(record.blue);
}

long CvSatEntitySGColor::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntitySGColor::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatEntityCVComment::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatEntityAttribBase>(record);
    // The comment is passed as a string field, the only value this record adds to the attribute
    // part.
    fields.String(record.comment);
}

long CvSatEntityCVComment::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityCVComment::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
