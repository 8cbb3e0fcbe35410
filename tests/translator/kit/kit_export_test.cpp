// Driving a kit exporter over the caller's arrays: the order of the calls, the tracker's
// countdown over every element, and the first failure ending the export.

#include "kit_test.h"
#include "progress_tracker_double.h"
#include "scripted_failure.h"

#include "CvHeaderInfo.h"
#include "CvTSLibExporter.h"

#include "IwVector.h"

#include <string>
#include <vector>

namespace {

// Writes every call into the tracker's list, so that exporter and tracker calls share one
// timeline; the n-th call from arming can answer a failure.
class RecordingKitExporter : public CvTSLibExporterInterface {
public:
    // The list is held by reference, so it has to outlive the exporter; the tests declare the
    // tracker or the list first.
    explicit RecordingKitExporter(Calls& calls) : CvTSLibExporterInterface(0.001), m_calls(calls) {}

    // Calls are counted through Record. In a full export the prelude is 1, the points 2 and 3, the
    // curve 4, the surface 5, the trimmed surface 6, the B-rep 7, the instance 8 and the postlude
    // 9.
    void FailCall(unsigned n, long status) { m_failure.FailCall(n, status); }

    long Prelude(const CvStdString& fileName) override {
        return Record("prelude " + std::string(fileName.c_str()));
    }
    long Postlude() override { return Record("postlude"); }
    // Returns nothing and bypasses Record, so it appears in the timeline but can neither fail nor
    // shift the numbering used by FailCall.
    void SetHeader(const CvHeaderInfo&) override { m_calls.push_back("header"); }
    // Only the point write with attributes: the plain one reaches it.
    long WritePoint(const IwVector3d& p, const CvStdVector<IwAttribute*>& attributes) override {
        // The x coordinate tells the points apart in the timeline, which shows that they are
        // written in array order.
        return Record("point " + std::to_string(static_cast<int>(p.x)) + " attributes " +
                      std::to_string(attributes.size()));
    }
    long WriteCurve(const IwCurve*) override { return Record("curve"); }
    long WriteSurface(const IwSurface*) override { return Record("surface"); }
    long WriteTrimmedSurface(const IwBrep*) override { return Record("trimmed"); }
    long WriteBrep(const IwBrep*) override { return Record("brep"); }
    long WriteAssemblyInstance(const IwAssemblyInstance*) override { return Record("instance"); }

private:
    long Record(std::string call) {
        // Logged before the answer is chosen, so a call that fails still appears as the last one
        // made.
        m_calls.push_back(std::move(call));
        return m_failure.Answer();
    }

    Calls& m_calls;
    sx::test::ScriptedFailure m_failure;
};

// Two points, then one element of every other kind (the recording exporter never looks at them).
struct Arrays {
    Arrays() {
        points.Add(IwVector3d(1, 0, 0));
        points.Add(IwVector3d(2, 0, 0));
        // One null element is enough, since the array's size decides how many writes and ticks
        // follow.
        curves.Add(nullptr);
        surfaces.Add(nullptr);
        trimmed.Add(nullptr);
        breps.Add(nullptr);
        instances.Add(nullptr);
    }

    // The tracker may be null; the arrays are passed by address, as CvTSLibExport accepts null for
    // any of them.
    long Export(CvTSLibExporterInterface& exporter, CvProgressTrackerInterface* tracker) {
        return CvTSLibExport(exporter, "out.igs", CvHeaderInfo(), &points, &curves, &surfaces,
                             &trimmed, &breps, &instances, tracker);
    }

    IwTA<IwVector3d> points;
    IwTA<IwCurve*> curves;
    IwTA<IwSurface*> surfaces;
    IwTA<IwBrep*> trimmed;
    IwTA<IwBrep*> breps;
    IwTA<IwAssemblyInstance*> instances;
};

// The countdown starts at 7, two points and five other elements, though just five ticks follow. It
// opens after the prelude and header and closes after the postlude.
const Calls kFullExport = {"prelude out.igs",
                           "header",
                           "start 7",
                           "point 1 attributes 0",
                           "point 2 attributes 0",
                           "curve",
                           "tick",
                           "surface",
                           "tick",
                           "trimmed",
                           "tick",
                           "brep",
                           "tick",
                           "instance",
                           "tick",
                           "postlude",
                           "end"};

using KitExportTest = KitTest;

TEST_F(KitExportTest, WritesKindsInOrderAndCountsDownEveryElementButTicksNoPoint) {
    sx::test::RecordingProgressTracker tracker;
    RecordingKitExporter exporter(tracker.calls);
    Arrays arrays;
    EXPECT_EQ(arrays.Export(exporter, &tracker), 1000);
    EXPECT_EQ(tracker.calls, kFullExport);
}

TEST_F(KitExportTest, FirstFailureEndsTheExportAndTheCountdownOnce) {
    struct Case {
        const char* name;
        // Selects whose calls n counts. The third tracker call, for example, is the tick after the
        // surface: the start is the first and the tick after the curve the second.
        bool trackerFails;
        // The failing call, counted among the exporter's or the tracker's own calls.
        unsigned n;
        // The calls of the full export that happen, "end" then follows unless none started.
        std::size_t callsMade;
        // False just for the prelude, which fails before the countdown starts. A start that itself
        // fails is still followed by "end".
        bool ended;
    };
    const Case cases[] = {
        {"prelude", false, 1, 1, false},
        {"start of the countdown", true, 1, 3, true},
        {"second point", false, 3, 5, true},
        {"curve", false, 4, 6, true},
        {"tick after the surface", true, 3, 9, true},
        {"assembly instance", false, 8, 14, true},
        {"postlude", false, 9, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tracker and exporter for each case, so that call counts and the timeline begin
        // from nothing.
        sx::test::RecordingProgressTracker tracker;
        RecordingKitExporter exporter(tracker.calls);
        if (c.trackerFails)
            tracker.FailCall(c.n, 1007);
        else
            exporter.FailCall(c.n, 1007);
        Arrays arrays;
        // The failing status comes back unchanged, whether the exporter or the tracker gave it.
        EXPECT_EQ(arrays.Export(exporter, &tracker), 1007);
        // The expected timeline is a prefix of the full one. With the curve failing it is the
        // first six calls and then "end": no tick for the curve and no postlude.
        Calls expected(kFullExport.begin(), kFullExport.begin() + c.callsMade);
        if (c.ended)
            expected.push_back("end");
        EXPECT_EQ(tracker.calls, expected);
    }
}

TEST_F(KitExportTest, NullArraysAndNoTrackerWriteNothingBetweenPreludeAndPostlude) {
    Calls calls;
    RecordingKitExporter exporter(calls);
    // A null array counts as an empty one, and the null tracker leaves no countdown calls.
    EXPECT_EQ(CvTSLibExport(exporter, "empty.igs", CvHeaderInfo(), nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr),
              1000);
    EXPECT_EQ(calls, (Calls{"prelude empty.igs", "header", "postlude"}));

    Arrays arrays;
    // The exporter keeps writing to the same list, so the three entries of the first export must
    // go before the second is compared.
    calls.clear();
    EXPECT_EQ(arrays.Export(exporter, nullptr), 1000);
    Calls withoutTracker;
    for (const std::string& call : kFullExport) {
        // The start entry carries its count, as in "start 7", so it is matched by prefix; the
        // other two are matched whole.
        if (call != "tick" && call != "end" && call.rfind("start", 0) != 0)
            withoutTracker.push_back(call);
    }
    EXPECT_EQ(calls, withoutTracker);
}

TEST_F(KitExportTest, TheBaseExporterWritesNoKindOfObject) {
    const char* kinds[] = {"points", "curves", "surfaces", "trimmed", "breps", "instances"};
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kinds[kind]);
        Arrays arrays;
        CvTSLibExporterInterface base(0.001);
        // One array is passed at a time, so each kind is tested by itself and an earlier refusal
        // cannot hide a later one.
        EXPECT_EQ(CvTSLibExport(
                      base, "x", CvHeaderInfo(), kind == 0 ? &arrays.points : nullptr,
                      kind == 1 ? &arrays.curves : nullptr, kind == 2 ? &arrays.surfaces : nullptr,
                      kind == 3 ? &arrays.trimmed : nullptr, kind == 4 ? &arrays.breps : nullptr,
                      kind == 5 ? &arrays.instances : nullptr, nullptr),
                  1001);
    }
    CvTSLibExporterInterface base(0.001);
    // Called directly, because CvTSLibExport takes no array of coordinate systems that would lead
    // to it.
    EXPECT_EQ(base.WriteCoordinateSystem(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                                         IwVector3d(0, 0, 1), CvStdVector<IwAttribute*>()),
              1001);
}

} // namespace
