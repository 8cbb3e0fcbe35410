#pragma once

// A format's numbered identifier for the translator tests, made as the IGES and SAT identifiers
// are: numbers from the base, its own concrete type and class.

#include "CvIdentifier.h"

class TestIdentifier : public CvIdentifierNumbers {
public:
    using CvIdentifierNumbers::CvIdentifierNumbers;
    CvTranslatorCode GetConcreteType() const override { return CvTranslatorIges; }

protected:
    long MakeSameType(CvAbstractIdentifier*& id) const override {
        TestIdentifier* made = new TestIdentifier;
        if (!made)
            return 1002;
        id = made;
        return 1000;
    }
};
