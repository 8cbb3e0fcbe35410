/*
 * Keeps a whole record as text, for reading and writing back without splitting it into fields. The
 * subtypes listed with it are numbered on the output before the text is written.
 */
#include "CvSatEntityUnreadable.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatRecordSupport.h"

long CvSatEntityUnreadable::Create(CvSatEntityBase*& record) const {
    return CvSatNewRecord<CvSatEntityUnreadable>(record);
}

long CvSatEntityUnreadable::MakeCopy(CvSatEntityBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

long CvSatEntityUnreadable::Read(CvSatAbstractInput& input) {
    return input.ReadUnknownData(text);
}

long CvSatEntityUnreadable::Write(CvSatAbstractOutput& output) const {
    long status = subtypes.IsOkay();
    // The subtypes are numbered in list order, and the first failure stops both the numbering and
    // the writing of the text.
    for (const CvSatSubtype* subtype : subtypes) {
        if (status == 1000)
            status = output.NumberSubtype(subtype);
    }
    return status == 1000 ? output.WriteUnknownData(text) : status;
}

long CvSatEntityUnreadable::CopyTo(CvSatEntityUnreadable* target) const {
    const long status = CvSatEntityBase::CopyTo(target);
    target->name = name;
    target->text = text;
    target->subtypes = subtypes;
    if (status != 1000)
        return status;
    // All three states are taken before the loop, and the first one that is not 1000, in the order
    // name, text, subtypes, is returned.
    for (long copied : {target->name.IsOkay(), target->text.IsOkay(), target->subtypes.IsOkay()}) {
        if (copied != 1000)
            return copied;
    }
    return 1000;
}
