// The kit exporter over an object-model exporter: file calls passed on unchanged, each kit object
// converted and handed on, faces written as trimmed surfaces or one-face B-reps, and assembly
// instances sharing one conversion.

#include "kit_shapes.h"
#include "kit_solids.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "CvHeaderInfo.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibExporterInterface.h"
#include "CvNlibObject.h"
#include "CvNlibObjectAttributes.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibExporter.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"

#include <string>
#include <type_traits>
#include <vector>

namespace {

static_assert(!std::is_copy_constructible_v<CvTSLibViaNlibExporter> &&
                  !std::is_copy_assignable_v<CvTSLibViaNlibExporter>,
              "a copy would free the conversion of assembly instances twice");

// The casts cut fractions off toward zero, so 1.9 would print as 1. Points used with this helper
// need whole coordinates to be told apart.
std::string PointText(const point& p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)) +
           " " + std::to_string(static_cast<int>(p.z));
}

// Follows the object's linked list of attributes to its null end; an object without attributes
// gives 0.
unsigned CountAttributes(const CvNlibObject& object) {
    unsigned count = 0;
    for (const CvNlibAttribute* a = object.GetFirstAttribute(); a; a = a->GetNextAttribute())
        ++count;
    return count;
}

// Records every call it receives, as one line each; every write answers writeAnswer.
class RecordingNlibExporter : public CvNlibExporterInterface {
public:
    // The value is arbitrary but has to match the tolerance expected from the exporter wrapped
    // around this one.
    RecordingNlibExporter() : CvNlibExporterInterface(0.002) {}

    long Prelude(const CvStdString& fileName) override {
        calls.push_back("prelude " + std::string(fileName.c_str()));
        // This and the postlude's 1008 differ from each other and from the usual 1000, so an
        // exporter answering with a status of its own would be noticed.
        return 1007;
    }
    long Postlude() override {
        calls.push_back("postlude");
        return 1008;
    }
    // Only the arrival of a header is recorded; its contents are not looked at.
    long SetHeader(const CvHeaderInfo&) override {
        calls.push_back("header");
        return 1000;
    }
    void SetLevel(int level) override { calls.push_back("level " + std::to_string(level)); }
    void SetColor(int color) override { calls.push_back("color " + std::to_string(color)); }
    void SetStraightWriting(bool on) override {
        calls.push_back(std::string("straight ") + (on ? "on" : "off"));
    }
    void SetCircleWriting(bool on) override {
        calls.push_back(std::string("circle ") + (on ? "on" : "off"));
    }
    long WritePoint(const CvNlibPoint* p) override {
        return Write("point " + PointText(p->GetPoint()) + " attributes " +
                     std::to_string(CountAttributes(*p)));
    }
    long WriteCoordinateSystem(const CvNlibCoordinateSystem* system) override {
        return Write("system " + PointText(system->GetOrigin()) + " x " +
                     PointText(system->GetXAxis()) + " attributes " +
                     std::to_string(CountAttributes(*system)));
    }
    long WriteCurve(const CvNlibCurve*) override { return Write("curve"); }
    long WriteSurface(const CvNlibSurface*) override { return Write("surface"); }
    long WriteTrimmedSurface(const CvNlibTrimmedSurface*) override { return Write("trimmed"); }
    long WriteBrep(const CvNlibBrep* brep) override {
        // The face count is what separates a whole box, with 6, from a single face wrapped as a
        // B-rep, with 1.
        return Write("brep faces " + std::to_string(brep->CountFaces()));
    }
    long WriteAssemblyInstance(const CvNlibAssemblyInstance* instance) override {
        // Keeps the address before answering, so an instance is remembered even when writeAnswer
        // is a refusal.
        assemblies.push_back(instance->GetAssembly());
        return Write("instance");
    }

    std::vector<std::string> calls;
    // Compared only, never followed: the assemblies of the instances written.
    std::vector<const void*> assemblies;
    // Set by a test before the call it concerns; it affects entity writes only, as the file calls
    // have fixed answers.
    long writeAnswer = 1000;

private:
    // Logs the call first and answers afterwards, so refused writes still appear in calls and can
    // be counted.
    long Write(std::string call) {
        calls.push_back(std::move(call));
        return writeAnswer;
    }
};

class ViaNlibExporterTest : public KitTest {
protected:
    // Builds a new solid on each call and keeps no hold on it: the caller must wrap it in Owned or
    // insert it into an assembly.
    IwBrep* Box() {
        sx::test::KitSolidWriter writer(context);
        writer.Solid(IwVector3d(0, 0, 0), IwVector3d(1, 2, 3));
        return writer.Build();
    }

    // The exporters under test are locals built on this member, so they are gone before it is
    // destroyed. Each test gets a fresh fixture and so starts with an empty log.
    RecordingNlibExporter wrapped;
};

TEST_F(ViaNlibExporterTest, PassesFileCallsOnUnchangedAtTheWrappedTolerance) {
    CvTSLibViaNlibExporter exporter(wrapped, false);
    EXPECT_EQ(exporter.GetTolerance(), 0.002);
    CvStdString name("part.igs");
    ASSERT_EQ(name.IsOkay(), 1000);
    EXPECT_EQ(exporter.Prelude(name), 1007);
    exporter.SetHeader(CvHeaderInfo());
    exporter.SetLevel(3);
    exporter.SetColor(5);
    exporter.SetStraightWriting(false);
    exporter.SetCircleWriting(true);
    EXPECT_EQ(exporter.Postlude(), 1008);
    // Comparing the whole list catches a missing call, an extra one and a changed order alike.
    EXPECT_EQ(wrapped.calls,
              (std::vector<std::string>{"prelude part.igs", "header", "level 3", "color 5",
                                        "straight off", "circle on", "postlude"}));
}

TEST_F(ViaNlibExporterTest, PointsAndSystemsCarryTheirAttributes) {
    CvTSLibViaNlibExporter exporter(wrapped, false);
    auto* name = new (context) CvTSLibStringAttribute(CvTSLibNameId, IW_AB_COPY);
    CvStdString text("corner");
    ASSERT_EQ(text.IsOkay(), 1000);
    ASSERT_EQ(name->SetValue(text), 1000);
    // The test stays the owner of the attribute. The vector holds a plain pointer and serves two
    // writes below, so the exporter must neither free the attribute nor take it over.
    const sx::test::Owned<IwAttribute> owned(name);
    CvStdVector<IwAttribute*> attributes;
    attributes.push_back(name);
    ASSERT_EQ(attributes.IsOkay(), 1000);

    EXPECT_EQ(exporter.WritePoint(IwVector3d(1, 2, 3), attributes), 1000);
    // Written without attributes right after a point that had one: the expected count of 0 shows
    // that nothing carries over between writes.
    EXPECT_EQ(exporter.WritePoint(IwVector3d(4, 5, 6)), 1000);
    // The x axis is turned to (0, 1, 0), so mixing up the axes or falling back to the default
    // frame would change the recorded text.
    EXPECT_EQ(exporter.WriteCoordinateSystem(IwVector3d(7, 8, 9), IwVector3d(0, 1, 0),
                                             IwVector3d(-1, 0, 0), IwVector3d(0, 0, 1), attributes),
              1000);
    EXPECT_EQ(wrapped.calls,
              (std::vector<std::string>{"point 1 2 3 attributes 1", "point 4 5 6 attributes 0",
                                        "system 7 8 9 x 0 1 0 attributes 1"}));
    // For a point the wrapped exporter's status is returned as it is, unlike the face, B-rep and
    // instance writes further down, which swallow a refusal.
    wrapped.writeAnswer = 1007;
    EXPECT_EQ(exporter.WritePoint(IwVector3d(1, 2, 3)), 1007);
}

TEST_F(ViaNlibExporterTest, SystemThatCannotBeAllocatedGives1002) {
    CvTSLibViaNlibExporter exporter(wrapped, false);
    // Repeats the write with a different allocation made to fail. Fired() tells whether this run
    // hit its failure: if so, status and report must both be 1002, if not, the write gives 1000
    // and reports nothing.
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        // Without this, a 1002 reported in an earlier run would still be found in a run that
        // succeeds.
        nmtlib::ClearErrorReports();
        const long status =
            exporter.WriteCoordinateSystem(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                                           IwVector3d(0, 0, 1), CvStdVector<IwAttribute*>());
        EXPECT_EQ(status, sx::test::AllocationFailure::Fired() ? 1002 : 1000) << n;
        EXPECT_EQ(Reported(1002), sx::test::AllocationFailure::Fired()) << n;
    });
    // Guards against passing emptily: at least one run must really have met a failed allocation.
    EXPECT_GE(failures, 1u);
}

TEST_F(ViaNlibExporterTest, TrimmedSurfaceFacesGoAsTrimmedSurfacesOrOneFaceBreps) {
    const sx::test::Owned<IwBrep> box(Box());
    ASSERT_NE(box, nullptr);
    // The flag picks the form in which each face is handed on; the box and the number of writes
    // are the same for both.
    for (bool facesAsBreps : {false, true}) {
        SCOPED_TRACE(facesAsBreps);
        // The recorder is shared by both rounds, so without this the second would see twelve calls
        // instead of six.
        wrapped.calls.clear();
        // Refusals of the wrapped exporter do not end the export.
        wrapped.writeAnswer = 1002;
        CvTSLibViaNlibExporter exporter(wrapped, facesAsBreps);
        EXPECT_EQ(exporter.WriteTrimmedSurface(box.get()), 1000);
        // One entry for each of the box's six faces. As every write was refused with 1002, six
        // entries also show that the loop goes on after a refusal.
        EXPECT_EQ(wrapped.calls,
                  std::vector<std::string>(6, facesAsBreps ? "brep faces 1" : "trimmed"));
    }
}

TEST_F(ViaNlibExporterTest, BrepsGoWholeAndOnlyAFailedConversionIsPassedOn) {
    const sx::test::Owned<IwBrep> box(Box());
    ASSERT_NE(box, nullptr);
    // Built with faces as B-reps on purpose: WriteBrep still hands over one B-rep of 6 faces, so
    // the flag does not split it.
    CvTSLibViaNlibExporter exporter(wrapped, true);
    wrapped.writeAnswer = 1002;
    EXPECT_EQ(exporter.WriteBrep(box.get()), 1000);
    EXPECT_EQ(wrapped.calls, std::vector<std::string>{"brep faces 6"});
    EXPECT_EQ(exporter.WriteBrep(nullptr), 1001);
    EXPECT_EQ(exporter.WriteTrimmedSurface(nullptr), 1001);
    // Still the one call from the box, so neither null argument got as far as the wrapped
    // exporter.
    EXPECT_EQ(wrapped.calls.size(), 1u);
}

TEST_F(ViaNlibExporterTest, InstancesOfOneAssemblyShareOneConvertedAssembly) {
    auto* assembly = new (context) IwAssembly("part");
    ASSERT_EQ(assembly->PostInsert(Box()), IW_SUCCESS);
    IwAxis2Placement placement;
    placement.SetCanonical(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
    // The two instances differ in name and scale but point at the same assembly, which is what
    // should make them share a conversion.
    const sx::test::Owned<IwAssemblyInstance> first(
        new (context) IwAssemblyInstance("first", assembly, placement, IwVector3d(1, 1, 1), false));
    const sx::test::Owned<IwAssemblyInstance> second(new (context) IwAssemblyInstance(
        "second", assembly, placement, IwVector3d(2, 2, 2), false));

    CvTSLibViaNlibExporter exporter(wrapped, false);
    // The conversion that instances share cannot be made: reported, and made on the next one.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(exporter.WriteAssemblyInstance(first.get()), 1002);
    EXPECT_TRUE(Reported(1002));
    // The failure came before anything was handed on, so the wrapped exporter has not seen a
    // half-made instance.
    EXPECT_TRUE(wrapped.calls.empty());

    wrapped.writeAnswer = 1002;
    // Retrying the same instance works, so the failed attempt must not be remembered as a finished
    // conversion. The wrapped exporter's 1002 is swallowed here.
    EXPECT_EQ(exporter.WriteAssemblyInstance(first.get()), 1000);
    EXPECT_EQ(exporter.WriteAssemblyInstance(second.get()), 1000);
    ASSERT_EQ(wrapped.assemblies.size(), 2u);
    // Equal addresses prove sharing only while the first conversion is alive, as freed memory
    // could be reused for a second. The exporter is therefore kept in scope up to this point.
    EXPECT_EQ(wrapped.assemblies[0], wrapped.assemblies[1]);
    EXPECT_EQ(exporter.WriteAssemblyInstance(nullptr), 1001);
}

} // namespace
