/*
 * Lays out two parameter-curve subtypes: one holds a two-dimensional B-spline curve with its
 * surface, the other an embedded intersection curve and a word that picks one of its surfaces.
 * Read and Write share one Exchange per type. The first type owns its curve and surface through
 * plain pointers, so its destructor and CopyTo have to be kept in step.
 */
#include "CvSatSubtypeParcur.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSubtypeExpParcur::Exchange(Record& record, Fields& fields) {
    fields.BSplineCurve(2, record.curve).Real(record.fitTolerance).NewLine();
    // The extra real stands between the new line and the surface, so the version test cannot move
    // below the surface.
    if (fields.Version() >= 1100)
        fields.Real(record.extraReal);
    fields.Surface(record.surface);
}

long CvSatSubtypeExpParcur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeExpParcur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// The record owns both objects, which is why CopyTo gives the target copies and not the same
// pointers.
CvSatSubtypeExpParcur::~CvSatSubtypeExpParcur() {
    delete curve;
    delete surface;
}

// The surface is copied only if the curve was, and the first failure is returned. The two reals
// are set even then, so after a failure the target may be partly changed.
long CvSatSubtypeExpParcur::CopyTo(CvSatSubtypeExpParcur* target) const {
    long status = CvSatReplaceWithCopy<CvSatBSplineCurve>(curve, target->curve);
    if (status == 1000)
        status = CvSatReplaceWithCopy<CvSatSurfaceBase>(surface, target->surface);
    target->fitTolerance = fitTolerance;
    target->extraReal = extraReal;
    return status;
}

template <class Record, class Fields>
void CvSatSubtypeImpParcur::Exchange(Record& record, Fields& fields) {
    fields.Embedded(record.intcurve).Logical(record.firstSurface, "surf2", "surf1");
}

long CvSatSubtypeImpParcur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeImpParcur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
