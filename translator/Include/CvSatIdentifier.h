#pragma once

// The identifier the SAT reader gives each object it hands over: the record index, and the
// indices of the records that own it.

#include "CvIdentifier.h"

class CvSatIdentifier : public CvIdentifierNumbers {
public:
    using CvIdentifierNumbers::CvIdentifierNumbers;

    CvTranslatorCode GetConcreteType() const override { return CvTranslatorSat; }

protected:
    long MakeSameType(CvAbstractIdentifier*& id) const override;
};
