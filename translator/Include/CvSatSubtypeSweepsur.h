#pragma once

// The SAT swept ("sweepsur") and skinned ("skinsur") surface subtypes. Both carry laws and
// their own spline-surface data, which belongs to the record.

#include "CvSatCurveBase.h"
#include "CvSatLaw.h"
#include "CvSatOwned.h"
#include "CvSatRecordClass.h"
#include "CvSatSubtype.h"
#include "CvSatSubtypeSplsur.h"
#include "CvSatSurfaceBase.h"
#include "CvSatValues.h"
#include "CvStdString.h"
#include "CvStdVector.h"

// A surface swept by one curve along another, in a coordinate frame.
class CvSatSubtypeSweepsur : public CvSatRecordClass<CvSatSubtypeSweepsur, CvSatSubtype,
                                                     CvSatSubtype, CvSatTagSubtypeSweepsur> {
public:
    static constexpr const char* kTypeName = "sweepsur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    bool firstNormal = false;
    CvSatOwned<CvSatCurveBase> firstCurve;
    CvSatOwned<CvSatCurveBase> secondCurve;
    bool secondNormal = false;
    CvSatVector sweepVector;
    CvSatPosition frameOrigin;
    CvSatVector frameVector1;
    CvSatVector frameVector2;
    CvSatVector frameVector3;
    // Before version 500: the u start, u end, v start and v end of the parameter ranges.
    double legacyReal1 = 0.0;
    double legacyReal2 = 0.0;
    double legacyReal3 = 0.0;
    double legacyReal4 = 0.0;
    double extraReal1 = 0.0;
    double extraReal2 = 0.0;
    double sweepReal1 = 0.0;
    double sweepReal2 = 0.0;
    CvSatLaw firstLaw;
    CvSatLaw secondLaw;
    CvSatLaw thirdLaw;
    CvSatSubtypeSplsur splineData;
};

// A surface skinned over sectionCount cross-sections, kept as parallel lists with one entry
// per section, and a counted list of extra curves. Writing refuses (1001) lists in use at the
// output's version that are shorter than sectionCount.
class CvSatSubtypeSkinsur : public CvSatRecordClass<CvSatSubtypeSkinsur, CvSatSubtype, CvSatSubtype,
                                                    CvSatTagSubtypeSkinsur> {
public:
    static constexpr const char* kTypeName = "skinsur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    bool skinFlag = false;
    bool arcLength = false;
    bool perpendicular = false;
    int sectionCount = 0;
    CvStdVector<double> sectionReals1;
    CvStdVector<double> sectionReals2;
    CvStdVector<double> sectionReals3;
    CvStdVector<double> sectionReals4;
    CvStdVector<double> sectionReals5;
    CvStdVector<CvSatOwned<CvSatCurveBase>> sectionCurves;
    CvStdVector<CvSatVector> sectionVectors;
    CvStdVector<CvSatOwned<CvSatSurfaceBase>> sectionSurfaces;
    CvStdVector<double> sectionReals6;
    CvStdVector<CvSatLawWrapper> sectionLaws;
    CvStdVector<CvStdString> sectionWords;
    int extraCurveCount = 0;
    CvStdVector<CvSatOwned<CvSatCurveBase>> extraCurves;
    CvSatSubtypeSplsur splineData;
};
