#pragma once

// The SAT blend surface subtypes ("blendsur" and the rolling-ball "rbblnsur", which has the
// same fields): two blend supports, a defining curve, the radius records and cross-section
// that the radius kind selects, ranges and, from version 500, spline-surface data. Later
// writers (version 3100, for one) spell it in a longer layout: an integer and a real after the
// second support, four more curves after the defining curve and a logical before the final
// integer. Which layout a record holds is told by what follows the second support.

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
    // Whether the record holds the longer layout; as read, and false for a record made to be
    // written.
    bool laterLayout = false;
    // The longer layout only (carried only).
    int supportInt = 0;
    double supportReal = 0.0;
    // In the longer layout, the path of the rolling ball's centre; its parameter is the
    // surface's v.
    CvSatOwned<CvSatCurveBase> blendCurve;
    // The longer layout only: where the ball touches the first and the second support, at the
    // parameters of the blend curve; then two curves carried only (another defining curve and
    // the spine).
    CvSatOwned<CvSatCurveBase> firstContactCurve;
    CvSatOwned<CvSatCurveBase> secondContactCurve;
    CvSatOwned<CvSatCurveBase> extraCurve;
    CvSatOwned<CvSatCurveBase> spineCurve;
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
    // The longer layout only (carried only).
    bool finalLogical = false;
    int finalInt = 0;
    CvSatSubtypeSplsur splineData;
};

class CvSatSubtypeRollingBallBlendsur
    : public CvSatRecordClass<CvSatSubtypeRollingBallBlendsur, CvSatSubtypeBlendsur, CvSatSubtype,
                              CvSatTagSubtypeRollingBallBlendsur> {
public:
    static constexpr const char* kTypeName = "rbblnsur";
};
