/*
 * Exchanges edge records, which join two vertices to a coedge and a curve, and the TEdge variant
 * that adds a tolerance. The layout changes with the version at several points, and because one
 * field list serves reading and writing, both follow the same limits.
 */
#include "CvSatEntityEdge.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityEdge::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record);
    // The parameters are absent from versions 101 to 400 only: 100 and 401 have them, 300 does
    // not.
    const bool parameters = fields.Version() <= 100 || fields.Version() >= 401;
    fields.Pointer(record.startVertex);
    // Each parameter stands right behind its vertex, so the test is needed twice and the two
    // cannot be merged.
    if (parameters)
        fields.Real(record.startParameter);
    fields.Pointer(record.endVertex);
    if (parameters)
        fields.Real(record.endParameter);
    fields.Pointer(record.coedge)
        .Pointer(record.curve)
        .Logical(record.reversed, "forward", "reversed");
    // Unlike the parameters, these two words are absent from version 100 too. The length goes
    // ahead of the text as a word of its own.
    if (fields.Version() >= 401)
        fields.Word(record.textLength).Word(record.text);
    if (fields.Version() >= 800)
        fields.OptionalReals(record.boxPresent, record.box);
}

long CvSatEntityEdge::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityEdge::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatEntityEdge::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatGeomEntityBase::RenumberSatPointers(renumberer);
    // The four links from Exchange are mapped after the base's own, and must be kept in step with
    // it.
    return status == 1000
               ? CvSatRenumberPointers(renumberer, {&startVertex, &endVertex, &coedge, &curve})
               : status;
}

template <class Record, class Fields>
void CvSatEntityTEdge::Exchange(Record& record, Fields& fields) {
    CvSatEntityEdge::Exchange(record, fields);
    // The tolerance comes after the complete edge part, so from version 800 on it follows the
    // optional box.
    fields.Real(record.tolerance);
}

long CvSatEntityTEdge::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityTEdge::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
