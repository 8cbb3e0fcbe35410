#pragma once

// The SAT subtypes of curves in the parameter plane of a surface.

#include "CvSatCurveIntcurve.h"
#include "CvSatRecordClass.h"
#include "CvSatSubtype.h"

class CvSatBSplineCurve;
class CvSatSurfaceBase;

// The base of the subtypes of curves in the parameter plane of a surface.
class CvSatSubtypeParcur : public CvSatRecordClass<CvSatSubtypeParcur, CvSatSubtype, CvSatSubtype,
                                                   CvSatTagSubtypeParcur> {
public:
    static constexpr const char* kTypeName = "par_cur_abstract_base";
};

// An explicit parameter-plane curve: a two-dimensional B-spline, its fit tolerance, from version
// 1100 a second real, and the surface whose parameter plane holds it. It owns the curve and the
// surface.
class CvSatSubtypeExpParcur : public CvSatRecordClass<CvSatSubtypeExpParcur, CvSatSubtypeParcur,
                                                      CvSatSubtype, CvSatTagSubtypeExpParcur> {
public:
    static constexpr const char* kTypeName = "exppc";

    CvSatSubtypeExpParcur() = default;
    CvSatSubtypeExpParcur(const CvSatSubtypeExpParcur&) = delete;
    CvSatSubtypeExpParcur& operator=(const CvSatSubtypeExpParcur&) = delete;
    ~CvSatSubtypeExpParcur() override;
    // Copies of the curve and the surface in place of the target's.
    long CopyTo(CvSatSubtypeExpParcur* target) const;
    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // Owned; dimension 2.
    CvSatBSplineCurve* curve = nullptr;
    double fitTolerance = 0.0;
    double extraReal = 0.0;
    // Owned.
    CvSatSurfaceBase* surface = nullptr;
};

// An implicit parameter-plane curve: the procedural curve whose image it is, and whether the
// image lies on the first or the second surface of that curve's subtype.
class CvSatSubtypeImpParcur : public CvSatRecordClass<CvSatSubtypeImpParcur, CvSatSubtypeParcur,
                                                      CvSatSubtype, CvSatTagSubtypeImpParcur> {
public:
    static constexpr const char* kTypeName = "imppc";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatCurveIntcurve intcurve;
    bool firstSurface = false;
};
