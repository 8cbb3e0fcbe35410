/*
 * Reads and writes two attribute records that both begin with the fields of CvSatEntityAttribBase.
 * The colour record uses one field list for both directions. The layer record spells out each
 * direction by hand, so a change to the order in its Read must be repeated in its Write.
 */
#include "CvSatEntityGSSLAttrib.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityGSSLColor::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatEntityAttribBase>(record);
    fields.Int(record.number)
        .Real(record.red)
        .Real(record.green)
        .Real(record.blue)
        .String(record.name);
}

long CvSatEntityGSSLColor::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityGSSLColor::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatEntityGSSLLayer::Read(CvSatAbstractInput& input) {
    long status = CvSatEntityAttribBase::Read(input);
    if (status == 1000)
        status = input.ReadInt(levelCount);
    if (status == 1000)
        status = input.ReadInt(levelFlag);
    if (status != 1000)
        return status;
    // A negative count is refused before the list is cleared, so the old levels survive that
    // failure.
    if (levelCount < 0)
        return 1001;
    levels.clear();
    // The list grows only as integers are read, so a count of 1000000 in a short file fails at the
    // first missing entry and reserves nothing up front.
    for (int i = 0; i < levelCount; ++i) {
        int level = 0;
        status = input.ReadInt(level);
        if (status != 1000)
            return status;
        levels.push_back(level);
        status = levels.IsOkay();
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvSatEntityGSSLLayer::Write(CvSatAbstractOutput& output) const {
    long status = CvSatEntityAttribBase::Write(output);
    if (status == 1000)
        status = output.WriteInt(levelCount);
    if (status == 1000)
        status = output.WriteInt(levelFlag);
    if (status != 1000)
        return status;
    // The sign is tested first because the cast would turn -1 into a huge unsigned number. A count
    // of 3 with two levels held gives 1001, since a reader would take the next word for the third
    // level.
    if (levelCount < 0 || static_cast<unsigned>(levelCount) != levels.size())
        return 1001;
    for (const int level : levels) {
        status = output.WriteInt(level);
        if (status != 1000)
            return status;
    }
    return 1000;
}
