/*
 * Carries the fields of a geometry record between SAT input, memory and SAT output. Reading and
 * writing take the same fields in the same order, and the version held by the stream decides which
 * of them are present. Copying and renumbering deal with the fields added here and leave the rest
 * to CvSatEntityBase.
 */
#include "CvSatGeomEntityBase.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatRecordSupport.h"
#include "CvSatRenumberer.h"

long CvSatGeomEntityBase::Create(CvSatEntityBase*& record) const {
    return CvSatNewRecord<CvSatGeomEntityBase>(record);
}

long CvSatGeomEntityBase::MakeCopy(CvSatEntityBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

long CvSatGeomEntityBase::Read(CvSatAbstractInput& input) {
    const unsigned version = input.GetVersion();
    long status = input.ReadPointer(attribute);
    // Two thresholds apply: version 800 has attribute, id and extraPointer, while 1100 also puts
    // secondId before extraPointer.
    if (status == 1000 && version >= 700)
        status = input.ReadInt(id);
    if (status == 1000 && version >= 1100)
        status = input.ReadInt(secondId);
    if (status == 1000 && version >= 700)
        status = input.ReadPointer(extraPointer);
    return status;
}

long CvSatGeomEntityBase::Write(CvSatAbstractOutput& output) const {
    const unsigned version = output.GetVersion();
    long status = output.WritePointer(attribute);
    if (status == 1000 && version >= 700)
        status = output.WriteInt(id);
    if (status == 1000 && version >= 1100)
        status = output.WriteInt(secondId);
    if (status == 1000 && version >= 700)
        status = output.WritePointer(extraPointer);
    return status;
}

long CvSatGeomEntityBase::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatEntityBase::RenumberSatPointers(renumberer);
    // extraPointer is a record index as well, so left unmapped it would name a wrong record after
    // renumbering.
    return status == 1000 ? renumberer.Renumber(extraPointer) : status;
}

long CvSatGeomEntityBase::CopyTo(CvSatGeomEntityBase* target) const {
    target->secondId = secondId;
    target->extraPointer = extraPointer;
    return CvSatEntityBase::CopyTo(target);
}

const CvSatGeomEntityBase* CvSatGeomEntityBase::Get(const CvSatFile& file, int index) {
    return CvSatGetRecord<CvSatGeomEntityBase>(file, index);
}
