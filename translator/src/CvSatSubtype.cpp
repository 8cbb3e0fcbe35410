/*
 * Makes fresh records and copies of the base subtype through the shared record helpers.
 */
#include "CvSatSubtype.h"

#include "CvSatRecordSupport.h"

CvSatSubtype::~CvSatSubtype() = default;

long CvSatSubtype::Create(CvSatSubtype*& subtype) const {
    return CvSatNewRecord<CvSatSubtype>(subtype);
}

long CvSatSubtype::MakeCopy(CvSatSubtype*& copy) const {
    return CvSatCopyRecord(*this, copy);
}
