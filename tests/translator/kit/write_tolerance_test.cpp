// The model tolerance of a write of kit objects: the options' tolerance, else the largest B-rep
// tolerance, those in assemblies scaled by every instance on the way down.

#include "kit_shapes.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "CvTSLibTolerance.h"
#include "CvTranslationOptions.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"

#include <optional>
#include <vector>

namespace {

// The helpers are public because the case builders call them through a WriteToleranceTest
// reference, and protected access from the derived test class would be refused.
class WriteToleranceTest : public KitTest {
public:
    IwBrep* Brep(double tolerance) { return new (context) IwBrep(tolerance); }

    // An instance at scale (first component; the others differ so that only it counts) of a new
    // assembly holding components.
    IwAssemblyInstance* Instance(double scale, const std::vector<IwSAGObject*>& components) {
        auto* assembly = new (context) IwAssembly("part");
        for (IwSAGObject* component : components)
            EXPECT_EQ(assembly->PostInsert(component), IW_SUCCESS);
        IwAxis2Placement placement;
        placement.SetCanonical(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
        // With 7 and 9 as the other components, a scan taking the largest scale would turn 0.001
        // at scale 2 into 0.009 instead of 0.002.
        return new (context)
            IwAssemblyInstance("", assembly, placement, IwVector3d(scale, 7, 9), false);
    }
};

TEST_F(WriteToleranceTest, OptionsThenLargestScaledBrepToleranceThenDefault) {
    struct Case {
        const char* name;
        // Left empty, the options keep their own default, and the tolerance has to come from the
        // B-reps or the fallback.
        std::optional<double> option;
        std::vector<double> trimmed;
        std::vector<double> breps;
        // Builds the instances of the case.
        std::vector<IwAssemblyInstance*> (*instances)(WriteToleranceTest&);
        double expected;
    };
    using T = WriteToleranceTest;
    // Captures nothing, as is needed for it and the builders below to convert to the plain
    // function pointer in Case.
    const auto none = [](T&) { return std::vector<IwAssemblyInstance*>(); };
    // Expected values are products along the path. A B-rep of 0.001 at scale 2 gives 0.002 and
    // beats the loose 0.0015; under scales 2 and 3 it gives 2 * 3 * 0.001 = 0.006. Zero tolerances
    // count as none, so the fallback 0.00001 is used.
    const Case cases[] = {
        {"option wins over larger B-reps", 0.5, {0.9}, {2.0}, none, 0.5},
        {"largest of trimmed surfaces and B-reps", {}, {0.003}, {0.002, 0.001}, none, 0.003},
        {"all zero gives the default", {}, {0.0}, {0.0, 0.0}, none, 0.00001},
        {"nothing gives the default", {}, {}, {}, none, 0.00001},
        {"instance scaled by 2",
         {},
         {},
         {0.0015},
         [](T& t) { return std::vector{t.Instance(2.0, {t.Brep(0.001)})}; },
         0.002},
        {"nested scales multiply",
         {},
         {},
         {},
         [](T& t) { return std::vector{t.Instance(2.0, {t.Instance(3.0, {t.Brep(0.001)})})}; },
         0.006},
        {"scale restored on leaving a nested instance",
         {},
         {},
         {},
         [](T& t) {
             // The nested part gives 2 * 0.5 * 0.001 = 0.001, then its sibling 2 * 0.004 = 0.008.
             // If 0.5 stayed in force after the nested instance, the sibling would give only
             // 0.004.
             return std::vector{t.Instance(2.0, {t.Instance(0.5, {t.Brep(0.001)}), t.Brep(0.004)})};
         },
         0.008},
        {"scale restored between top-level instances",
         {},
         {},
         {0.0},
         [](T& t) {
             // The first gives 10 * 0.0001 = 0.001, the second 1 * 0.0005 = 0.0005. A leftover
             // factor of 10 would raise the second to 0.005 and make it win.
             return std::vector{t.Instance(10.0, {t.Brep(0.0001)}),
                                t.Instance(1.0, {t.Brep(0.0005)})};
         },
         0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvExportOptions options;
        if (c.option)
            options.tolerance = *c.option;
        // The kit arrays below hold plain pointers, so these owners must live until the tolerance
        // has been found.
        std::vector<sx::test::Owned<IwBrep>> owned;
        IwTA<IwBrep*> trimmed;
        IwTA<IwBrep*> breps;
        for (double tolerance : c.trimmed) {
            owned.emplace_back(Brep(tolerance));
            trimmed.Add(owned.back().get());
        }
        for (double tolerance : c.breps) {
            owned.emplace_back(Brep(tolerance));
            breps.Add(owned.back().get());
        }
        std::vector<sx::test::Owned<IwAssemblyInstance>> ownedInstances;
        IwTA<IwAssemblyInstance*> instances;
        for (IwAssemblyInstance* instance : c.instances(*this)) {
            ownedInstances.emplace_back(instance);
            instances.Add(instance);
        }
        // A value that no case expects, so a call that succeeds without setting the result is
        // caught.
        double tolerance = -1.0;
        ASSERT_EQ(FindTolerance(options, &trimmed, &breps, &instances, 0.00001, tolerance), 1000);
        // Scaling multiplies doubles, so the result may differ from the literal in its last
        // digits.
        EXPECT_DOUBLE_EQ(tolerance, c.expected);
    }
}

TEST_F(WriteToleranceTest, NullArraysHoldNothing) {
    double tolerance = 0.0;
    // With no option and three null arrays the fallback is returned untouched, hence the exact
    // comparison with 0.25.
    ASSERT_EQ(FindTolerance(CvExportOptions(), nullptr, nullptr, nullptr, 0.25, tolerance), 1000);
    EXPECT_EQ(tolerance, 0.25);
}

TEST_F(WriteToleranceTest, ScanTolerancesIsTheLargestUnscaledTolerance) {
    // An empty array gives 0.0: this scan has no fallback of its own.
    EXPECT_EQ(CvScanTolerances(IwTA<IwBrep*>()), 0.0);
    const sx::test::Owned<IwBrep> small(Brep(0.001));
    const sx::test::Owned<IwBrep> large(Brep(0.02));
    IwTA<IwBrep*> breps;
    breps.Add(small.get());
    // Placed between the two B-reps, so the scan must step over a null entry and still reach the
    // larger tolerance behind it.
    breps.Add(nullptr);
    breps.Add(large.get());
    EXPECT_EQ(CvScanTolerances(breps), 0.02);
}

TEST_F(WriteToleranceTest, CollectorTakesComponentsByKind) {
    // One collector is used for all three components, as it keeps the largest tolerance met so far
    // across calls.
    CvBrepToleranceCollector collector;
    const sx::test::Owned<IwAssemblyInstance> instance(Instance(4.0, {Brep(0.001)}));
    const sx::test::Owned<IwBrep> brep(Brep(0.003));
    const sx::test::Owned<IwAssembly> assembly(new (context) IwAssembly("loose"));
    // A bare assembly is accepted with 1000 but adds nothing: its tolerances count only through an
    // instance.
    EXPECT_EQ(collector.ScanAssemblyComponent(assembly.get()), 1000);
    EXPECT_EQ(collector.GetTolerance(), 0.0);
    EXPECT_EQ(collector.ScanAssemblyComponent(brep.get()), 1000);
    EXPECT_DOUBLE_EQ(collector.GetTolerance(), 0.003);
    EXPECT_EQ(collector.ScanAssemblyComponent(instance.get()), 1000);
    // The instance adds 4 * 0.001 = 0.004, which replaces the 0.003 of the B-rep scanned before
    // it.
    EXPECT_DOUBLE_EQ(collector.GetTolerance(), 0.004);
}

} // namespace
