/*
 * Gives every entity record its common start, an attribute pointer and, in newer versions, an id.
 * Derived records run this part before their own fields, and chain to RenumberSatPointers here so
 * that the attribute pointer is mapped too.
 */
#include "CvSatEntityBase.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatRecordSupport.h"
#include "CvSatRenumberer.h"

CvSatEntityBase::~CvSatEntityBase() = default;

long CvSatEntityBase::Create(CvSatEntityBase*& record) const {
    return CvSatNewRecord<CvSatEntityBase>(record);
}

long CvSatEntityBase::MakeCopy(CvSatEntityBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

long CvSatEntityBase::Read(CvSatAbstractInput& input) {
    long status = input.ReadPointer(attribute);
    // The id exists from version 700 on. For 699 only the pointer is read and id keeps the value
    // it had.
    if (status == 1000 && input.GetVersion() >= 700)
        status = input.ReadInt(id);
    return status;
}

long CvSatEntityBase::Write(CvSatAbstractOutput& output) const {
    long status = output.WritePointer(attribute);
    if (status == 1000 && output.GetVersion() >= 700)
        status = output.WriteInt(id);
    return status;
}

long CvSatEntityBase::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    return renumberer.Renumber(attribute);
}

long CvSatEntityBase::CopyTo(CvSatEntityBase* target) const {
    target->attribute = attribute;
    target->id = id;
    target->unreadTail = unreadTail;
    // Of the three members only the text can fail to copy, so its state is the result of the whole
    // copy.
    return target->unreadTail.IsOkay();
}

const CvSatEntityBase* CvSatEntityBase::Get(const CvSatFile& file, int index) {
    return CvSatGetRecord<CvSatEntityBase>(file, index);
}
