/*
 * Tests attributes attached to geometry objects: who owns them, how they are found by id, how they
 * are copied, and how each kind shows its values as arrays of longs, doubles and characters. An
 * attached attribute belongs to its object and dies with it, while a failed attach leaves it with
 * the caller. Several tests therefore finish by comparing object counts or by deleting by hand
 * what was never attached. Failures are injected either by refusing an allocation or by forcing
 * the result of a named call.
 */
#include "kit_test.h"

#include "IwGenericAttribute.h"
#include "IwLine.h"
#include "IwLongAttribute.h"
#include "IwVector3dAttribute.h"

#include <string>

namespace {

using AttributeTest = KitTest;

// The line belongs to the caller, who may delete it or leave it to the context it was made in.
IwLine* MakeLine(const IwContext& context) {
    return new (context) IwLine(IwVector3d(), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 3);
}

TEST_F(AttributeTest, ObjectOwnsItsAttributesInOrderAndFindsThemById) {
    IwLine* line = MakeLine(m_context);
    // Two attributes share id 9510 on purpose: a lookup must return the one attached first, and
    // the other only once the first is removed.
    auto* name = new (m_context) IwLongAttribute(9510, IW_AB_COPY, 1);
    auto* colour = new (m_context) IwVector3dAttribute(100, IW_AB_COPY, IwVector3d(0, 0, 1));
    auto* second = new (m_context) IwLongAttribute(9510, IW_AB_COPY, 2);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (IwAttribute* attribute :
         {static_cast<IwAttribute*>(name), static_cast<IwAttribute*>(colour),
          static_cast<IwAttribute*>(second)})
        ASSERT_EQ(line->AddAttribute(attribute), IW_SUCCESS);
    ASSERT_EQ(line->GetAttributes().GetSize(), 3u);
    EXPECT_EQ(line->GetAttributes()[1], colour);
    EXPECT_EQ(line->FindAttribute(9510), name);
    EXPECT_EQ(line->FindAttribute(9999), nullptr);

    // Already owned, null, or not attached: refused.
    EXPECT_EQ(line->AddAttribute(name), IW_ERR_GENERAL);
    EXPECT_EQ(line->AddAttribute(nullptr), IW_ERR_GENERAL);
    // A stack object that was never attached, so there is nothing to remove and nothing to free.
    IwLongAttribute loose(1, IW_AB_COPY, 0);
    EXPECT_EQ(line->RemoveAttribute(&loose), IW_ERR_GENERAL);

    // Removing hands the attribute back on request, else deletes it.
    ASSERT_EQ(line->RemoveAttribute(name, true), IW_SUCCESS);
    EXPECT_FALSE(name->IsOwned());
    EXPECT_EQ(line->FindAttribute(9510), second);
    // Without the second argument the attribute is destroyed here, so the pointer must not be used
    // again.
    ASSERT_EQ(line->RemoveAttribute(second), IW_SUCCESS);
    EXPECT_EQ(m_context.GetObjectCount(), 3u); // line, colour, the detached name
    delete name;
    // Takes the still attached colour with it, which brings the count to zero.
    delete line;
    EXPECT_EQ(m_context.GetObjectCount(), 0u);
}

TEST_F(AttributeTest, AttachingUnderAllocationFailureLeavesTheAttributeWithTheCaller) {
    IwLine* line = MakeLine(m_context);
    auto* attribute = new (m_context) IwLongAttribute(9513, IW_AB_COPY, 0);
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(line->AddAttribute(attribute), IW_ERR_OUT_OF_MEMORY);
    EXPECT_FALSE(attribute->IsOwned());
    EXPECT_TRUE(line->GetAttributes().IsEmpty());
    // Forces an arbitrary error code with memory available, to show that callers get the code
    // passed on as it is.
    nmtlib::FailCall("IwAObject::AddAttribute", 1, 2201);
    EXPECT_EQ(line->AddAttribute(attribute), 2201);
    // Neither attempt attached it, so this does not free it twice when the line goes next.
    delete attribute;
    delete line;
}

TEST_F(AttributeTest, CopyAttachesACopyMadeInTheTargetsContext) {
    // A second context makes it possible to tell the target's context from the source's.
    IwContext other(1000, 200, 200, 200);
    IwLine* source = MakeLine(m_context);
    IwLine* target = MakeLine(other);
    IwTA<long> longs;
    IwTA<double> doubles;
    IwTA<char> characters;
    longs.Add(7);
    for (const char c : std::string("abc"))
        characters.Add(c);
    auto* generic = new (m_context) IwGenericAttribute(103, IW_AB_COPY);
    ASSERT_EQ(generic->SetElements(longs, doubles, characters), IW_SUCCESS);
    ASSERT_EQ(source->AddAttribute(generic), IW_SUCCESS);

    // The copy is both made and attached by this one call, so it has to be looked up on the target
    // to be examined.
    ASSERT_EQ(generic->Copy(target), IW_SUCCESS);
    const IwAttribute* copy = target->FindAttribute(103);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, generic);
    EXPECT_EQ(&copy->GetContext(), &other);
    EXPECT_EQ(copy->GetType(), IW_GENERIC_ATTRIBUTE_TYPE);
    ASSERT_EQ(copy->GetNumCharacterElements(), 3u);
    // The length is passed because only three characters were stored, with no terminator.
    EXPECT_EQ(std::string(copy->GetCharacterElementsAddress(), 3), "abc");
    EXPECT_EQ(copy->GetLongElementsAddress()[0], 7);
    EXPECT_EQ(copy->GetNumDoubleElements(), 0u);
    EXPECT_EQ(copy->GetDoubleElementsAddress(), nullptr);

    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(generic->Copy(target), IW_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(generic->Copy(nullptr), IW_ERR_GENERAL);
    // Neither failed copy left a partial or extra attribute behind, so the first copy is still the
    // only one.
    EXPECT_EQ(target->GetAttributes().GetSize(), 1u);
}

TEST_F(AttributeTest, KitKindsShowTheirPayloadAsGenericArraysAndAnswerTheirTypes) {
    const IwLongAttribute blanked(9510, IW_AB_COPY, -4);
    const IwVector3dAttribute colour(100, IW_AB_COPY, IwVector3d(0.25, 0.5, 1));
    const IwGenericAttribute empty(103, IW_AB_COPY);
    // Each row names an attribute, its expected type and how many longs and doubles it must show.
    // A vector, for example, counts as three doubles and no longs.
    struct Case {
        const IwAttribute& attribute;
        IwType type;
        unsigned long longs;
        unsigned long doubles;
    } cases[] = {{blanked, IW_LONG_ATTRIBUTE_TYPE, 1, 0},
                 {colour, IW_VECTOR3D_ATTRIBUTE_TYPE, 0, 3},
                 {empty, IW_GENERIC_ATTRIBUTE_TYPE, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.attribute.GetType(), c.type);
        EXPECT_TRUE(c.attribute.IsKindOf(c.type));
        EXPECT_TRUE(c.attribute.IsKindOf(IW_ATTRIBUTE_TYPE));
        EXPECT_TRUE(c.attribute.IsKindOf(IW_OBJECT_TYPE));
        // An attribute is an object, but not of the kind that carries attributes itself.
        EXPECT_FALSE(c.attribute.IsKindOf(IW_AOBJECT_TYPE));
        EXPECT_EQ(c.attribute.GetNumLongElements(), c.longs);
        EXPECT_EQ(c.attribute.GetNumDoubleElements(), c.doubles);
        EXPECT_EQ(c.attribute.GetNumCharacterElements(), 0u);
        EXPECT_EQ(c.attribute.GetCharacterElementsAddress(), nullptr);
    }
    EXPECT_EQ(blanked.GetLongElementsAddress()[0], -4);
    // Index 1 is the y component, so the doubles run in x, y, z order.
    EXPECT_EQ(colour.GetDoubleElementsAddress()[1], 0.5);
    EXPECT_EQ(colour.GetValue(), IwVector3d(0.25, 0.5, 1));
}

TEST_F(AttributeTest, GenericElementsStayAsTheyWereWhenACopyIsRefused) {
    IwGenericAttribute generic(103, IW_AB_COPY);
    IwTA<long> longs;
    IwTA<double> doubles;
    IwTA<char> characters;
    longs.Add(1);
    ASSERT_EQ(generic.SetElements(longs, doubles, characters), IW_SUCCESS);
    doubles.Add(2.0);
    // Refusing the second allocation rather than the first stops the call part way, when some of
    // the new data may already be copied. The old single long and empty doubles must still be
    // there.
    sx::test::AllocationFailure::FailNth(2);
    EXPECT_EQ(generic.SetElements(longs, doubles, characters), IW_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(generic.GetNumLongElements(), 1u);
    EXPECT_EQ(generic.GetNumDoubleElements(), 0u);
}

} // namespace
