/*
 * Three record types form a single chain of inheritance, each level adding its fields to those
 * above it. Read and Write are virtual, so a call through a base reaches the most derived
 * override, and the inherited fields are handled only if that override sees to them. The
 * spline-surface data is a member rather than a base, so a taper record cannot be cast to
 * CvSatSubtypeSplsur.
 */
#pragma once

// The SAT taper surface subtypes: "tapersur", a surface tapered along a curve, and its
// derived "edgetapersur" and "swepttapersur", which add a direction (and two reals).

#include "CvSatBSplineCurve.h"
#include "CvSatCurveBase.h"
#include "CvSatDiscontinuityInfo.h"
#include "CvSatOwned.h"
#include "CvSatRecordClass.h"
#include "CvSatSubtype.h"
#include "CvSatSubtypeSplsur.h"
#include "CvSatSurfaceBase.h"
#include "CvSatValues.h"

class CvSatSubtypeTapersur : public CvSatRecordClass<CvSatSubtypeTapersur, CvSatSubtype,
                                                     CvSatSubtype, CvSatTagSubtypeTapersur> {
public:
    static constexpr const char* kTypeName = "tapersur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    // Record is deduced, so it can bind to a const record as well as a mutable one.
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const;

    CvSatOwned<CvSatSurfaceBase> baseSurface;
    CvSatOwned<CvSatCurveBase> taperCurve;
    CvSatInterval firstRange;
    CvSatInterval secondRange;
    int legacyInt = 0;
    // Dimension 2.
    CvSatOwned<CvSatBSplineCurve> taperPcurve;
    double taperReal = 0.0;
    CvSatSubtypeSplsur splineData;
    // Separate from the lists of the same names inside splineData; setting one pair leaves the
    // other unchanged.
    CvSatDiscontinuityInfo uDiscontinuities;
    CvSatDiscontinuityInfo vDiscontinuities;
};

class CvSatSubtypeEdgeTapersur
    : public CvSatRecordClass<CvSatSubtypeEdgeTapersur, CvSatSubtypeTapersur, CvSatSubtype,
                              CvSatTagSubtypeEdgeTapersur> {
public:
    static constexpr const char* kTypeName = "edgetapersur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // Starts as (0, 0, 0) and is not normalised, so check its length before dividing by it.
    CvSatUnitVector taperDirection;
};

class CvSatSubtypeSweptTapersur
    : public CvSatRecordClass<CvSatSubtypeSweptTapersur, CvSatSubtypeEdgeTapersur, CvSatSubtype,
                              CvSatTagSubtypeSweptTapersur> {
public:
    static constexpr const char* kTypeName = "swepttapersur";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // Plain doubles, which add nothing that can fail in a copy to the inherited CopiedFieldsOkay.
    double firstReal = 0.0;
    double secondReal = 0.0;
};
