/*
 * Reads and writes laws and the data items they use. Each Exchange template lists the fields once
 * and serves both directions, so that reading and writing cannot drift apart in order. The name at
 * the front of a record decides which fields follow it. The wrappers own one law or one data item,
 * which they create on the first read and pass all calls on to.
 */
#include "CvSatLaw.h"

#include "CvSatFields.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

// Reads the held object, made first when there is none.
template <class Record> long ReadHeld(CvSatOwned<Record>& held, CvSatAbstractInput& input) {
    // An object already held is read into again, so pointers to it stay valid.
    if (!held) {
        Record* made = nullptr;
        const long status = CvSatNewRecord<Record>(made, kSourceFile);
        if (status != 1000)
            return status;
        held.reset(made);
    }
    return held->Read(input);
}

template <class Record>
long WriteHeld(const CvSatOwned<Record>& held, CvSatAbstractOutput& output) {
    // With nothing held there is no record to write, and leaving it out silently would shift every
    // field after it, so this is an error.
    return held ? held->Write(output) : 1001;
}

// The edge curve, its two reals and, above version 500, its text.
template <class Record, class Fields> void ExchangeEdge(Record& record, Fields& fields) {
    fields.Curve(record.edgeCurve).Real(record.edgeReal1).Real(record.edgeReal2);
    if (fields.Version() > 500)
        fields.String(record.edgeText);
}

} // namespace

template <class Record, class Fields> void CvSatLawData::Exchange(Record& record, Fields& fields) {
    fields.String(record.kind);
    // The kind steers what follows, so it must not be compared after a failed exchange.
    if (fields.Status() != 1000)
        return;
    // Any other kind has no fields beyond its name.
    if (record.kind == "TRANS")
        fields.Embedded(record.transf);
    else if (record.kind == "EDGE")
        ExchangeEdge(record, fields);
}

long CvSatLawData::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatLawData::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatLawData::CopiedFieldsOkay() const {
    // Only members whose copy can fail need to be asked here.
    return CvSatCopiedFieldsOkay(kind, edgeCurve, edgeText);
}

long CvSatLawDataWrapper::Read(CvSatAbstractInput& input) {
    return ReadHeld(data, input);
}

long CvSatLawDataWrapper::Write(CvSatAbstractOutput& output) const {
    return WriteHeld(data, output);
}

template <class Record, class Fields> void CvSatLaw::Exchange(Record& record, Fields& fields) {
    fields.String(record.text);
    if (fields.Status() != 1000)
        return;
    // There is no return here: an edge law has its curve fields and then the list of data items as
    // well.
    if (record.text == "EDGE")
        ExchangeEdge(record, fields);
    // A null law ends with its name, without even a count of zero.
    if (record.text == "null_law")
        return;
    // The count comes first because, on reading, it tells how many items to take.
    fields.Count(record.lawCount).Items(record.lawCount, record.lawData, [&](auto& item) {
        fields.Embedded(item);
    });
}

long CvSatLaw::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatLaw::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatLaw::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(text, edgeCurve, edgeText, lawData);
}

long CvSatLawWrapper::Read(CvSatAbstractInput& input) {
    return ReadHeld(law, input);
}

long CvSatLawWrapper::Write(CvSatAbstractOutput& output) const {
    return WriteHeld(law, output);
}
