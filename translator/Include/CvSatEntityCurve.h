#pragma once

// The SAT curve records, which edges point to: each holds one curve definition, read and
// written without a name of its own.

#include "CvSatCurveEllipse.h"
#include "CvSatCurveIntcurve.h"
#include "CvSatCurveStraight.h"
#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"

// A curve record without a definition: the base fields only. The base of the curve records.
class CvSatEntityCurve
    : public CvSatEntityRecordClass<CvSatEntityCurve, CvSatGeomEntityBase, CvSatTagEntityCurve> {
public:
    static constexpr const char* kTypeName = "curve";
};

// A curve record holding a straight line.
class CvSatEntityStraight
    : public CvSatEntityRecordClass<CvSatEntityStraight, CvSatEntityCurve, CvSatTagEntityStraight> {
public:
    static constexpr const char* kTypeName = "straight-curve";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatCurveStraight straight;
};

// A curve record holding an ellipse or circle.
class CvSatEntityEllipse
    : public CvSatEntityRecordClass<CvSatEntityEllipse, CvSatEntityCurve, CvSatTagEntityEllipse> {
public:
    static constexpr const char* kTypeName = "ellipse-curve";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatCurveEllipse ellipse;
};

// A curve record holding a procedural curve.
class CvSatEntityIntcurve
    : public CvSatEntityRecordClass<CvSatEntityIntcurve, CvSatEntityCurve, CvSatTagEntityIntcurve> {
public:
    static constexpr const char* kTypeName = "intcurve-curve";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatCurveIntcurve intcurve;
};
