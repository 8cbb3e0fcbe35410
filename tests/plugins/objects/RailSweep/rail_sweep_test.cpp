// The sweep object in the simulated host: scaling along the path, helix
// objects as paths, and the shapes that must sweep.
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "Rect2D.h"
#include "Vector3D.h"

#include "simhost/ObjectKinds.h"
#include "simhost/PluginModule.h"
#include "simhost/Regeneration.h"
#include "simhost/SimHost.h"

#include "parameter_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace simhost;

namespace {

template <class T> intptr_t AddressOf(const T* value) {
    return reinterpret_cast<intptr_t>(value);
}

class RailSweepTest : public ::testing::Test {
protected:
    // The module has to be loaded before the kind is defined from it. A failed assertion here also
    // keeps the test body from running with a null module.
    void SetUp() override {
        host.NewDocument();
        std::string error;
        module = PluginModule::Load(RAIL_SWEEP_PLUGIN, PluginKind::Object, host.Res(), error);
        ASSERT_NE(module, nullptr) << error;
        ASSERT_TRUE(DefineObjectKind(host, *module,
                                     PluginModule::ResourceFilePath(RAIL_SWEEP_PLUGIN), error))
            << error;
        // Helix objects, known by their kind's name, without a plug-in.
        PluginDefinition helix;
        // The helix test creates its object under this same name, so the two must stay equal. No
        // module is set, so the kind has no code of its own to run.
        helix.name = "Coil";
        helix.fields = {{"Mode", 4}};
        helix.defaults = {std::string("Turns")};
        host.DefinePlugin(helix);
    }

    // A 3D polygon through the points, open.
    intptr_t Path(const std::vector<Vector3D>& points) {
        const intptr_t path = HostCreatePoly3D(cb);
        for (const Vector3D& p : points)
            HostAddPoly3DVertex(cb, path, AddressOf(&p), 0);
        return path;
    }
    intptr_t Square(double half) {
        // The sides are given as left, top, right, bottom. A half of 50 puts the square around the
        // origin, reaching 50 each way.
        const Rect2D box(-half, half, half, -half);
        return HostCreateRectangle(cb, AddressOf(&box));
    }
    // A sweep of the shapes along the path with the parameters, regenerated.
    intptr_t Sweep(intptr_t path, const std::vector<intptr_t>& shapes,
                   const std::vector<FieldValue>& parameters) {
        const intptr_t profile = HostCreateGroup(cb);
        for (const intptr_t shape : shapes)
            HostAddObjectToContainer(cb, shape, profile);
        // The first byte is the length, 9 for RailSweep, and must change with the name.
        const unsigned char name[] = "\x09RailSweep";
        const intptr_t object = HostCreatePathPluginObject(cb, AddressOf(name), path, profile);
        EXPECT_NE(object, 0);
        // The parameters are replaced after the object is made, so a test must call Regenerate
        // before it looks at the solid.
        object_testing::ReplaceParameters(host.Doc(), object, parameters);
        return object;
    }
    std::vector<FieldValue> Parameters(intptr_t object) {
        return object_testing::ParameterValues(host.Doc(), object);
    }
    // Hands back the plug-in's own result; the tests below expect 0 for a finished sweep and -2
    // for a failed one.
    int32_t Regenerate(intptr_t object) {
        return RegenerateObject(host.Doc(), object,
                                [this, object] { return module->Call(cb, 3, object, 0); });
    }
    // This is a reference to the host's own list, not a copy, so it shows the members as they are
    // now and should not be held while objects are made or regenerated.
    const std::vector<intptr_t>& Contents(intptr_t object) {
        return host.Doc().Find(object)->members;
    }
    // How far each ring of the object's one solid reaches across the path
    // (the path runs along x, so across is y).
    std::vector<double> RingReaches(intptr_t object) {
        // Without exactly one member the list stays empty, so the caller's size check fails before
        // any ring is indexed.
        std::vector<double> reaches;
        if (Contents(object).size() != 1)
            return reaches;
        for (const auto& ring : host.Doc().Find(Contents(object)[0])->shape.pieces) {
            double reach = 0;
            for (const XYZ& p : ring)
                reach = std::max(reach, std::abs(p.y));
            reaches.push_back(reach);
        }
        return reaches;
    }

    // The order of these members matters: cb is taken from host, and the module, declared last, is
    // destroyed before the host it was loaded into.
    SimHost host;
    HostCallbackProc cb = host.Callback();
    std::unique_ptr<PluginModule> module;
};

TEST_F(RailSweepTest, TheProfileScalesAlongThePathAndExponentialFactorsAreCapped) {
    struct Case {
        const char* what;
        std::vector<FieldValue> parameters;
        std::vector<double> reaches; // of a square 50 from its centre
        std::vector<FieldValue> after;
    };
    // An exponential factor grows as a power of the distance, so halfway along the path 10 has
    // become its square root, and the reach is about 158.
    const double middleOfTen = 50 * std::sqrt(10.0);
    // Uniform scaling is linear: factor 12 is 1 + 11 / 2 = 6.5 halfway, so 50 becomes 325 and then
    // 600. Exponential 4 gives 2 halfway, so 100 and then 200. An empty "after" means the
    // parameters must come back unchanged.
    const Case cases[] = {
        {"exponential 12 sweeps with 10 and writes it back",
         {std::string("Exponential"), 12.0},
         {50, middleOfTen, 500},
         {std::string("Exponential"), 10.0}},
        {"uniform 12 is kept",
         {std::string("Uniform"), 12.0},
         {50, 325, 600},
         {std::string("Uniform"), 12.0}},
        {"the mode regardless of case",
         {std::string("exponential"), 4.0},
         {50, 100, 200},
         {std::string("exponential"), 4.0}},
        {"any other mode is uniform", {std::string("Stretch"), 3.0}, {50, 100, 150}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The middle point halves the path, which gives three rings at the start, halfway and the
        // end.
        const intptr_t object =
            Sweep(Path({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}), {Square(50)}, c.parameters);
        EXPECT_EQ(Regenerate(object), 0);
        const std::vector<double> reaches = RingReaches(object);
        ASSERT_EQ(reaches.size(), c.reaches.size());
        for (size_t i = 0; i < reaches.size(); ++i)
            EXPECT_NEAR(reaches[i], c.reaches[i], 1e-9) << "ring " << i;
        EXPECT_EQ(Parameters(object), c.after.empty() ? c.parameters : c.after);
    }
}

TEST_F(RailSweepTest, AHelixObjectLendsItsCurveWhereItStands) {
    const intptr_t curve = HostConvertToCurve(cb, Path({{0, 0, 0}, {1000, 0, 0}}), 1);
    // The literal is split because C is a hexadecimal digit: written as one string, the escape
    // would swallow it and the length byte would be wrong.
    const unsigned char coil[] = "\x04"
                                 "Coil";
    const intptr_t helix = HostCreatePathPluginObject(cb, AddressOf(coil), 0, 0);
    // The helix was created without path or profile, so this curve inside it is the only geometry
    // it can lend.
    HostAddObjectToContainer(cb, curve, helix);
    host.Doc().Find(helix)->matrix[10] = 5000; // the helix stands 5000 up the plan

    const intptr_t object = Sweep(helix, {Square(50)}, {std::string("Uniform"), 1.0});
    EXPECT_EQ(Regenerate(object), 0);
    ASSERT_EQ(Contents(object).size(), 1u);
    for (const auto& ring : host.Doc().Find(Contents(object)[0])->shape.pieces) {
        // The curve itself lies at y 0, so the rings reach 5000 give or take 50 only if the
        // helix's matrix is applied to it.
        for (const XYZ& p : ring)
            EXPECT_NEAR(p.y, 5000, 50 + 1e-9);
    }
    // The helix must hold its original curve and nothing else, so working on the curve may neither
    // move it out nor leave a copy behind.
    EXPECT_EQ(Contents(helix), std::vector<intptr_t>{curve}) << "the curve's copy is gone";

    // Another plug-in object gives no path: the square cannot sweep.
    const intptr_t other = Sweep(object, {Square(50)}, {std::string("Uniform"), 1.0});
    EXPECT_EQ(Regenerate(other), -2);
    EXPECT_TRUE(Contents(other).empty());
}

TEST_F(RailSweepTest, ShapesThatMustSweepFailTheWholeOthersAreSkipped) {
    const Vector3D at(5, 5, 0);
    // Called once per case, so that no two profiles share an object; adding a shape to a group
    // moves it there.
    const auto locus = [&] { return HostCreateLocus3D(cb, AddressOf(&at)); };
    // A curve of one point has nothing to sweep.
    const auto dot = [&] {
        const intptr_t curve = host.Doc().CreateObject(kCurveObject);
        host.Doc().Find(curve)->shape.pieces = {{{0, 0, 0}}};
        return curve;
    };
    struct Case {
        const char* what;
        intptr_t path;
        std::vector<intptr_t> shapes;
        int32_t result;
        size_t solids;
    };
    const auto rail = [&] { return Path({{0, 0, 0}, {1000, 0, 0}}); };
    // A point is left out and the square still gives its solid, but a curve that cannot sweep
    // fails the object even though the square before it could. Nothing may remain then, hence 0
    // solids. A profile of points alone fails as well, because skipping them leaves nothing to
    // sweep.
    const Case cases[] = {
        {"a point is skipped", rail(), {locus(), Square(50)}, 0, 1},
        {"a curve that cannot sweep fails", rail(), {Square(50), dot()}, -2, 0},
        {"only points", rail(), {locus()}, -2, 0},
        {"no path", 0, {Square(50)}, -2, 0},
        {"no shapes", rail(), {}, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const intptr_t object = Sweep(c.path, c.shapes, {std::string("Uniform"), 1.0});
        EXPECT_EQ(Regenerate(object), c.result);
        EXPECT_EQ(Contents(object).size(), c.solids);
    }
}

} // namespace
