#pragma once

// The SAT colour attributes given by a colour index or by components behind a mode, and the
// comment attribute.

#include "CvSatEntityAttribBase.h"
#include "CvStdString.h"

// A colour given by its index in the 256-colour table.
class CvSatEntityTSLColor
    : public CvSatEntityRecordClass<CvSatEntityTSLColor, CvSatEntityTSLAttribBase,
                                    CvSatTagEntityTSLColor> {
public:
    static constexpr const char* kTypeName = "colour-tsl-attrib";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int colorIndex = 0;
};

// A colour given by its index in the 256-colour table.
class CvSatEntityAdeskColor
    : public CvSatEntityRecordClass<CvSatEntityAdeskColor, CvSatEntityAdeskAttribBase,
                                    CvSatTagEntityAdeskColor> {
public:
    static constexpr const char* kTypeName = "color-adesk-attrib";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int colorIndex = 0;
};

// A colour of red, green and blue components from 0 to 1, after a mode; a mode of 1 puts four
// integers, carried only, before the components.
class CvSatEntitySGColor
    : public CvSatEntityRecordClass<CvSatEntitySGColor, CvSatEntitySGAttribBase,
                                    CvSatTagEntitySGColor> {
public:
    static constexpr const char* kTypeName = "sti_colour_lwattr-sg-attrib";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int mode = 0;
    int extra[4] = {};
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

// A comment: free text.
class CvSatEntityCVComment
    : public CvSatEntityRecordClass<CvSatEntityCVComment, CvSatEntityCVAttribBase,
                                    CvSatTagEntityCVComment> {
public:
    static constexpr const char* kTypeName = "comment-corvane-attrib";

    long CopiedFieldsOkay() const { return comment.IsOkay(); }
    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvStdString comment;
};
