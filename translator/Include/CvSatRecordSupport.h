#pragma once

// What every SAT record class does alike: making a new object of its class, copying itself
// through its CopyTo, and finding a record of its class in a file.

#include "CvCommon.h"
#include "CvSatEntityBase.h"

#include "iwos_ErrorMessage.h"

class CvSatFile;

// The source name under which the record classes report a failed allocation.
inline constexpr const char* kCvSatAutoSource = ".\\src\\CvSatAuto";

// A new default C in object; 1002 with the out-of-memory report, under the component's source
// name, when there is no memory.
template <class C, class Family>
long CvSatNewRecord(Family*& object, const char* source = kCvSatAutoSource) {
    C* made = new C;
    if (!made) {
        iwos_ErrorMessage(1002, source, __LINE__, nullptr);
        return 1002;
    }
    object = made;
    return 1000;
}

// A new C with every field of original; on failure nothing is made and copy is unchanged.
template <class C, class Family>
long CvSatCopyRecord(const C& original, Family*& copy, const char* source = kCvSatAutoSource) {
    C* made = nullptr;
    long status = CvSatNewRecord<C>(made, source);
    if (status == 1000)
        status = original.CopyTo(made);
    if (status != 1000) {
        delete made;
        return status;
    }
    copy = made;
    return 1000;
}

// The record at index, or the record held by an unknown-record wrapper there; null when the
// file has no record at index.
const CvSatEntityBase* CvSatKnownRecord(const CvSatFile& file, int index);

// The record at index as a C (looking through unknown-record wrappers), or null when there is
// none or it is not a C.
template <class C> const C* CvSatGetRecord(const CvSatFile& file, int index) {
    const CvSatEntityBase* record = CvSatKnownRecord(file, index);
    if (!record || !record->CanSafelyCastToType(C::kTypeTag))
        return nullptr;
    return static_cast<const C*>(record);
}
