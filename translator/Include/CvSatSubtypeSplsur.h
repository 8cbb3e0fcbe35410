#pragma once

// The SAT spline-surface data that every procedural surface carries in some form ("spl_sur"):
// an approximation in one of three forms and the discontinuities in u and v; and the two
// subtypes that add fields to it, "exactsur" and "tubesur".

#include "CvSatBSplineSurface.h"
#include "CvSatCurveBase.h"
#include "CvSatDiscontinuityInfo.h"
#include "CvSatOwned.h"
#include "CvSatRecordClass.h"
#include "CvSatSubtype.h"
#include "CvSatSummaryBSplineSurface.h"
#include "CvSatValues.h"
#include "CvStdString.h"

// The approximation is a full B-spline surface (always before version 500, and for the level
// "full"; its fit tolerance from version 103), a summary surface with its tolerance, or two
// ranges; the last two are followed by four words.
class CvSatSubtypeSplsur : public CvSatRecordClass<CvSatSubtypeSplsur, CvSatSubtype, CvSatSubtype,
                                                   CvSatTagSubtypeSplsur> {
public:
    static constexpr const char* kTypeName = "spl_sur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    CvStdString approxLevel;
    CvSatOwned<CvSatBSplineSurface> fullApprox;
    double fullFitTolerance = 0.0;
    CvSatSummaryBSplineSurface summaryApprox;
    double summaryFitTolerance = 0.0;
    CvSatInterval approxURange;
    CvSatInterval approxVRange;
    CvStdString approxWord1;
    CvStdString approxWord2;
    CvStdString approxWord3;
    CvStdString approxWord4;
    CvSatDiscontinuityInfo uDiscontinuities;
    CvSatDiscontinuityInfo vDiscontinuities;
};

class CvSatSubtypeExactsur : public CvSatRecordClass<CvSatSubtypeExactsur, CvSatSubtypeSplsur,
                                                     CvSatSubtype, CvSatTagSubtypeExactsur> {
public:
    static constexpr const char* kTypeName = "exactsur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatInterval exactURange;
    CvSatInterval exactVRange;
};

class CvSatSubtypeTubesur : public CvSatRecordClass<CvSatSubtypeTubesur, CvSatSubtypeSplsur,
                                                    CvSatSubtype, CvSatTagSubtypeTubesur> {
public:
    static constexpr const char* kTypeName = "tubesur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    double tubeReal = 0.0;
    CvSatOwned<CvSatCurveBase> tubeCurve;
};
