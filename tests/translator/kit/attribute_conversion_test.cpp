/*
 * Checks the conversion of attributes between the object model and the kit, in both directions and
 * through the kit's generic storage. The fixture holds one converter per direction, and its two
 * helpers check the returned status and take ownership of the result. Most tests compare textual
 * descriptions taken before and after a round trip, so a lost payload shows as a differing line.
 * The later tests turn to whole chains: order, skipped kinds, the point where a failure stops the
 * work, and who deletes the results. Throughout, 1000 is success, and a conversion may succeed and
 * still give no attribute.
 */
#include "attribute_samples.h"
#include "attribute_text.h"
#include "kit_attribute_arrays.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibObject.h"
#include "CvNlibObjectToTSLib.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibToNlibObject.h"

#include "IwAObject.h"
#include "IwGenericAttribute.h"
#include "IwLongAttribute.h"
#include "IwVector3dAttribute.h"

#include <gmock/gmock.h>

#include <memory>

using sx::test::DescribeAttribute;
using sx::test::DescribeChain;
using sx::test::EveryAttributeKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// An object-model attribute kind that the kit does not know.
class UnknownAttribute : public CvNlibAttribute {
public:
    unsigned GetType() const override { return 99; }
    // Hands back 1002 when the allocation yields null, the status the allocation tests accept for
    // an exhausted heap.
    long MakeCopySingle(CvNlibAttribute*& copy) const override {
        copy = new UnknownAttribute;
        return copy ? 1000 : 1002;
    }
};

// Links the sample attributes, taken out of their rows, into one chain.
std::unique_ptr<CvNlibAttribute> ChainOf(std::vector<sx::test::AttributeSample>& samples) {
    // The first sample becomes the head and the rest are appended, so samples must not be empty.
    // Release empties the rows, and they can't be described or converted afterwards.
    std::unique_ptr<CvNlibAttribute> head(samples[0].attribute.release());
    for (unsigned i = 1; i < samples.size(); ++i)
        head->AddAttribute(samples[i].attribute.release());
    return head;
}

class AttributeConversionTest : public KitTest {
protected:
    // Checks the status without ending the test, then wraps whatever came out. A refused or
    // skipped attribute arrives as an empty pointer, so callers that go on to use the result
    // assert first that it is not null.
    std::unique_ptr<IwAttribute> ToKit(const CvNlibAttribute* attribute, long expected = 1000) {
        IwAttribute* out = nullptr;
        EXPECT_EQ(toKit.ConvertAttribute(attribute, out), expected);
        return std::unique_ptr<IwAttribute>(out);
    }
    // The return direction, with the same contract as ToKit. The default of 1000 also covers kinds
    // that are passed over, where the status is success and the pointer is null.
    std::unique_ptr<CvNlibAttribute> FromKit(const IwAttribute* attribute, long expected = 1000) {
        CvNlibAttribute* out = nullptr;
        EXPECT_EQ(fromKit.ConvertIwAttribute(attribute, out), expected);
        return std::unique_ptr<CvNlibAttribute>(out);
    }

    // Declared ahead of toKit, which receives it in its initialiser: members are built in
    // declaration order and destroyed in reverse, so the logger exists for as long as the
    // converter does.
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
    CvTSLibToNlibObject fromKit{nullptr, 0.001};
};

TEST_F(AttributeConversionTest, EveryKindGoesIntoTheKitAndComesBackUnchanged) {
    for (const auto& sample : EveryAttributeKind()) {
        SCOPED_TRACE(DescribeAttribute(sample.attribute.get()));
        const auto kit = ToKit(sample.attribute.get());
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(kit->GetAttributeID(), sample.kitId);
        EXPECT_EQ(kit->GetType(), sample.kitType);
        EXPECT_EQ(kit->GetBehavior(), IW_AB_COPY);
        EXPECT_EQ(&kit->GetContext(), &context);
        const auto back = FromKit(kit.get());
        ASSERT_NE(back, nullptr);
        // Compared as text because the two attributes are separate objects; the description covers
        // both the kind and the payload.
        EXPECT_EQ(DescribeAttribute(back.get()), DescribeAttribute(sample.attribute.get()));
    }
}

// Takes the typed kit attribute apart into its long, double and character arrays and uses them
// twice: the factory must rebuild the typed class from them, and the converter must read a generic
// attribute that carries them directly.
TEST_F(AttributeConversionTest, EveryKindStoredGenericallyIsRebuiltByTheFactory) {
    for (const auto& sample : EveryAttributeKind()) {
        // These two have no typed class to come back to through the factory: for 100 it makes
        // nothing, and for 9511 it makes a generic attribute under another identifier.
        if (sample.kitId == 100 || sample.kitId == 9511)
            continue;
        SCOPED_TRACE(DescribeAttribute(sample.attribute.get()));
        const auto kit = ToKit(sample.attribute.get());
        ASSERT_NE(kit, nullptr);
        const sx::test::GenericArrays arrays = sx::test::ArraysOf(*kit);
        const std::unique_ptr<IwAttribute> rebuilt(
            CvTSLibCreateAttribute(context, kit->GetAttributeID(), kit->GetBehavior(), arrays.longs,
                                   arrays.doubles, arrays.characters));
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_EQ(rebuilt->GetType(), sample.kitType);

        IwGenericAttribute generic(kit->GetAttributeID(), kit->GetBehavior());
        ASSERT_EQ(generic.SetElements(arrays.longs, arrays.doubles, arrays.characters), 1000);
        const auto back = FromKit(&generic);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(DescribeAttribute(back.get()), DescribeAttribute(sample.attribute.get()));
    }
}

TEST_F(AttributeConversionTest, ColoursAreFractionsInTheKit) {
    const CvNlibColor colour(50, 25, 100);
    const auto kit = ToKit(&colour);
    ASSERT_NE(kit, nullptr);
    // Percentages are divided by 100, so 50, 25 and 100 become 0.5, 0.25 and 1.0. All three have
    // exact binary forms, which is why exact equality works here.
    EXPECT_EQ(static_cast<IwVector3dAttribute&>(*kit).GetValue(), IwVector3d(0.5, 0.25, 1.0));
}

TEST_F(AttributeConversionTest, IgesDoublesWithoutAValidFormStayOutOfTheKit) {
    // No form was ever set. The conversion must answer 1001 before it leaves an object in the
    // context, hence the count of zero.
    const CvNlibDoublesProperty unset;
    EXPECT_EQ(ToKit(&unset, 1001), nullptr);
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(AttributeConversionTest, PresenceAttributesIgnoreTheKitValue) {
    for (unsigned long id : {9510ul, 9513ul, 9514ul}) {
        // The value 7 is arbitrary: the presence of the attribute carries the meaning, not its
        // number.
        const IwLongAttribute marker(id, IW_AB_COPY, 7);
        const auto back = FromKit(&marker);
        ASSERT_NE(back, nullptr);
        // The object-model type is the kit identifier less 9500, so 9513 gives 13.
        EXPECT_EQ(back->GetType(), id == 9510 ? 10u : id == 9513 ? 13u : 14u);
    }
}

TEST_F(AttributeConversionTest, KitOnlyIdentifiersGiveNothing) {
    for (unsigned long id : {9509ul, 9515ul, 100000ul}) {
        const IwLongAttribute attribute(id, IW_AB_COPY, 1);
        // ToKit's counterpart still expects 1000 here: an identifier without an object-model
        // equivalent is passed over, not treated as an error.
        EXPECT_EQ(FromKit(&attribute), nullptr) << id;
    }
    // Identifier 9511 does convert when the attribute has its own class, but the generic form
    // holds no identifier object to read, so it gives nothing, again with success.
    IwGenericAttribute identifier(9511, IW_AB_COPY);
    EXPECT_EQ(FromKit(&identifier), nullptr);
}

TEST_F(AttributeConversionTest, AGenericCommentTakesExactlyItsCharacters) {
    IwTA<long> longs;
    IwTA<double> doubles;
    IwTA<char> characters;
    // No terminating zero is added, so the converter has to take the length from the array's count
    // and may not search for the end.
    for (char c : {'a', 'b', 'c'})
        characters.Add(c);
    IwGenericAttribute comment(9502, IW_AB_COPY);
    ASSERT_EQ(comment.SetElements(longs, doubles, characters), 1000);
    const auto back = FromKit(&comment);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(DescribeAttribute(back.get()), "comment abc");
}

TEST_F(AttributeConversionTest, AKitAttributeOfTheWrongClassFailsTheCheck) {
    // The identifier promises a name while the class holds a long. The converter has to check the
    // class before it reads a string, and the mismatch gives 1005 and an error report as well.
    const IwLongAttribute notAName(9501, IW_AB_COPY, 1);
    EXPECT_EQ(FromKit(&notAName, 1005), nullptr);
    EXPECT_TRUE(Reported(1005));
}

TEST_F(AttributeConversionTest, ChainsSkipUnknownKindsAndKeepTheirOrder) {
    CvNlibNameProperty name;
    name.SetName("A");
    auto* unknown = new UnknownAttribute;
    auto* level = new CvNlibLevel;
    level->AddLevel(2);
    // The unknown kind sits between two known ones, so the test shows both that it leaves no gap
    // in the result and that the walk goes on behind it.
    name.AddAttribute(unknown);
    name.AddAttribute(level);
    CvStdVector<IwAttribute*> kit;
    EXPECT_EQ(toKit.ConvertAttributes(&name, kit), 1000);
    ASSERT_EQ(kit.IsOkay(), 1000);
    ASSERT_EQ(kit.size(), 2u);
    EXPECT_EQ(kit[0]->GetAttributeID(), 9501u);
    EXPECT_EQ(kit[1]->GetAttributeID(), 9503u);
    // Attributes delivered in a plain vector belong to the caller, unlike those attached to a kit
    // object.
    for (IwAttribute* a : kit)
        delete a;
}

TEST_F(AttributeConversionTest, WholeChainsTravelBetweenObjects) {
    auto samples = EveryAttributeKind();
    CvNlibPoint source(1, 2, 3);
    source.AddAttribute(ChainOf(samples).release());
    // Taken before the conversions, as the reference for three separate ways back: onto an object,
    // into a bare chain, and from an array of kit attributes.
    const auto expected = DescribeChain(source.GetFirstAttribute());

    IwAObject kitObject;
    ASSERT_EQ(toKit.ConvertAttributes(&source, &kitObject), 1000);
    EXPECT_EQ(kitObject.GetAttributes().GetSize(), expected.size());

    CvNlibPoint onObject(0, 0, 0);
    EXPECT_EQ(fromKit.ConvertIwAttributes(&kitObject, &onObject), 1000);
    EXPECT_EQ(DescribeChain(onObject.GetFirstAttribute()), expected);

    CvNlibAttribute* chain = nullptr;
    EXPECT_EQ(fromKit.ConvertIwAttributes(&kitObject, chain), 1000);
    // Takes ownership while chain keeps its old address. The last call of the test can then
    // overwrite chain with null without losing the attributes.
    const std::unique_ptr<CvNlibAttribute> owned(chain);
    EXPECT_EQ(DescribeChain(chain), expected);

    // Borrows the pointers that kitObject holds, so nothing in this vector is deleted here.
    CvStdVector<IwAttribute*> beside;
    for (unsigned long i = 0; i < kitObject.GetAttributes().GetSize(); ++i)
        beside.push_back(kitObject.GetAttributes()[i]);
    CvNlibPoint fromArray(0, 0, 0);
    EXPECT_EQ(ConvertIwAttributeArray(fromKit, beside, &fromArray), 1000);
    EXPECT_EQ(DescribeChain(fromArray.GetFirstAttribute()), expected);

    IwAObject empty;
    // chain still holds the earlier address, so the null afterwards shows that an object without
    // attributes clears the output and does not leave it alone.
    EXPECT_EQ(fromKit.ConvertIwAttributes(&empty, chain), 1000);
    EXPECT_EQ(chain, nullptr);
}

TEST_F(AttributeConversionTest, AFailureStopsTheChainKeepingWhatWentBefore) {
    CvNlibNameProperty name;
    name.SetName("kept");
    // Has no form, so it converts with 1001. The name before it is already attached and stays; the
    // blanked attribute behind it is not reached, which leaves one attribute on the object.
    name.AddAttribute(new CvNlibDoublesProperty);
    name.AddAttribute(new CvNlibBlankedProperty);
    IwAObject kitObject;
    EXPECT_EQ(toKit.ConvertAttributes(&name, &kitObject), 1001);
    ASSERT_EQ(kitObject.GetAttributes().GetSize(), 1u);
    EXPECT_EQ(kitObject.GetAttributes()[0]->GetAttributeID(), 9501u);

    ASSERT_EQ(kitObject.AddAttribute(new (context) IwLongAttribute(9502, IW_AB_COPY, 0)), 1000);
    // Starts with a non-null value that points at no attribute, so finding null after the failure
    // proves that the converter wrote the output itself.
    CvNlibAttribute* chain = reinterpret_cast<CvNlibAttribute*>(&chain);
    EXPECT_EQ(fromKit.ConvertIwAttributes(&kitObject, chain), 1005);
    EXPECT_EQ(chain, nullptr);
    CvNlibPoint target(0, 0, 0);
    // The two forms differ on failure: the bare chain comes back null, while the object keeps the
    // name converted before the 1005.
    EXPECT_EQ(fromKit.ConvertIwAttributes(&kitObject, &target), 1005);
    EXPECT_THAT(DescribeChain(target.GetFirstAttribute()), ElementsAre("name kept"));
}

TEST_F(AttributeConversionTest, AllocationFailuresLeaveNothingBehind) {
    auto samples = EveryAttributeKind();
    const auto chain = ChainOf(samples);
    ExpectEachAllocationFailureReported([&](unsigned n) {
        CvStdVector<IwAttribute*> kit;
        // Armed after the vector is built, so the count starts with the conversion's own
        // allocations.
        sx::test::AllocationFailure::FailNth(n);
        const long status = toKit.ConvertAttributes(chain.get(), kit);
        // The vector is walked only while its status is good; what it holds after a failure is not
        // read.
        if (kit.IsOkay() == 1000) {
            for (IwAttribute* a : kit)
                delete a;
        }
        return status;
    });

    IwAObject kitObject;
    // Converted outside the failure loop, so the runs below disturb only the way back.
    ASSERT_EQ(toKit.ConvertAttributes(chain.get(), &kitObject), 1000);
    ExpectEachAllocationFailureReported([&](unsigned n) {
        CvNlibAttribute* back = nullptr;
        sx::test::AllocationFailure::FailNth(n);
        const long status = fromKit.ConvertIwAttributes(&kitObject, back);
        // Output and status must agree: a chain exactly when the status is 1000, never a partial
        // one.
        EXPECT_EQ(back == nullptr, status != 1000);
        delete back;
        return status;
    });
}

} // namespace
