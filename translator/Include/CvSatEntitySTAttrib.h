#pragma once

// The SAT colour and display attributes of the "st" family.

#include "CvSatEntityAttribBase.h"

// A colour of red, green and blue components from 0 to 1; a record of another layout under this
// name is refused.
class CvSatEntityColor : public CvSatEntityRecordClass<CvSatEntityColor, CvSatEntitySTAttribBase,
                                                       CvSatTagEntityColor> {
public:
    static constexpr const char* kTypeName = "rgb_color-st-attrib";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

// The display state of an entity: a visibility of 0 hides it.
class CvSatEntityDisplayAttrib
    : public CvSatEntityRecordClass<CvSatEntityDisplayAttrib, CvSatEntitySTAttribBase,
                                    CvSatTagEntityDisplayAttrib> {
public:
    static constexpr const char* kTypeName = "display_attribute-st-attrib";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int visibility = 1;
};
