/*
 * Checks the merging of inherited attributes with an object's own into one list. The fixture keeps
 * three lists of raw pointers and deletes their contents itself, which works only because the
 * merge delivers copies. Helpers fill the lists, and Merged turns the result into text for
 * comparison. The merge appends to the output list, and on failure it must leave that list as it
 * found it.
 */
#include "attribute_text.h"
#include "kit_test.h"

#include "CvGTIgesIdentifier.h"
#include "CvTSLibAttributeMerge.h"
#include "CvTSLibAttributes.h"

#include "IwVector3dAttribute.h"

#include <string>
#include <vector>

namespace {

class AttributeMergeTest : public KitTest {
protected:
    // An attribute found in two of the lists would be deleted twice here, so a merged list must
    // share no pointer with its inputs.
    ~AttributeMergeTest() override {
        for (IwTA<IwAttribute*>* list : {&inherited, &own, &out}) {
            for (unsigned long i = 0; i < list->GetSize(); ++i)
                delete (*list)[i];
        }
    }

    void Name(IwTA<IwAttribute*>& list, const char* text) {
        auto* name = new (context) CvTSLibStringAttribute(9501, IW_AB_COPY);
        name->SetValue(text);
        list.Add(name);
    }
    void Colour(IwTA<IwAttribute*>& list, double red) {
        list.Add(new (context) IwVector3dAttribute(100, IW_AB_COPY, IwVector3d(red, 0, 0)));
    }
    void Identifier(IwTA<IwAttribute*>& list, unsigned de) {
        auto* id = new (context) CvTSLibIdAttribute(9511, IW_AB_COPY);
        id->SetId(new CvGTIgesIdentifier(de));
        list.Add(id);
    }

    // The merged list as "<id> <payload>" lines.
    std::vector<std::string> Merged() const {
        // A class other than the three handled below gives a line with an identifier and no
        // payload. Doubles are written by std::to_string with six decimals, so 0.25 reads
        // "0.250000".
        std::vector<std::string> lines;
        for (unsigned long i = 0; i < out.GetSize(); ++i) {
            const IwAttribute* a = out[i];
            std::string line = std::to_string(a->GetAttributeID()) + " ";
            if (a->GetType() == CvTSLibStringAttribute::kType)
                line += sx::test::Text(static_cast<const CvTSLibStringAttribute*>(a)->GetValue());
            if (a->GetType() == IW_VECTOR3D_ATTRIBUTE_TYPE)
                line += std::to_string(static_cast<const IwVector3dAttribute*>(a)->GetValue().x);
            if (a->GetType() == CvTSLibIdAttribute::kType)
                line +=
                    sx::test::Text(static_cast<const CvTSLibIdAttribute*>(a)->GetId()->GetName());
            lines.push_back(line);
        }
        return lines;
    }

    IwTA<IwAttribute*> inherited;
    IwTA<IwAttribute*> own;
    IwTA<IwAttribute*> out;
};

TEST_F(AttributeMergeTest, NamesJoinIdentifiersNestAndTheFlagPicksTheRest) {
    Identifier(inherited, 9);
    Colour(inherited, 0.25);
    Name(inherited, "Frame");
    // Two names on the own side: the later one, "Bolt", is the one that joins "Frame", and "Old"
    // disappears.
    Name(own, "Old");
    Name(own, "Bolt");
    Colour(own, 0.75);
    Identifier(own, 5);

    ASSERT_EQ(MergeIwAttributeLists(inherited, own, true, out), 1000);
    // The flag is true, so the inherited colour 0.25 wins over 0.75. Names and identifiers combine
    // whatever the flag says: "Frame" and "Bolt" become "Frame: Bolt", and 5 inside 9 becomes "5
    // (9)". The result does not follow the order of the inputs, where the inherited identifier
    // came first.
    EXPECT_EQ(Merged(),
              (std::vector<std::string>{"100 0.250000", "9501 Frame: Bolt", "9511 5 (9)"}));
    for (unsigned long i = 0; i < out.GetSize(); ++i) {
        EXPECT_NE(out[i], inherited[0]);
        EXPECT_NE(out[i], own[1]);
    }

    // The old results are deleted and the list emptied before the second merge. Without the
    // emptying, the new entries would land behind dangling pointers, which the destructor would
    // delete again.
    for (unsigned long i = 0; i < out.GetSize(); ++i)
        delete out[i];
    out.RemoveAll();
    ASSERT_EQ(MergeIwAttributeLists(inherited, own, false, out), 1000);
    EXPECT_EQ(Merged()[0], "100 0.750000");
}

TEST_F(AttributeMergeTest, AttributesOfOneSideAreCopied) {
    Colour(inherited, 0.5);
    Name(own, "Nut");
    ASSERT_EQ(MergeIwAttributeLists(inherited, own, true, out), 1000);
    // A name without a partner stays as it is, with no separator added.
    EXPECT_EQ(Merged(), (std::vector<std::string>{"100 0.500000", "9501 Nut"}));
    EXPECT_NE(out[1], own[0]);
}

TEST_F(AttributeMergeTest, AFailureLeavesTheListAsItWas) {
    Identifier(inherited, 9);
    Name(inherited, "Frame");
    Name(own, "Bolt");
    Colour(own, 0.75);
    Identifier(own, 5);
    // An entry from before the merge, which has to survive the failing runs as the same object and
    // not as an equal copy.
    Colour(out, 1.0);
    IwAttribute* before = out[0];
    ExpectEachAllocationFailureReported([&](unsigned n) {
        sx::test::AllocationFailure::FailNth(n);
        const long status = MergeIwAttributeLists(inherited, own, true, out);
        if (status != 1000) {
            EXPECT_EQ(out.GetSize(), 1u);
            EXPECT_EQ(out[0], before);
        }
        return status;
    });
    // The colour from before plus three merged attributes. The failed runs have added nothing, and
    // just one run succeeded.
    EXPECT_EQ(out.GetSize(), 4u);
}

} // namespace
