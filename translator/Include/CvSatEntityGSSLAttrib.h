#pragma once

// The SAT attributes that carry IGES colours and levels.

#include "CvSatEntityAttribBase.h"
#include "CvStdString.h"
#include "CvStdVector.h"

// An IGES colour: a number, red, green and blue components from 0 to 100, and a name.
class CvSatEntityGSSLColor
    : public CvSatEntityRecordClass<CvSatEntityGSSLColor, CvSatEntityGSSLAttribBase,
                                    CvSatTagEntityGSSLColor> {
public:
    static constexpr const char* kTypeName = "attrib_gssl_iges_color-attrib_gssl_iges-attrib";

    long CopiedFieldsOkay() const { return name.IsOkay(); }
    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // Carried only.
    int number = 0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    // Carried only.
    CvStdString name;
};

// IGES levels: the count of level numbers, a flag carried along (new files give 1) and the level
// numbers.
class CvSatEntityGSSLLayer
    : public CvSatEntityRecordClass<CvSatEntityGSSLLayer, CvSatEntityGSSLAttribBase,
                                    CvSatTagEntityGSSLLayer> {
public:
    static constexpr const char* kTypeName = "attrib_gssl_iges_layer-attrib_gssl_iges-attrib";

    long CopiedFieldsOkay() const { return levels.IsOkay(); }
    // The levels as they are read, so that a count the text does not hold costs no memory;
    // a negative count gives 1001.
    long Read(CvSatAbstractInput& input) override;
    // 1001 when the count and the levels held disagree.
    long Write(CvSatAbstractOutput& output) const override;

    int levelCount = 0;
    // Carried only.
    int levelFlag = 1;
    CvStdVector<int> levels;
};
