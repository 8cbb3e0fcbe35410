#pragma once

// The SAT surface subtypes built from curves or from another surface: the revolved ("rotsur"),
// offset ("offsur"), sum ("sumsur") and pipe ("pipesur") surfaces. All but the pipe hold their
// own spline-surface data from version 500, which belongs to the record and is not numbered in
// the file's subtype table.

#include "CvSatCurveBase.h"
#include "CvSatDiscontinuityInfo.h"
#include "CvSatOwned.h"
#include "CvSatRecordClass.h"
#include "CvSatSubtype.h"
#include "CvSatSubtypeSplsur.h"
#include "CvSatSurfaceBase.h"
#include "CvSatValues.h"
#include "CvStdString.h"

// A profile curve turned about an axis.
class CvSatSubtypeRotsur : public CvSatRecordClass<CvSatSubtypeRotsur, CvSatSubtype, CvSatSubtype,
                                                   CvSatTagSubtypeRotsur> {
public:
    static constexpr const char* kTypeName = "rotsur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    CvSatOwned<CvSatCurveBase> profile;
    CvSatPosition axisPoint;
    CvSatVector axisDirection;
    CvSatInterval uRange;
    CvSatInterval vRange;
    CvSatDiscontinuityInfo uDiscontinuities;
    CvSatDiscontinuityInfo vDiscontinuities;
    CvSatSubtypeSplsur splineData;
};

// A surface offset by a distance.
class CvSatSubtypeOffsur : public CvSatRecordClass<CvSatSubtypeOffsur, CvSatSubtype, CvSatSubtype,
                                                   CvSatTagSubtypeOffsur> {
public:
    static constexpr const char* kTypeName = "offsur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    CvSatOwned<CvSatSurfaceBase> baseSurface;
    double distance = 0.0;
    double legacyReal1 = 0.0;
    double legacyReal2 = 0.0;
    double legacyReal3 = 0.0;
    double legacyReal4 = 0.0;
    bool baseReversed = false;
    bool secondReversed = false;
    CvSatSubtypeSplsur splineData;
    CvStdString trailingWord;
};

// The sum of two curves.
class CvSatSubtypeSumsur : public CvSatRecordClass<CvSatSubtypeSumsur, CvSatSubtype, CvSatSubtype,
                                                   CvSatTagSubtypeSumsur> {
public:
    static constexpr const char* kTypeName = "sumsur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    CvSatOwned<CvSatCurveBase> firstCurve;
    CvSatOwned<CvSatCurveBase> secondCurve;
    CvSatPosition sumPoint;
    CvSatInterval uRange;
    CvSatInterval vRange;
    CvSatDiscontinuityInfo uDiscontinuities;
    CvSatDiscontinuityInfo vDiscontinuities;
    CvSatSubtypeSplsur splineData;
};

// A pipe of constant radius along a spine curve; it has no spline-surface data.
class CvSatSubtypePipesur : public CvSatRecordClass<CvSatSubtypePipesur, CvSatSubtype, CvSatSubtype,
                                                    CvSatTagSubtypePipesur> {
public:
    static constexpr const char* kTypeName = "pipesur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    double radius = 0.0;
    CvSatOwned<CvSatCurveBase> spine;
    CvSatOwned<CvSatCurveBase> secondCurve;
    CvSatInterval range;
    CvSatDiscontinuityInfo uDiscontinuities;
    CvSatDiscontinuityInfo vDiscontinuities;
};
