/*
 * Gives the exporter interface its default behaviour, so that an exporter overrides just what it
 * supports. Prelude and Postlude succeed without doing anything and the setters ignore their
 * values, while the write methods refuse with 1001. In an export loop that stops at the first
 * status other than 1000, a kind left at its default therefore fails on its first object, but does
 * no harm when there are no such objects.
 */
#include "CvTSLibExporter.h"

#include "IwVector.h"

long CvTSLibExporterInterface::Prelude(const CvStdString&) {
    return 1000;
}

long CvTSLibExporterInterface::Postlude() {
    return 1000;
}

void CvTSLibExporterInterface::SetHeader(const CvHeaderInfo&) {}

void CvTSLibExporterInterface::SetLevel(int) {}

void CvTSLibExporterInterface::SetColor(int) {}

void CvTSLibExporterInterface::SetStraightWriting(bool) {}

void CvTSLibExporterInterface::SetCircleWriting(bool) {}

// Forwards with an empty attribute list, so overriding the two-argument form is enough to serve
// both.
long CvTSLibExporterInterface::WritePoint(const IwVector3d& point) {
    return WritePoint(point, CvStdVector<IwAttribute*>());
}

long CvTSLibExporterInterface::WritePoint(const IwVector3d&, const CvStdVector<IwAttribute*>&) {
    return 1001;
}

long CvTSLibExporterInterface::WriteCoordinateSystem(const IwVector3d&, const IwVector3d&,
                                                     const IwVector3d&, const IwVector3d&,
                                                     const CvStdVector<IwAttribute*>&) {
    return 1001;
}

long CvTSLibExporterInterface::WriteCurve(const IwCurve*) {
    return 1001;
}

long CvTSLibExporterInterface::WriteSurface(const IwSurface*) {
    return 1001;
}

long CvTSLibExporterInterface::WriteTrimmedSurface(const IwBrep*) {
    return 1001;
}

long CvTSLibExporterInterface::WriteBrep(const IwBrep*) {
    return 1001;
}

long CvTSLibExporterInterface::WriteAssemblyInstance(const IwAssemblyInstance*) {
    return 1001;
}
