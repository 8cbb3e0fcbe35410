/*
 * Exchanges a face record between the object and a SAT file. One field list, Exchange, serves both
 * directions: Read runs it with a reader and Write with a writer, so order and version conditions
 * cannot drift apart. RenumberSatPointers maps the face's links after the base class has mapped
 * its own.
 */
#include "CvSatEntityFace.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityFace::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record);
    fields.Pointer(record.nextFace)
        .Pointer(record.loop)
        .Pointer(record.shell)
        .Pointer(record.subshell)
        .Pointer(record.surface)
        .Logical(record.reversed, "forward", "reversed");
    // Below version 105 neither word is in the file: reading sets both flags to false and writing
    // puts out nothing for them.
    if (fields.Version() < 105) {
        fields.Default(record.doubleSided, false).Default(record.inside, false);
    } else {
        fields.Logical(record.doubleSided, "single", "double");
        // The second word depends on the first, so doubleSided has to be exchanged before this
        // test: "double" is followed by "out" or "in", "single" by neither.
        if (record.doubleSided)
            fields.Logical(record.inside, "out", "in");
        else
            fields.Default(record.inside, false);
    }
    if (fields.Version() >= 800)
        fields.OptionalReals(record.boxPresent, record.box);
    if (fields.Version() >= 1000)
        fields.OptionalReals(record.parameterBoxPresent, record.parameterBox);
}

long CvSatEntityFace::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityFace::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatEntityFace::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatGeomEntityBase::RenumberSatPointers(renumberer);
    return status == 1000
               ? CvSatRenumberPointers(renumberer, {&nextFace, &loop, &shell, &subshell, &surface})
               : status;
}
