/*
 * Gives the client interface of polygon export its neutral answers: reports return 1000, Start and
 * End are ignored, and processing goes on, so a client overrides just the calls it needs. The
 * wrapper forwards completion to the output it holds.
 */
#include "CvPolygonExport.h"

#include "IwPolygonOutputCallback.h"

long CvPolygonExportInterface::PassHeader(const CvHeaderInfo&) {
    return 1000;
}

long CvPolygonExportInterface::ReportCounts(unsigned, unsigned) {
    return 1000;
}

long CvPolygonExportInterface::SetCurrentEntity(const CvStdString&, unsigned) {
    return 1000;
}

long CvPolygonExportInterface::ReportSkippingBlanked() {
    return 1000;
}

long CvPolygonExportInterface::ReportBlankedFaces(unsigned) {
    return 1000;
}

long CvPolygonExportInterface::ReportFaceting(unsigned) {
    return 1000;
}

long CvPolygonExportInterface::ReportDoneFaceting() {
    return 1000;
}

long CvPolygonExportInterface::ReportFailedFaceting() {
    return 1000;
}

long CvPolygonExportInterface::ReportFailedFaceFaceting(unsigned, unsigned) {
    return 1000;
}

void CvPolygonExportInterface::Start(const IwFace*) {}

void CvPolygonExportInterface::Start(const IwBrep*) {}

void CvPolygonExportInterface::End(const IwFace*) {}

void CvPolygonExportInterface::End(const IwBrep*) {}

// The exporting receptacle asks this between faces and at the end of an exported entity; false
// makes it stop with 2319.
bool CvPolygonExportInterface::ContinueProcessing() {
    return true;
}

void CvPolygonExportInterface::FatalExportingError() {}

void CvPolygonExportInterface::ReportResults(unsigned, unsigned, unsigned, unsigned) {}

long CvPolygonExportWrapper::CompletedOutput() {
    return m_output.CompletedPolygonOutput();
}
