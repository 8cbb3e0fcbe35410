#include "CvSatEntitySTAttrib.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityColor::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatEntityAttribBase>(record);
    fields.Real(record.red).Real(record.green).Real(record.blue);
}

long CvSatEntityColor::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityColor::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatEntityDisplayAttrib::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatEntityAttribBase>(record);
    fields.Int(record.visibility);
}

long CvSatEntityDisplayAttrib::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityDisplayAttrib::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
