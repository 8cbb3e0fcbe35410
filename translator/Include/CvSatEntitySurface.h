#pragma once

// The SAT surface records, which faces point to: each holds one surface definition, read and
// written without a name of its own (the record's name says which definition follows).

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"
#include "CvSatSurfaceCone.h"
#include "CvSatSurfacePlane.h"
#include "CvSatSurfaceSphere.h"
#include "CvSatSurfaceSpline.h"
#include "CvSatSurfaceTorus.h"

// A surface record without a definition: the base fields only. The base of the surface records.
class CvSatEntitySurface : public CvSatEntityRecordClass<CvSatEntitySurface, CvSatGeomEntityBase,
                                                         CvSatTagEntitySurface> {
public:
    static constexpr const char* kTypeName = "surface";
};

// A surface record holding a plane.
class CvSatEntityPlane
    : public CvSatEntityRecordClass<CvSatEntityPlane, CvSatEntitySurface, CvSatTagEntityPlane> {
public:
    static constexpr const char* kTypeName = "plane-surface";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatSurfacePlane plane;
};

// A surface record holding a sphere.
class CvSatEntitySphere
    : public CvSatEntityRecordClass<CvSatEntitySphere, CvSatEntitySurface, CvSatTagEntitySphere> {
public:
    static constexpr const char* kTypeName = "sphere-surface";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatSurfaceSphere sphere;
};

// A surface record holding a cone or cylinder.
class CvSatEntityCone
    : public CvSatEntityRecordClass<CvSatEntityCone, CvSatEntitySurface, CvSatTagEntityCone> {
public:
    static constexpr const char* kTypeName = "cone-surface";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatSurfaceCone cone;
};

// A surface record holding a torus.
class CvSatEntityTorus
    : public CvSatEntityRecordClass<CvSatEntityTorus, CvSatEntitySurface, CvSatTagEntityTorus> {
public:
    static constexpr const char* kTypeName = "torus-surface";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatSurfaceTorus torus;
};

// A surface record holding a spline surface definition.
class CvSatEntitySpline
    : public CvSatEntityRecordClass<CvSatEntitySpline, CvSatEntitySurface, CvSatTagEntitySpline> {
public:
    static constexpr const char* kTypeName = "spline-surface";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatSurfaceSpline spline;
};
