#pragma once

// The identifier of an object read from an IGES file: the entity's DE number and the DE numbers
// of the collections that contain it, outermost first.

#include "CvIdentifier.h"

class CvGTIgesIdentifier : public CvIdentifierNumbers {
public:
    explicit CvGTIgesIdentifier(unsigned de = 0) : CvIdentifierNumbers(de) {}
    CvGTIgesIdentifier(unsigned de, const CvStdVector<unsigned>& owners)
        : CvIdentifierNumbers(de, owners) {}
    CvGTIgesIdentifier(const CvGTIgesIdentifier&) = default;
    CvGTIgesIdentifier& operator=(const CvGTIgesIdentifier&) = default;

    CvTranslatorCode GetConcreteType() const override { return CvTranslatorIges; }

protected:
    // A new identifier with DE 0 and no owners: 1000, or 1002 when it cannot be made.
    long MakeSameType(CvAbstractIdentifier*& id) const override;
};
