#include "CvSatEntitySTAttrib.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityColor::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatEntityAttribBase>(record);
    fields.Real(record.red).Real(record.green).Real(record.blue);
}

// Some senders put integer flags where the components stand. A record whose values are not three
// components from 0 to 1 closing the record is refused, so that it is kept as text and never taken
// for a colour.
long CvSatEntityColor::Read(CvSatAbstractInput& input) {
    long status = CvSatReadFields(*this, input);
    if (status != 1000)
        return status;
    // The end of the input closes the record as well as its terminator does.
    CvStdString next;
    status = input.PeekWord(next);
    if (status == 1002)
        return status;
    const auto isComponent = [](double value) { return value >= 0.0 && value <= 1.0; };
    const bool closes = status != 1000 || (next.length() > 0 && next[0] == '#');
    return closes && isComponent(red) && isComponent(green) && isComponent(blue) ? 1000 : 1001;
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
