/*
 * Keeps records and subtypes that are known only in part. An unknown entity wraps an inner record,
 * which handles the leading fields, and holds the data after them as unknownData, so that reading
 * and writing run through the inner record first. The wrapper owns the inner record, deleting it
 * on destruction and copying it deeply.
 */
#include "CvSatEntityUnknown.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatFile.h"
#include "CvSatRecordSupport.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSatEntityUnknown";

} // namespace

const CvSatEntityBase* CvSatKnownRecord(const CvSatFile& file, int index) {
    const CvSatEntityBase* record = file.FindEntity(index);
    // Callers get the inner record in place of the wrapper, and null when the index finds nothing
    // or the wrapper is empty.
    if (record && record->GetType() == CvSatTagEntityUnknown)
        return static_cast<const CvSatEntityUnknown*>(record)->inner;
    return record;
}

CvSatEntityUnknown::~CvSatEntityUnknown() {
    delete inner;
}

long CvSatEntityUnknown::Create(CvSatEntityBase*& record) const {
    return CvSatNewRecord<CvSatEntityUnknown>(record, kSourceFile);
}

long CvSatEntityUnknown::MakeCopy(CvSatEntityBase*& copy) const {
    return CvSatCopyRecord(*this, copy, kSourceFile);
}

long CvSatEntityUnknown::Read(CvSatAbstractInput& input) {
    // The inner record has to be in place before Read, since it decides how many fields are
    // consumed before the rest is taken as unknown data.
    long status = cv_assert2(inner != nullptr, kSourceFile, __LINE__, 1005);
    if (status == 1000)
        status = inner->Read(input);
    return status == 1000 ? input.ReadUnknownData(unknownData) : status;
}

long CvSatEntityUnknown::Write(CvSatAbstractOutput& output) const {
    long status = cv_assert2(inner != nullptr, kSourceFile, __LINE__, 1005);
    if (status == 1000)
        status = inner->Write(output);
    return status == 1000 ? output.WriteUnknownData(unknownData) : status;
}

long CvSatEntityUnknown::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    // An empty wrapper has nothing to renumber and counts as success. Pointers inside unknownData
    // are not renumbered here.
    return inner ? inner->RenumberSatPointers(renumberer) : 1000;
}

long CvSatEntityUnknown::CopyTo(CvSatEntityUnknown* target) const {
    CvSatEntityBase* innerCopy = nullptr;
    // The inner copy is made before the target is changed, so a failure here leaves the target as
    // it was.
    if (inner) {
        const long status = inner->MakeCopy(innerCopy);
        if (status != 1000)
            return status;
    }
    delete target->inner;
    target->inner = innerCopy;
    target->name = name;
    target->unknownData = unknownData;
    // The assignments return no status, so a failed copy shows only in IsOkay.
    if (target->name.IsOkay() != 1000 || target->unknownData.IsOkay() != 1000)
        return 1002;
    return CvSatEntityBase::CopyTo(target);
}

long CvSatSubtypeUnknown::Create(CvSatSubtype*& subtype) const {
    return CvSatNewRecord<CvSatSubtypeUnknown>(subtype, kSourceFile);
}

long CvSatSubtypeUnknown::MakeCopy(CvSatSubtype*& copy) const {
    return CvSatCopyRecord(*this, copy, kSourceFile);
}

long CvSatSubtypeUnknown::CopyTo(CvSatSubtypeUnknown* target) const {
    target->name = name;
    target->data = data;
    if (target->name.IsOkay() != 1000)
        return 1002;
    return target->data.CopiedFieldsOkay();
}
