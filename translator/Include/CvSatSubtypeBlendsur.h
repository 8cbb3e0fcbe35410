#pragma once

// The SAT blend surface subtypes ("blendsur" and the rolling-ball "rbblnsur", which has the
// same fields): two blend supports, a defining curve, the radius records and cross-section
// that the radius kind selects, ranges and, from version 500, spline-surface data.

#include "CvSatBlendSupportBase.h"
#include "CvSatCurveBase.h"
#include "CvSatOwned.h"
#include "CvSatRadius.h"
#include "CvSatRecordClass.h"
#include "CvSatSubtype.h"
#include "CvSatSubtypeSplsur.h"
#include "CvSatValues.h"
#include "CvStdString.h"

class CvSatSubtypeBlendsur : public CvSatRecordClass<CvSatSubtypeBlendsur, CvSatSubtype,
                                                     CvSatSubtype, CvSatTagSubtypeBlendsur> {
public:
    static constexpr const char* kTypeName = "blendsur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    CvStdString firstSupportWord;
    CvSatOwned<CvSatBlendSupportBase> firstSupport;
    CvStdString secondSupportWord;
    CvSatOwned<CvSatBlendSupportBase> secondSupport;
    CvSatOwned<CvSatCurveBase> blendCurve;
    double firstReal = 0.0;
    double secondReal = 0.0;
    // "ONE_RADIUS" (a radius and a cross-section), "TWO_RADII" (two radii), "no_radius"
    // (neither) or any other word (a cross-section).
    CvStdString radiusKind;
    CvSatRadius firstRadius;
    CvSatRadius secondRadius;
    CvSatVarCrossSection crossSection;
    CvSatInterval firstRange;
    CvSatInterval secondRange;
    CvSatInterval thirdRange;
    int firstInt = 0;
    int secondInt = 0;
    CvSatInterval fourthRange;
    int thirdInt = 0;
    double thirdReal = 0.0;
    double fourthReal = 0.0;
    int finalInt = 0;
    CvSatSubtypeSplsur splineData;
};

class CvSatSubtypeRollingBallBlendsur
    : public CvSatRecordClass<CvSatSubtypeRollingBallBlendsur, CvSatSubtypeBlendsur, CvSatSubtype,
                              CvSatTagSubtypeRollingBallBlendsur> {
public:
    static constexpr const char* kTypeName = "rbblnsur";
};
