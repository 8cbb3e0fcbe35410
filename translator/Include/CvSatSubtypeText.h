#pragma once

// The part of a subtype that is carried rather than interpreted: its text up to the subtype's
// closing brace, in which each nested subtype stands as one "{" and is listed in order (the
// file's subtype table owns them). Written back, it reads the same.

#include "CvSatAbstractInput.h"
#include "CvStdString.h"
#include "CvStdVector.h"

class CvSatAbstractOutput;
class CvSatSubtype;

struct CvSatSubtypeText {
    long Read(CvSatAbstractInput& input) { return input.ReadUnknownSubtypeData(text, nested); }
    // The text with each "{" replaced by its nested subtype.
    long Write(CvSatAbstractOutput& output) const;
    long CopiedFieldsOkay() const;

    CvStdString text;
    // Not owned.
    CvStdVector<CvSatSubtype*> nested;
};
