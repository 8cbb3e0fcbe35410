/*
 * Converts a kit model into the object model and writes it out as IGES or SAT. The tolerance is
 * found first, because the creators are built with it; the export then fills a file model in
 * memory, which is written out only if every status before was 1000. Between the export and the
 * creator stands a watch that sees the status of each object written, so that a refusal the export
 * passes over still fails the whole write.
 */
#include "SxKitWrite.h"

#include "SxConversion.h"
#include "SxKitModel.h"

#include "CvIgesFile.h"
#include "CvLargePageHeap.h"
#include "CvNlibExporterInterface.h"
#include "CvNlibIgesCreator.h"
#include "CvNlibIgesWrite.h"
#include "CvNlibSatCreator.h"
#include "CvNlibSatWrite.h"
#include "CvSatFile.h"
#include "CvTSLibExporter.h"
#include "CvTSLibIgesWrite.h"
#include "CvTSLibTolerance.h"
#include "CvTranslationOptions.h"

namespace {

// Passes every call on to a creator and keeps the first failure of its writes, those the kit
// exporter does not pass on included.
class RefusalWatch : public CvNlibExporterInterface {
public:
    // The creator is held by reference and has to outlive the watch; both branches below declare
    // it first. The base gets the creator's own tolerance, so the two agree.
    explicit RefusalWatch(CvNlibExporterInterface& creator)
        : CvNlibExporterInterface(creator.GetTolerance3D()), m_creator(creator) {}

    // 1000, or the first status other than 1000 of a write.
    long Refused() const { return m_refused; }

    // The header and settings calls are passed on unwatched: their status goes back to the caller,
    // but a failure among them does not show in Refused.
    long Prelude(const CvStdString& fileName) override { return m_creator.Prelude(fileName); }
    long Postlude() override { return m_creator.Postlude(); }
    long SetHeader(const CvHeaderInfo& header) override { return m_creator.SetHeader(header); }
    long SetProductName(const CvStdString& name) override { return m_creator.SetProductName(name); }
    long SetFileName(const CvStdString& name) override { return m_creator.SetFileName(name); }
    long SetAuthor(const CvStdString& author) override { return m_creator.SetAuthor(author); }
    long SetOrganization(const CvStdString& organization) override {
        return m_creator.SetOrganization(organization);
    }
    long SetSoftwareName(const CvStdString& name) override {
        return m_creator.SetSoftwareName(name);
    }
    long SetPreprocessorName(const CvStdString& name) override {
        return m_creator.SetPreprocessorName(name);
    }
    long SetUnits(CvUnits units) override { return m_creator.SetUnits(units); }
    void SetLevel(int level) override { m_creator.SetLevel(level); }
    void SetColor(int color) override { m_creator.SetColor(color); }
    void SetStraightWriting(bool on) override { m_creator.SetStraightWriting(on); }
    void SetCircleWriting(bool on) override { m_creator.SetCircleWriting(on); }
    void SetOffsetSurfaceWriting(bool on) override { m_creator.SetOffsetSurfaceWriting(on); }

    // From here on each write goes through Watch, which hands the status back unchanged, so that
    // the export reacts just as it would to the creator itself. A write added to the interface
    // needs the same wrapping, or its refusals go unnoticed.
    long WritePoint(const CvNlibPoint* p) override { return Watch(m_creator.WritePoint(p)); }
    long WritePoint(const point* p) override { return Watch(m_creator.WritePoint(p)); }
    long WriteCurve(const CvNlibCurve* c) override { return Watch(m_creator.WriteCurve(c)); }
    long WriteCurve(const curve* c) override { return Watch(m_creator.WriteCurve(c)); }
    long WriteSurface(const CvNlibSurface* s) override { return Watch(m_creator.WriteSurface(s)); }
    long WriteSurface(const surface* s) override { return Watch(m_creator.WriteSurface(s)); }
    long WriteCoordinateSystem(const CvNlibCoordinateSystem* system) override {
        return Watch(m_creator.WriteCoordinateSystem(system));
    }
    long WriteTrimmedSurface(const CvNlibTrimmedSurface* surface) override {
        return Watch(m_creator.WriteTrimmedSurface(surface));
    }
    long WriteBrep(const CvNlibBrep* brep) override { return Watch(m_creator.WriteBrep(brep)); }
    long WriteNMTBrep(const CvNlibNMTBrep* brep) override {
        return Watch(m_creator.WriteNMTBrep(brep));
    }
    long WritePolyBrep(const CvNlibBrep* brep) override {
        return Watch(m_creator.WritePolyBrep(brep));
    }
    long WriteAssemblyInstance(const CvNlibAssemblyInstance* instance) override {
        return Watch(m_creator.WriteAssemblyInstance(instance));
    }
    // The answer has to be the creator's, since the curves converted according to it end up there.
    bool InterfaceRequiresSyncedUVCurves() const override {
        return m_creator.InterfaceRequiresSyncedUVCurves();
    }

private:
    long Watch(long status) {
        // Only the first failure is kept: writes answering 1000, 1005 and 1001 in turn leave 1005,
        // and a later 1000 does not clear it.
        if (m_refused == 1000)
            m_refused = status;
        return status;
    }

    CvNlibExporterInterface& m_creator;
    long m_refused = 1000;
};

} // namespace

long SxWriteKitFile(const std::string& output, const CvExportOptions& options, SxKitModel& model,
                    CvAbstractMessageLogger& log, CvProgressTrackerInterface* tracker,
                    unsigned& facesLeftOut) {
    // Set before the first return, so that the caller reads 0 after an early failure and after an
    // IGES write, which does not set it again.
    facesLeftOut = 0;
    double tolerance = 0.0;
    long status = FindTolerance(options, nullptr, &model.breps, &model.instances,
                                kTSLibDefaultWriteTolerance, tolerance);
    if (status != 1000)
        return status;
    // A large B-rep becomes a great many small objects (its object-model copy, then its records),
    // all of them fresh memory.
    const CvLargePageHeap largePages;
    if (SxFormatOf(output) == SxFormat::Iges) {
        CvIgesFile file;
        CvNlibIgesCreator creator(file, tolerance);
        // The switches are set on the creator itself before the export starts, so they hold from
        // the first object on.
        CvTSLibSetIgesLoopSwitches(options, creator);
        RefusalWatch watch(creator);
        status = CvTSLibExport(watch, output.c_str(), model.header, &model.points, &model.curves,
                               &model.surfaces, nullptr, &model.breps, &model.instances, tracker);
        // The export's own failure takes precedence. The watch is asked only after a 1000, which
        // the export can also return when it skipped a refused object.
        if (status == 1000)
            status = watch.Refused();
        return status == 1000 ? CvWriteIgesFile(output.c_str(), file) : status;
    }
    // An output of any format other than IGES comes here without a further test.
    CvSatFile file;
    CvNlibSatCreator creator(file, tolerance, CvSatVersion(options));
    RefusalWatch watch(creator);
    // Each face of a trimmed surface as a body of its own, as the SAT writer writes them. The kit
    // readers hand untrimmed surfaces on as one-face B-reps, so surfaces holds none here.
    CvTSLibViaNlibExporter exporter(watch, true);
    // The objects pass from the exporter to the watch, from there to the creator and so into file.
    status = CvTSLibExport(exporter, output.c_str(), model.header, &model.points, &model.curves,
                           &model.surfaces, nullptr, &model.breps, &model.instances, tracker);
    // Taken before the status is looked at, so the count is also set when the write turns out to
    // be refused.
    facesLeftOut = exporter.FacesLeftOut();
    if (status == 1000)
        status = watch.Refused();
    // Warnings are passed on only once nothing was refused. The creator and the watch each hold
    // their own, and a failure to pass them on also keeps the file from being written.
    if (status == 1000)
        status = creator.PassWarnings(&log);
    // The kit exporter notes its own warnings with the exporter it was given.
    if (status == 1000)
        status = watch.PassWarnings(&log);
    return status == 1000 ? CvWriteSatFile(output.c_str(), file) : status;
}
