#pragma once

// The radius and cross-section records of a SAT blend surface, embedded in it and written as
// their fields alone. They are carried, never interpreted.

#include "CvSatRecordClass.h"
#include "CvStdString.h"

// A radius: whether it is calibrated and two values.
class CvSatVarRadius : public CvSatRecordClass<CvSatVarRadius, CvSatRecordRoot<CvSatVarRadius>,
                                               CvSatVarRadius, CvSatTagVarRadius> {
public:
    static constexpr const char* kTypeName = "var_radius";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    bool calibrated = false;
    double firstValue = 0.0;
    double secondValue = 0.0;
};

// The radius of a blend, which files before version 200 cannot hold (1001 both ways).
class CvSatRadius : public CvSatRecordClass<CvSatRadius, CvSatRecordRoot<CvSatRadius>, CvSatRadius,
                                            CvSatTagRadius> {
public:
    static constexpr const char* kTypeName = "generic_radius";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatVarRadius varRadius;
};

// The cross-section of a blend: its kind, "CIRCULAR" alone, "THUMBWEIGHTS" with two weights or
// "RND_CHAMFER" with an optional chamfer radius. Any other kind is refused with 1001 once the
// kind has been read or written.
class CvSatVarCrossSection
    : public CvSatRecordClass<CvSatVarCrossSection, CvSatRecordRoot<CvSatVarCrossSection>,
                              CvSatVarCrossSection, CvSatTagVarCrossSection> {
public:
    static constexpr const char* kTypeName = "var_cross_section";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const { return crossSectionKind.IsOkay(); }

    CvStdString crossSectionKind;
    double firstWeight = 0.0;
    double secondWeight = 0.0;
    bool hasChamferRadius = false;
    CvSatVarRadius chamferRadius;
};
