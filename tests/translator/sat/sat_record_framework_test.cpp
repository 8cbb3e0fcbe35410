/*
 * Exercises how SAT records, definitions and subtypes are created from their names, read from
 * short texts, copied and written back. Most tests feed an in-memory text to an input, check the
 * objects made, then write them to a text output and compare it word for word. Subtypes depend on
 * state that builds up: the input's table numbers them as they are read, an output numbers them as
 * it writes, and a later "ref" means the one already numbered. In these tests status 1000 is
 * success, 1001 is text that cannot be turned into an object, and 1002 is a null argument or a
 * failed allocation. The last tests use the name-to-prototype factory directly.
 */
#include "cv_test.h"
#include "cv_text_lines.h"
#include "sat_subtype_texts.h"
#include "sat_text.h"

#include "CvFactory.h"
#include "CvSatBSplineCurve.h"
#include "CvSatBlendSupportBase.h"
#include "CvSatCurveBase.h"
#include "CvSatEntityUnknown.h"
#include "CvSatGeomEntityBase.h"
#include "CvSatPcurveBase.h"
#include "CvSatSubtypeData.h"
#include "CvSatSubtypeDerivedSurfaces.h"
#include "CvSatSurfaceBase.h"

#include <memory>
#include <string>
#include <string_view>

using sx::test::AllocationFailure;

namespace {

using SatRecordFrameworkTest = CvTest;

struct EntityNameCase {
    const char* name;
    CvSatTypeTag type;
    // For a record of unknown type this is the type of the record nested in it; for a known one it
    // repeats the type of the record itself.
    CvSatTypeTag inner;
};

// The end of a hyphenated name decides what the unknown record wraps. "a-b-geomentity" ends in a
// registered name and wraps a geomentity record, while "geomentity-a" ends in "a", which is not
// registered, and wraps a plain base record. The full name is kept as the type name in both cases.
TEST_F(SatRecordFrameworkTest, UnregisteredRecordNamesKeepTheRecordTheyEndWith) {
    const EntityNameCase cases[] = {
        {"geomentity", CvSatTagGeomEntityBase, CvSatTagGeomEntityBase},
        {"my_thing-geomentity", CvSatTagEntityUnknown, CvSatTagGeomEntityBase},
        {"a-b-geomentity", CvSatTagEntityUnknown, CvSatTagGeomEntityBase},
        {"geomentity-a", CvSatTagEntityUnknown, CvSatTagEntityBase},
        {"foo", CvSatTagEntityUnknown, CvSatTagEntityBase},
        {"entity", CvSatTagEntityUnknown, CvSatTagEntityBase},
        {"-", CvSatTagEntityUnknown, CvSatTagEntityBase},
    };
    SatTextInput text("");
    for (const EntityNameCase& c : cases) {
        CvSatEntityBase* made = nullptr;
        ASSERT_EQ(text.input.CreateEntityObjectFromName(c.name, made), 1000) << c.name;
        std::unique_ptr<CvSatEntityBase> record(made);
        ASSERT_EQ(record->GetType(), c.type) << c.name;
        EXPECT_STREQ(record->GetTypeName(), c.name);
        const CvSatEntityBase* inner = record.get();
        // Only the unknown record has an inner one, so the cast is valid only behind this check of
        // the type.
        if (c.type == CvSatTagEntityUnknown)
            inner = static_cast<const CvSatEntityUnknown*>(inner)->inner;
        EXPECT_EQ(inner->GetType(), c.inner) << c.name;
    }
}

// A null word succeeds and makes nothing, so status 1000 alone does not promise an object. Each
// kind takes only its own null word: "null_curve" asked for as a surface fails with 1001.
TEST_F(SatRecordFrameworkTest, DefinitionNamesMustBeKnownOrTheNullWord) {
    SatTextInput text("");
    CvSatCurveBase* curve = nullptr;
    CvSatSurfaceBase* surface = nullptr;
    CvSatPcurveBase* pcurve = nullptr;
    EXPECT_EQ(text.input.CreateCurveObjectFromName("null_curve", curve), 1000);
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(text.input.CreateSurfaceObjectFromName("null_surface", surface), 1000);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(text.input.CreateSurfaceObjectFromName("null_curve", surface), 1001);
    EXPECT_EQ(text.input.CreateCurveObjectFromName("lower-curve-base", curve), 1001);
    EXPECT_EQ(text.input.CreatePcurveObjectFromName("lower-pcurve", pcurve), 1001);
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(pcurve, nullptr);

    // The three words are consumed in turn by the reads below. The third is no known curve name,
    // so that read fails and leaves the pointer null.
    SatTextInput words("null_curve null_surface no_such_curve ");
    EXPECT_EQ(words.input.ReadCurve(curve), 1000);
    EXPECT_EQ(words.input.ReadSurface(surface), 1000);
    EXPECT_EQ(words.input.ReadCurve(curve), 1001);
    EXPECT_EQ(curve, nullptr);

    // Null pointers are written as the null words that the reads above accept, so an absent
    // definition survives a round trip.
    SatTextOutput output;
    EXPECT_EQ(output->WriteCurve(nullptr), 1000);
    EXPECT_EQ(output->WriteSurface(nullptr), 1000);
    EXPECT_EQ(output.Text(), "null_curve null_surface ");
}

TEST_F(SatRecordFrameworkTest, SubtypesAreNumberedInTheOrderOfTheirOpeningBraces) {
    // The outer subtype opens first and gets number 0; the inner one gets 1 although it closes
    // first. The two references that follow therefore give the outer and then the inner object.
    SatSubtypeInput text("{ myintcur 1 2 { inner 3 } 4 } { ref 0 } { ref 1 } ");
    CvSatSubtype* outer = nullptr;
    CvSatSubtype* again = nullptr;
    CvSatSubtype* inner = nullptr;
    ASSERT_EQ(text.in.input.ReadSubtype(outer), 1000);
    ASSERT_EQ(text.in.input.ReadSubtype(again), 1000);
    ASSERT_EQ(text.in.input.ReadSubtype(inner), 1000);
    // A reference hands back the very object in the table, not a copy, so the caller must not
    // treat it as a second object.
    EXPECT_EQ(again, outer);
    ASSERT_EQ(outer->GetType(), CvSatTagSubtypeUnknown);
    const auto* unknown = static_cast<const CvSatSubtypeUnknown*>(outer);
    EXPECT_STREQ(unknown->GetTypeName(), "myintcur");
    // The nested subtype leaves just its opening brace in the text, marking where the writer has
    // to put it back; its content lives in the nested list.
    EXPECT_EQ(CvText(unknown->data.text), " 1 2 { 4 ");
    ASSERT_EQ(unknown->data.nested.size(), 1u);
    EXPECT_EQ(unknown->data.nested[0], inner);
    EXPECT_STREQ(inner->GetTypeName(), "inner");
    // Only the two definitions take a place in the table; the references add none.
    EXPECT_EQ(text.table.GetNumberSubtypes(), 2u);

    SatTextOutput output;
    ASSERT_EQ(output->WriteSubtype(outer), 1000);
    // The second write of the same object becomes "{ ref 0 }". The inner subtype was numbered 1
    // while the outer was being written, so writing it afterwards gives a reference too.
    ASSERT_EQ(output->WriteSubtype(outer), 1000);
    ASSERT_EQ(output->WriteSubtype(inner), 1000);
    EXPECT_EQ(output.Text(), "{ myintcur 1 2 { inner 3 } 4 } { ref 0 } { ref 1 } ");
}

// From version 2600 a subtype in braces carries its number after its name, a known subtype and
// an unknown one alike. The number repeats the subtype's place, which numbers it; the writer
// writes the number it gives, and nothing before that version.
TEST_F(SatRecordFrameworkTest, FromVersion2600ASubtypesNumberFollowsItsName) {
    const std::string fields = sat_texts::SubtypeFields("rotsur", 2600, sat_texts::Level::Range);
    SatSubtypeInput text("{ rotsur 0 " + fields + "} { myintcur 1 x { inner 2 y } } { ref 2 } ",
                         2600);
    CvSatSubtype* surface = nullptr;
    CvSatSubtype* outer = nullptr;
    CvSatSubtype* inner = nullptr;
    ASSERT_EQ(text.in.input.ReadSubtype(surface), 1000);
    ASSERT_EQ(text.in.input.ReadSubtype(outer), 1000);
    ASSERT_EQ(text.in.input.ReadSubtype(inner), 1000);
    ASSERT_EQ(surface->GetType(), CvSatTagSubtypeRotsur);
    const auto* rotsur = static_cast<const CvSatSubtypeRotsur*>(surface);
    ASSERT_NE(rotsur->profile, nullptr);
    EXPECT_EQ(rotsur->profile->GetType(), CvSatTagCurveStraight);
    EXPECT_EQ(CvText(rotsur->splineData.approxWord4), "d");
    ASSERT_EQ(outer->GetType(), CvSatTagSubtypeUnknown);
    const auto* unknown = static_cast<const CvSatSubtypeUnknown*>(outer);
    // The number 1 after the name is consumed on reading and not kept in the text; otherwise the
    // writer would put it out twice.
    EXPECT_EQ(CvText(unknown->data.text), " x { ");
    ASSERT_EQ(unknown->data.nested.size(), 1u);
    EXPECT_EQ(unknown->data.nested[0], inner);
    EXPECT_EQ(text.table.GetNumberSubtypes(), 3u);

    // The two versions lie on either side of the change. The same objects are written at both, so
    // the output's version alone decides whether numbers appear.
    for (const unsigned version : {2599u, 2600u}) {
        SatTextOutput output(version);
        for (const CvSatSubtype* subtype : {surface, outer, inner})
            ASSERT_EQ(output->WriteSubtype(subtype), 1000);
        const std::string written = output.Text();
        const bool numbered = version >= 2600;
        EXPECT_TRUE(written.starts_with(numbered ? "{ rotsur 0 straight " : "{ rotsur straight "))
            << written;
        // The closing reference is "ref 2" in both versions, because rotsur, myintcur and inner
        // take 0, 1 and 2 whether or not the numbers are written out.
        EXPECT_TRUE(written.ends_with(numbered ? "} { myintcur 1 x { inner 2 y } } { ref 2 } "
                                               : "} { myintcur x { inner y } } { ref 2 } "))
            << written;
    }
}

// An output made ready for one table finds that table's subtypes by their place in it. A copy of
// one of them, and a subtype at the same place in another table, are other subtypes all the same:
// each is defined once and then referred to by its own number, in the order written.
TEST_F(SatRecordFrameworkTest, AnOutputReadyForATableNumbersEverySubtypeAsItIsFirstWritten) {
    // Both a and c stand at place 0 of their own tables, so an output that went by the place alone
    // would mistake one for the other.
    SatSubtypeInput text("{ a } { b } ");
    SatSubtypeInput other("{ c } ");
    CvSatSubtype* a = nullptr;
    CvSatSubtype* b = nullptr;
    CvSatSubtype* c = nullptr;
    ASSERT_EQ(text.in.input.ReadSubtype(a), 1000);
    ASSERT_EQ(text.in.input.ReadSubtype(b), 1000);
    ASSERT_EQ(other.in.input.ReadSubtype(c), 1000);
    CvSatSubtype* made = nullptr;
    ASSERT_EQ(a->MakeCopy(made), 1000);
    const std::unique_ptr<CvSatSubtype> copy(made);

    SatTextOutput output;
    ASSERT_EQ(output->ReserveSubtypes(text.table), 1000);
    // The first round defines all four and the second only refers to them. The numbers follow the
    // order of writing: b gets 0 although its place in the table is 1, and a gets 3 although its
    // place is 0.
    for (int round = 0; round < 2; ++round) {
        for (const CvSatSubtype* subtype : {b, c, copy.get(), a})
            ASSERT_EQ(output->WriteSubtype(subtype), 1000);
    }
    EXPECT_EQ(output.Text(), "{ b } { c } { a } { a } { ref 0 } { ref 1 } { ref 2 } { ref 3 } ");
}

TEST_F(SatRecordFrameworkTest, AReferenceToAnUndefinedSubtypeListsTheDefinedOnes) {
    SatSubtypeInput empty("{ ref 0 } ");
    CvSatSubtype* subtype = nullptr;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(empty.in.input.ReadSubtype(subtype), 1001);
    // Fetching the text also ends the capture, which has to happen before the next one starts, as
    // only one capture of stdout can be active at a time.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    // With a and b defined only 0 and 1 can be referred to, so "ref 2" is the first number out of
    // range.
    SatSubtypeInput defined("{ a } { b } { ref 2 } ");
    ASSERT_EQ(defined.in.input.ReadSubtype(subtype), 1000);
    ASSERT_EQ(defined.in.input.ReadSubtype(subtype), 1000);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(defined.in.input.ReadSubtype(subtype), 1001);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ref 0 = a\nref 1 = b\n");

    // A reference without its opening brace is not a subtype at all and fails as well.
    SatSubtypeInput unopened("ref 0 } ");
    EXPECT_EQ(unopened.in.input.ReadSubtype(subtype), 1001);
}

// None of the 100000 braces is closed. The read has to come back with a status instead of using up
// the stack.
TEST_F(SatRecordFrameworkTest, NestingDeeperThanTheReaderAllowsFails) {
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "{ a ";
    SatSubtypeInput text(deep);
    CvSatSubtype* subtype = nullptr;
    EXPECT_EQ(text.in.input.ReadSubtype(subtype), 1001);
}

TEST_F(SatRecordFrameworkTest, DefinitionBasesReadTheirFieldsFromTheirVersions) {
    SatSubtypeInput text("F 0 F 2.5 I I F 1 I reversed { mypc 7 } 0.5 0 forward { ref 0 } ", 106);
    CvSatCurveBase curve;
    CvSatSurfaceBase surface;
    CvSatPcurveBase pcurve;
    CvSatPcurveBase old;
    ASSERT_EQ(curve.Read(text.in.input), 1000);
    ASSERT_EQ(surface.Read(text.in.input), 1000);
    ASSERT_EQ(pcurve.Read(text.in.input), 1000);
    // The version is lowered between two reads of one input: at 104 a parameter curve is just its
    // direction and subtype, without the two reals.
    text.in.input.SetVersion(104);
    ASSERT_EQ(old.Read(text.in.input), 1000);
    EXPECT_EQ(curve.range.end.Get(), 2.5);
    EXPECT_TRUE(surface.vRange.start.IsDataPresent());
    EXPECT_FALSE(surface.uRange.end.IsDataPresent());
    EXPECT_TRUE(pcurve.reversed);
    EXPECT_EQ(pcurve.firstReal, 0.5);
    EXPECT_FALSE(old.reversed);
    EXPECT_EQ(old.subtype, pcurve.subtype);

    SatTextOutput output(106);
    ASSERT_EQ(curve.Write(*output), 1000);
    ASSERT_EQ(surface.Write(*output), 1000);
    ASSERT_EQ(pcurve.Write(*output), 1000);
    output->SetVersion(104);
    ASSERT_EQ(old.Write(*output), 1000);
    // At version 104 a curve base has no range to write, so this call adds nothing to the expected
    // text.
    ASSERT_EQ(curve.Write(*output), 1000);
    EXPECT_EQ(output.Text(), "F 0 F 2.500000000000000 I I F 1 I reversed { mypc 7 } "
                             "0.5000000000000000 0 forward { ref 0 } ");
}

TEST_F(SatRecordFrameworkTest, CopiesOfUnknownRecordsAreWhole) {
    SatSubtypeInput text("$4 -1 $-1 tail words { s 1 } #");
    CvSatEntityBase* made = nullptr;
    ASSERT_EQ(text.in.input.CreateEntityObjectFromName("x-geomentity", made), 1000);
    std::unique_ptr<CvSatEntityBase> record(made);
    ASSERT_EQ(record->Read(text.in.input), 1000);
    CvSatEntityBase* copied = nullptr;
    ASSERT_EQ(record->MakeCopy(copied), 1000);
    std::unique_ptr<CvSatEntityBase> copy(copied);
    SatTextOutput output;
    ASSERT_EQ(record->Write(*output), 1000);
    ASSERT_EQ(copy->Write(*output), 1000);
    // The copy's subtype comes out as a full definition rather than "{ ref 0 }", which shows that
    // the copy has a subtype object of its own. The closing "#" is not part of what Write puts
    // out.
    EXPECT_EQ(output.Text(), "$4 -1 $-1 tail words { s 1 } $4 -1 $-1 tail words { s 1 } ");
    EXPECT_NE(static_cast<CvSatEntityUnknown*>(copy.get())->inner,
              static_cast<CvSatEntityUnknown*>(record.get())->inner);
}

TEST_F(SatRecordFrameworkTest, BlendSupportsAreNamedAndCopiedWhole) {
    // The first support has no surface and no curve, then a parameter curve of degree 1 with knots
    // 0 and 1 and control points (0, 0) and (1, 1), then the point (1.5, 2, 2.5). The word after
    // it names no support that can be made.
    SatTextInput text("blendsupcur null_surface null_curve nubs 1 open 2 0 1 1 1 0 0 1 1 "
                      "1.5 2 2.5 cv-blendsup ");
    CvSatBlendSupportBase* made = nullptr;
    ASSERT_EQ(text.input.ReadBlendSupport(made), 1000);
    std::unique_ptr<CvSatBlendSupportBase> support(made);
    EXPECT_EQ(support->GetType(), CvSatTagBlendSupportCurve);
    EXPECT_TRUE(support->CanSafelyCastToType(CvSatTagBlendSupportBase));
    ASSERT_NE(support->pcurve, nullptr);
    EXPECT_EQ(support->pcurve->dimension, 2u);
    EXPECT_EQ(support->point.z, 2.5);
    // A failed read sets the pointer to null. The first support is not lost by this, since it
    // already has its owner.
    EXPECT_EQ(text.input.ReadBlendSupport(made), 1001);
    EXPECT_EQ(made, nullptr);

    CvSatBlendSupportBase* copied = nullptr;
    ASSERT_EQ(support->MakeCopy(copied), 1000);
    std::unique_ptr<CvSatBlendSupportBase> copy(copied);
    EXPECT_EQ(copy->GetType(), CvSatTagBlendSupportCurve);
    ASSERT_NE(copy->pcurve, nullptr);
    EXPECT_NE(copy->pcurve, support->pcurve);

    SatTextOutput output;
    ASSERT_EQ(output->WriteBlendSupport(support.get()), 1000);
    ASSERT_EQ(output->WriteBlendSupport(copy.get()), 1000);
    const std::string once = "blendsupcur null_surface null_curve nubs 1 open 2 \n0 1 1 1 \n"
                             "0 0 \n1 1 \n1.500000000000000 2 2.500000000000000 ";
    EXPECT_EQ(output.Text(), once + once);
}

TEST_F(SatRecordFrameworkTest, EachInputMakesItsOwnFactories) {
    auto first = std::make_unique<SatTextInput>("");
    CvSatEntityBase* made = nullptr;
    ASSERT_EQ(first->input.CreateEntityObjectFromName("geomentity", made), 1000);
    std::unique_ptr<CvSatEntityBase> record(made);
    // The first input goes away before the second is made, while its record lives on. Neither the
    // record nor the second input may depend on anything the first one owned.
    first.reset();
    SatTextInput second("");
    ASSERT_EQ(second.input.CreateEntityObjectFromName("geomentity", made), 1000);
    std::unique_ptr<CvSatEntityBase> other(made);
    EXPECT_EQ(record->GetType(), other->GetType());
}

TEST_F(SatRecordFrameworkTest, EveryAllocationFailureWhileCreatingByNameIsReported) {
    for (const char* name : {"geomentity", "a-b-geomentity", "foo"}) {
        sx::test::ForEachAllocationFailure([&](unsigned) {
            // Reports left by the previous round must not carry over into this one.
            nmtlib::ClearErrorReports();
            SatTextInput text("");
            CvSatEntityBase* made = nullptr;
            const long status = text.input.CreateEntityObjectFromName(name, made);
            std::unique_ptr<CvSatEntityBase> record(made);
            // A round in which the failure struck must give 1002 and no object; a round that got
            // by without it must succeed as usual.
            if (AllocationFailure::Fired()) {
                EXPECT_EQ(status, 1002) << name;
                EXPECT_EQ(made, nullptr) << name;
            } else {
                EXPECT_EQ(status, 1000) << name;
            }
        });
    }
}

TEST_F(SatRecordFrameworkTest, AFactoryTakesItsPrototypes) {
    CvFactory<CvStdString, CvSatEntityBase> factory;
    EXPECT_TRUE(factory.IsEmpty());
    EXPECT_EQ(factory.Add("a", new CvSatEntityBase), 1000);
    // Adding under a name already present replaces the prototype, which is why "a" makes a
    // geomentity record below.
    EXPECT_EQ(factory.Add("a", new CvSatGeomEntityBase), 1000);
    EXPECT_EQ(factory.Add(CvStdString(nullptr), new CvSatEntityBase), 1002);
    // Cleared here so that the single report counted below can come only from the null prototype.
    nmtlib::ClearErrorReports();
    EXPECT_EQ(factory.Add("b", nullptr), 1002);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
    CvSatEntityBase* made = nullptr;
    ASSERT_EQ(factory.Create("a", made), 1000);
    std::unique_ptr<CvSatEntityBase> record(made);
    EXPECT_EQ(record->GetType(), CvSatTagGeomEntityBase);
    // An unknown name is not an error for the factory: the status is 1000 and the pointer is null,
    // so a caller has to test the pointer.
    EXPECT_EQ(factory.Create("b", made), 1000);
    EXPECT_EQ(made, nullptr);
}

// Lookups go through a hash table over the names: every registered name is found, including
// after later additions and replacements, by its exact bytes only.
TEST_F(SatRecordFrameworkTest, AFactoryFindsEachRegisteredNameExactly) {
    CvFactory<CvStdString, CvSatEntityBase> factory;
    const auto add = [&](const std::string& name, bool geometry) {
        CvSatEntityBase* prototype = geometry ? new CvSatGeomEntityBase : new CvSatEntityBase;
        // ASSERT_EQ returns from the lambda only, so after a failed addition the test itself goes
        // on.
        ASSERT_EQ(factory.Add(name.c_str(), prototype), 1000) << name;
    };
    // Gives the type of the object made, or -1 if the name made nothing, and deletes the object.
    const auto made = [&](std::string_view name) {
        CvSatEntityBase* object = nullptr;
        EXPECT_EQ(factory.CreateFromText(name, object), 1000) << name;
        std::unique_ptr<CvSatEntityBase> owned(object);
        return owned ? static_cast<int>(owned->GetType()) : -1;
    };
    for (int i = 0; i < 40; ++i)
        add("n" + std::to_string(i), i % 2 == 1);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(made("n" + std::to_string(i)),
                  i % 2 == 1 ? CvSatTagGeomEntityBase : CvSatTagEntityBase);
    for (const char* unknown : {"n40", "n", "", "N1", "n1 "})
        EXPECT_EQ(made(unknown), -1) << unknown;
    // The view "n12" is followed in memory by "345" and not by a terminator. A lookup that ignored
    // the view's length would search for "n12345" and find nothing.
    const std::string_view longer = "n12345";
    EXPECT_EQ(made(longer.substr(0, 3)), CvSatTagEntityBase);
    // Both additions come after lookups have been made: "late" is new, and "n0" changes from a
    // plain record to a geomentity one, while "n2" must stay as it was.
    add("late", true);
    add("n0", true);
    EXPECT_EQ(made("late"), CvSatTagGeomEntityBase);
    EXPECT_EQ(made("n0"), CvSatTagGeomEntityBase);
    EXPECT_EQ(made("n2"), CvSatTagEntityBase);
}

} // namespace
