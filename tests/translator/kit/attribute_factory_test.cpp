/*
 * Checks the factory that builds a kit attribute from an identifier and three arrays of longs,
 * doubles and characters. A table runs through the identifiers and gives for each row the expected
 * status, class, identifier and element counts. The possible outcomes are an attribute, success
 * without an attribute, 1001 for a form out of range, and 1005 for arrays of the wrong size.
 * Further tests read the payload itself and make allocations fail one at a time.
 */
#include "kit_test.h"

#include "CvTSLibAttributes.h"

#include "IwGenericAttribute.h"
#include "IwLongAttribute.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// One row of the table: the arguments for the factory, then what must come back. The text in what
// only labels a failing row.
struct FactoryCase {
    const char* what;
    unsigned long id;
    std::vector<long> longs;
    std::vector<double> doubles;
    std::string characters;
    long status;
    IwType type; // 0: no attribute
    // Equal to id except for 9509 and 9511, which are made as generic attributes with identifier
    // 103. It is not looked at when type is 0.
    unsigned long madeId;
};

class AttributeFactoryTest : public KitTest {
protected:
    // Copies the row into kit arrays, calls the factory and passes the result to made, which also
    // frees it. The characters go in without a terminator, so "Bolt" counts as four.
    long Create(const FactoryCase& c, std::unique_ptr<IwAttribute>& made) {
        IwTA<long> longs;
        IwTA<double> doubles;
        IwTA<char> characters;
        for (long value : c.longs)
            longs.Add(value);
        for (double value : c.doubles)
            doubles.Add(value);
        for (char value : c.characters)
            characters.Add(value);
        // Filled with its own address, which is not null, so a null result can only come from the
        // factory clearing it.
        IwAttribute* out = reinterpret_cast<IwAttribute*>(&out);
        const long status = CvTSLibCreateAttributeWithStatus(context, c.id, IW_AB_COPY, longs,
                                                             doubles, characters, out);
        made.reset(out);
        return status;
    }
};

// Nine values of an identity rotation followed by the position 5, 6, 7, the layout a transform
// needs.
const std::vector<double> kTwelve = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};

TEST_F(AttributeFactoryTest, EachIdentifierRebuildsItsClassOrGivesItsStatus) {
    // The rows for 9504 test the edges of the form: 5000 is taken, while 4999 and 10000 give 1001.
    // The value 4294972296 is 2^32 + 5000: cut to 32 bits it would read 5000 and pass, so the
    // range has to be checked on the full long. An absent form is a matter of array size and gives
    // 1005.
    const std::vector<FactoryCase> cases = {
        {"kit colour", 100, {}, {0.5, 0.5, 0.5}, "", 1000, 0, 0},
        {"object-kind marker", 9515, {3}, {}, "", 1000, 0, 0},
        {"below the range", 9500, {1}, {}, "", 1000, 0, 0},
        {"name", 9501, {}, {}, "Bolt", 1000, CvTSLibStringAttribute::kType, 9501},
        {"comment", 9502, {}, {}, "", 1000, CvTSLibStringAttribute::kType, 9502},
        {"level", 9503, {1, 2, 3}, {}, "", 1000, CvTSLibLongsAttribute::kType, 9503},
        {"doubles", 9504, {5000}, {}, "", 1000, CvTSLibIgesDoublesAttribute::kType, 9504},
        {"doubles, form 4999", 9504, {4999}, {1.0}, "", 1001, 0, 0},
        {"doubles, form 10000", 9504, {10000}, {1.0}, "", 1001, 0, 0},
        {"doubles, form past unsigned", 9504, {4294972296}, {}, "", 1001, 0, 0},
        {"doubles without a form", 9504, {}, {1.0}, "", 1005, 0, 0},
        {"transform", 9505, {}, kTwelve, "", 1000, CvTSLibTransformAttribute::kType, 9505},
        {"transform of eleven", 9505, {}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6}, "", 1005, 0, 0},
        {"label", 9506, {4}, {}, "A", 1000, CvTSLibStringAndIntAttribute::kType, 9506},
        {"label of two longs", 9506, {4, 5}, {}, "A", 1005, 0, 0},
        {"line weight", 9507, {}, {0.5}, "", 1000, CvTSLibDoubleAttribute::kType, 9507},
        {"line weight of none", 9507, {}, {}, "", 1005, 0, 0},
        {"line font", 9508, {2}, {}, "", 1000, IW_LONG_ATTRIBUTE_TYPE, 9508},
        {"markup", 9509, {8}, {}, "", 1000, IW_GENERIC_ATTRIBUTE_TYPE, 103},
        {"blanked", 9510, {0}, {}, "", 1000, IW_LONG_ATTRIBUTE_TYPE, 9510},
        {"blanked without a value", 9510, {}, {}, "", 1005, 0, 0},
        {"identifier", 9511, {}, {}, "x", 1000, IW_GENERIC_ATTRIBUTE_TYPE, 103},
        {"plane display size", 9512, {}, {2.0}, "", 1000, CvTSLibDoubleAttribute::kType, 9512},
        {"exploded", 9513, {0}, {}, "", 1000, IW_LONG_ATTRIBUTE_TYPE, 9513},
        {"annotation", 9514, {0}, {}, "", 1000, IW_LONG_ATTRIBUTE_TYPE, 9514},
    };
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Reports would otherwise carry over, and a 1005 from one row would show up in the check
        // of the next.
        nmtlib::ClearErrorReports();
        std::unique_ptr<IwAttribute> made;
        EXPECT_EQ(Create(c, made), c.status);
        // Holds in both directions: a size error must be reported, and neither a success nor a
        // form refused with 1001 may leave a 1005 behind.
        EXPECT_EQ(Reported(1005), c.status == 1005);
        // Covers refusals as well as the identifiers that succeed without an attribute; there is
        // nothing further to examine in either case.
        if (c.type == 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetType(), c.type);
        EXPECT_EQ(made->GetAttributeID(), c.madeId);
        EXPECT_EQ(&made->GetContext(), &context);
        // The attribute must give back as many elements as went in, for example one long and one
        // character for the label, or twelve doubles for the transform.
        EXPECT_EQ(made->GetNumLongElements(), c.longs.size());
        EXPECT_EQ(made->GetNumDoubleElements(), c.doubles.size());
        EXPECT_EQ(made->GetNumCharacterElements(), c.characters.size());
    }
}

TEST_F(AttributeFactoryTest, TextIsTakenByTheCharacterCount) {
    IwTA<long> longs;
    IwTA<double> doubles;
    IwTA<char> characters;
    characters.Add('a');
    characters.Add('b');
    characters.Add('c');
    // Lowers the count to two after three characters were stored. The text must end there,
    // whatever the storage beyond the count still holds.
    characters.ReSize(2);
    std::unique_ptr<IwAttribute> made(
        CvTSLibCreateAttribute(context, 9502, IW_AB_COPY, longs, doubles, characters));
    ASSERT_NE(made, nullptr);
    const CvStdString& text = static_cast<CvTSLibStringAttribute&>(*made).GetValue();
    EXPECT_STREQ(text.c_str(), "ab");
}

TEST_F(AttributeFactoryTest, PayloadsArriveWhole) {
    IwTA<long> longs;
    IwTA<double> doubles;
    IwTA<char> characters;
    longs.Add(5001);
    doubles.Add(2.5);
    doubles.Add(-1.0);
    std::unique_ptr<IwAttribute> made(
        CvTSLibCreateAttribute(context, 9504, IW_AB_COPY, longs, doubles, characters));
    ASSERT_NE(made, nullptr);
    const auto& iges = static_cast<CvTSLibIgesDoublesAttribute&>(*made);
    EXPECT_EQ(iges.GetForm(), 5001u);
    ASSERT_EQ(iges.GetDoubles().size(), 2u);
    EXPECT_EQ(iges.GetDoubles()[1], -1.0);

    // The arrays are used again, so the first payload has to go; otherwise the transform would be
    // offered a long and fourteen doubles.
    longs.RemoveAll();
    doubles.RemoveAll();
    for (double value : kTwelve)
        doubles.Add(value);
    // Deletes the previous attribute, so the reference iges must not be used from here on.
    made.reset(CvTSLibCreateAttribute(context, 9505, IW_AB_COPY, longs, doubles, characters));
    ASSERT_NE(made, nullptr);
    const IwVector3d position = static_cast<CvTSLibTransformAttribute&>(*made).GetPosition();
    EXPECT_EQ(position, IwVector3d(5, 6, 7));
}

TEST_F(AttributeFactoryTest, AllocationFailuresGive1002WithNoAttribute) {
    // One identifier for each of five classes: string, list of longs, transform, plain long and
    // generic.
    for (unsigned long id : {9501ul, 9503ul, 9505ul, 9508ul, 9511ul}) {
        SCOPED_TRACE(id);
        ExpectEachAllocationFailureReported([&](unsigned n) {
            IwTA<long> longs;
            IwTA<double> doubles;
            IwTA<char> characters;
            longs.Add(7);
            // Twelve values go in for any identifier, and the count is then cut to zero for those
            // other than 9505, so that only the transform is handed doubles.
            for (double value : kTwelve)
                doubles.Add(id == 9505 ? value : 0.0);
            if (id != 9505)
                doubles.ReSize(0);
            characters.Add('z');
            IwAttribute* out = nullptr;
            // Armed once the arrays are filled, so that the failure falls in the factory and not
            // in the preparation.
            sx::test::AllocationFailure::FailNth(n);
            const long status = CvTSLibCreateAttributeWithStatus(context, id, IW_AB_COPY, longs,
                                                                 doubles, characters, out);
            EXPECT_EQ(out == nullptr, status != 1000);
            delete out;
            return status;
        });
    }
}

} // namespace
