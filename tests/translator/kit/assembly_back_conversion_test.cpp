// Kit assemblies and their instances back into the object model: one object-model assembly per
// kit assembly, shared by its instances, and the carriers of points, systems and curves.

#include "kit_shapes.h"
#include "kit_solids.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionShell.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibToNlibObject.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwEdge.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

// The members are declared in the order their lifetimes need: workspace comes before the converter
// built on it, and instances comes after both, so the converted instances go first when a test
// ends, while the kit instances and the workspace are still there.
class AssemblyBackConversionTest : public KitTest {
protected:
    // The axes are the canonical ones, the scale is 1 and nothing is mirrored, so origin is a pure
    // shift: a point at x = 0 placed at (10, 20, 30) lands at x = 10. The caller either puts the
    // result in kitInstances or inserts it into another assembly. A null assembly is accepted.
    IwAssemblyInstance* Place(IwAssembly* assembly, const char* name,
                              const IwVector3d& origin = IwVector3d()) {
        IwAxis2Placement placement;
        placement.SetCanonical(origin, IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
        return new (context)
            IwAssemblyInstance(name, assembly, placement, IwVector3d(1, 1, 1), false);
    }

    // The members' major types of the converted instance of an assembly holding component.
    std::vector<CvNlibObjectMajorType> MembersOf(IwBrep* component) {
        auto* assembly = new (context) IwAssembly("part");
        EXPECT_EQ(assembly->PostInsert(component), IW_SUCCESS);
        kitInstances.emplace_back(Place(assembly, ""));
        CvNlibAssemblyInstance* out = nullptr;
        // The status goes into the member, because the return value is taken by the types. A
        // caller must read it before the next call overwrites it.
        status = converter.ConvertIwAssemblyInstance(kitInstances.back().get(), out);
        std::vector<CvNlibObjectMajorType> types;
        // No instance means no members. Nothing is added to instances either, so its indices count
        // only the conversions that gave an instance.
        if (!out)
            return types;
        instances.emplace_back(out);
        for (CvNlibObject* const* member = out->Begin(); member != out->End(); ++member)
            types.push_back((*member)->GetMajorType());
        return types;
    }

    CvNlibStack workspace;
    std::vector<sx::test::Owned<IwAssemblyInstance>> kitInstances;
    // Held in an optional so that a test can end the converter before the fixture ends. After
    // reset() the reference declared next dangles and must not be used.
    std::optional<CvTSLibToNlibObject> converterHolder{std::in_place, workspace(), 0.001};
    CvTSLibToNlibObject& converter = *converterHolder;
    std::vector<std::unique_ptr<CvNlibAssemblyInstance>> instances;
    long status = 0;
};

TEST_F(AssemblyBackConversionTest, TwoInstancesOfOneKitAssemblyShareOneAssembly) {
    sx::test::KitSolidWriter writer(context);
    writer.Solid(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    auto* assembly = new (context) IwAssembly("part");
    ASSERT_EQ(assembly->PostInsert(writer.Build()), IW_SUCCESS);
    IwBrep* point = sx::test::PointBrep(context, IwVector3d(1, 0, 0));
    sx::test::MarkKind(*point, CvNlibMajorPoint);
    ASSERT_EQ(assembly->PostInsert(point), IW_SUCCESS);
    kitInstances.emplace_back(Place(assembly, "left", IwVector3d(10, 20, 30)));
    kitInstances.emplace_back(Place(assembly, ""));

    for (const auto& kitInstance : kitInstances) {
        CvNlibAssemblyInstance* out = nullptr;
        ASSERT_EQ(converter.ConvertIwAssemblyInstance(kitInstance.get(), out), 1000);
        instances.emplace_back(out);
    }
    ASSERT_EQ(instances[0]->GetAssembly(), instances[1]->GetAssembly());
    const CvNlibAssembly& shared = *instances[0]->GetAssembly();
    ASSERT_EQ(shared.End() - shared.Begin(), 2);
    EXPECT_EQ(shared.Begin()[0]->GetMajorType(), CvNlibMajorBrep);
    ASSERT_EQ(shared.Begin()[1]->GetMajorType(), CvNlibMajorPoint);
    EXPECT_EQ(static_cast<const CvNlibPoint*>(shared.Begin()[1])->GetPoint().x, 1.0);

    const auto* name = FindAttribute<CvNlibNameProperty>(instances[0]->GetFirstAttribute());
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->GetName() == "left");
    // An empty instance name gives no name property at all, rather than one with empty text.
    EXPECT_EQ(FindAttribute<CvNlibNameProperty>(instances[1]->GetFirstAttribute()), nullptr);
    // The box is that of the placed members: the solid covers 0 to 1 in x, and the origin (10, 20,
    // 30) moves that to 10 to 11, with z starting at 30.
    minmaxbox box{};
    ASSERT_EQ(instances[0]->GetMinMaxBox(box), 1000);
    EXPECT_NEAR(box.xmin, 10.0, 0.01);
    EXPECT_NEAR(box.xmax, 11.0, 0.01);
    EXPECT_NEAR(box.zmin, 30.0, 0.01);

    // The assembly outlives the converter with its instances.
    converterHolder.reset();
    // The converted instances keep the assembly alive, so the reference is still valid here, and
    // both still count as its instances.
    EXPECT_EQ(shared.GetInstanceCount(), 2u);
}

TEST_F(AssemblyBackConversionTest, NestedInstanceBecomesAMemberInstance) {
    auto* inner = new (context) IwAssembly("inner");
    IwBrep* point = sx::test::PointBrep(context, IwVector3d(0, 0, 1));
    sx::test::MarkKind(*point, CvNlibMajorPoint);
    ASSERT_EQ(inner->PostInsert(point), IW_SUCCESS);
    auto* outer = new (context) IwAssembly("outer");
    ASSERT_EQ(outer->PostInsert(Place(inner, "nested", IwVector3d(0, 5, 0))), IW_SUCCESS);
    kitInstances.emplace_back(Place(outer, "top"));
    CvNlibAssemblyInstance* out = nullptr;
    ASSERT_EQ(converter.ConvertIwAssemblyInstance(kitInstances.back().get(), out), 1000);
    instances.emplace_back(out);
    ASSERT_EQ(out->End() - out->Begin(), 1);
    ASSERT_EQ(out->Begin()[0]->GetMajorType(), CvNlibMajorAssemblyInstance);
    unsigned count = 0;
    // The tree holds a nested instance and, inside it, one point; together they count as 1.
    ASSERT_EQ(CountAssemblyInstanceEntities(*out, count), 1000);
    EXPECT_EQ(count, 1u);
}

// Carriers stand for what their marker names, and need the vertices or edges that hold it.
TEST_F(AssemblyBackConversionTest, MarkedCarriersBecomeWhatTheyStandFor) {
    // Builds a marked B-rep with one shell vertex for each given point, in the given order. An
    // empty list leaves the mark without geometry, which the converter refuses with 1001 for a
    // point.
    const auto carrier = [&](long kind, const std::vector<IwVector3d>& vertices) {
        IwBrep* brep = sx::test::Carrier(context, kind, 0);
        for (const IwVector3d& p : vertices) {
            IwShell* shell = nullptr;
            IwVertex* vertex = nullptr;
            EXPECT_EQ(brep->MakeShellVertex(nullptr, p, shell, vertex), IW_SUCCESS);
        }
        return brep;
    };
    // The origin comes first, then a point along each of the x, y and z axes. The x point lies 2
    // away from the origin, so an x axis of length 1 shows that the difference is normalised: (3,
    // 1, 1) - (1, 1, 1) = (2, 0, 0) becomes (1, 0, 0).
    const std::vector<IwVector3d> axes{IwVector3d(1, 1, 1), IwVector3d(3, 1, 1),
                                       IwVector3d(1, 2, 1), IwVector3d(1, 1, 2)};
    IwBrep* curves = sx::test::Carrier(context, CvNlibMajorCurve, 0);
    for (double y : {0.0, 1.0}) {
        IwEdge* edge = nullptr;
        ASSERT_EQ(curves->CreateWireEdgeFromCurve(
                      sx::test::Line(context, IwVector3d(0, y, 0), IwVector3d(1, y, 0)),
                      IwExtent1d(0, 1), edge),
                  IW_SUCCESS);
    }
    const struct {
        const char* what;
        IwBrep* component;
        long status;
        std::vector<CvNlibObjectMajorType> members;
    } cases[] = {
        {"point", carrier(CvNlibMajorPoint, {IwVector3d(1, 2, 3)}), 1000, {CvNlibMajorPoint}},
        {"point without a vertex", carrier(CvNlibMajorPoint, {}), 1001, {}},
        {"system", carrier(CvNlibMajorCoordinateSystem, axes), 1000, {CvNlibMajorCoordinateSystem}},
        {"system of three vertices",
         carrier(CvNlibMajorCoordinateSystem, {axes[0], axes[1], axes[2]}),
         1001,
         {}},
        {"curves", curves, 1000, {CvNlibMajorCurve, CvNlibMajorCurve}},
    };
    for (const auto& c : cases) {
        // MembersOf has to run first, since it sets the status that the next line checks.
        EXPECT_EQ(MembersOf(c.component), c.members) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
    }
    // The system is the third case but the second instance, because the point without a vertex
    // gave none.
    const CvNlibObject* system = instances[1]->Begin()[0];
    EXPECT_EQ(static_cast<const CvNlibCoordinateSystem*>(system)->GetXAxis().x, 1.0);
}

// The instance's own name wins over a name its attributes carry; an empty one keeps that.
TEST_F(AssemblyBackConversionTest, InstanceNameReplacesACarriedNameUnlessEmpty) {
    auto* assembly = new (context) IwAssembly("part");
    for (const auto& [own, expected] : {std::pair{"left", "left"}, std::pair{"", "carried"}}) {
        SCOPED_TRACE(own);
        kitInstances.emplace_back(Place(assembly, own));
        auto* carried = new (context) CvTSLibStringAttribute(CvTSLibNameId, IW_AB_COPY);
        carried->SetValue("carried");
        kitInstances.back()->AddAttribute(carried);
        CvNlibAssemblyInstance* out = nullptr;
        ASSERT_EQ(converter.ConvertIwAssemblyInstance(kitInstances.back().get(), out), 1000);
        instances.emplace_back(out);
        // Counting the names catches a second name property left beside the right one, which the
        // lookup below would not show.
        unsigned names = 0;
        for (const CvNlibAttribute* a = out->GetFirstAttribute(); a; a = a->GetNextAttribute())
            names += a->GetType() == CvNlibNameProperty::kType;
        EXPECT_EQ(names, 1u);
        const auto* name = FindAttribute<CvNlibNameProperty>(out->GetFirstAttribute());
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->GetName() == expected);
    }
}

// A missing assembly is reported with 1001 and out stays null, so the caller has nothing to own.
TEST_F(AssemblyBackConversionTest, InstanceOfNoAssemblyGivesNoInstance) {
    kitInstances.emplace_back(Place(nullptr, "nothing"));
    CvNlibAssemblyInstance* out = nullptr;
    EXPECT_EQ(converter.ConvertIwAssemblyInstance(kitInstances.back().get(), out), 1001);
    EXPECT_EQ(out, nullptr);
}

} // namespace
