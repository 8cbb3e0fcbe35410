/*
 * Checks SAT subtypes, laws and radii by reading them from text, writing them out and comparing
 * the two. Most texts are built by sat_texts for a name, a version and an approximation level; the
 * factory makes the object from the name, the object reads its fields, and its output goes through
 * Tokens so that spacing does not matter. Other tests look at single fields, at copies and at
 * texts that must be refused, and the last ones take whole fixture files through the same cycle
 * twice. Status 1000 is success, 1001 refused content and 1002 exhausted memory.
 */
#include "cv_test.h"
#include "cv_text_lines.h"
#include "sat_subtype_texts.h"
#include "sat_text.h"

#include "CvSatBlendSupportBase.h"
#include "CvSatEntityCurve.h"
#include "CvSatEntitySurface.h"
#include "CvSatFile.h"
#include "CvSatLaw.h"
#include "CvSatRadius.h"
#include "CvSatSubtypeBlendsur.h"
#include "CvSatSubtypeData.h"
#include "CvSatSubtypeDerivedSurfaces.h"
#include "CvSatSubtypeIntcur.h"
#include "CvSatSubtypeSplsur.h"
#include "CvSatSubtypeSweepsur.h"
#include "CvSatSubtypeTapersur.h"
#include "CvSatSummaryBSplineSurface.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using SatSubtypesTest = CvTest;

// The tokens of a text, each followed by one blank.
std::string Tokens(const std::string& text) {
    // Splitting at whitespace makes line breaks and runs of blanks count for nothing, so two texts
    // come out equal when they hold the same tokens in the same order.
    std::istringstream stream(text);
    std::string tokens;
    for (std::string token; stream >> token;)
        tokens += token + " ";
    return tokens;
}

// A subtype of the given name made by the factory and read from the text of its fields; it
// belongs to the caller, not to the table.
struct ReadSubtype {
    ReadSubtype(const std::string& name, const std::string& fields, unsigned version)
        : read(fields + "#", version) {
        CvSatSubtype* made = nullptr;
        status = read.in.input.CreateSubtypeObjectFromName(name.c_str(), made);
        // Taken over before the status is looked at, so an object is released whatever the factory
        // answered. status ends up as the factory's answer if that failed, and otherwise as the
        // answer of Read.
        subtype.reset(made);
        if (status == 1000)
            status = subtype->Read(read.in.input);
    }

    SatSubtypeInput read;
    std::unique_ptr<CvSatSubtype> subtype;
    long status = 0;
};

// Hands back the text even when Write fails, together with the status, since one test looks at
// what was written before a refusal.
template <class Record>
std::string FieldsWritten(const Record& record, unsigned version, long& status) {
    SatTextOutput output(version);
    status = record.Write(*output);
    return output.Text();
}

// Each approximation form with each first version of the carried text of procedural curves:
// 1900, and 2000 for the earlier layout at versions 1900 to 1999.
std::vector<std::pair<sat_texts::Level, unsigned>> LevelsAndLayouts() {
    // Three levels times two layouts give 6 pairs. Below version 500 the level changes nothing in
    // many texts, and tailFrom matters only from 1900 to 1999, so a caller meets the same text
    // repeatedly.
    std::vector<std::pair<sat_texts::Level, unsigned>> pairs;
    for (const sat_texts::Level level :
         {sat_texts::Level::Full, sat_texts::Level::Summary, sat_texts::Level::Range}) {
        for (const unsigned tailFrom : {1900u, 2000u})
            pairs.emplace_back(level, tailFrom);
    }
    return pairs;
}

struct ClassAnswers {
    CvSatTypeTag tag;
    std::string name;
    std::vector<int> casts;
};

template <class Record> ClassAnswers AnswersOf(const Record& record) {
    ClassAnswers answers{record.GetType(), record.GetTypeName(), {}};
    // Asks about the numbers from 0 up to the unknown-subtype tag, so a tag placed after that one
    // in the enum would not be tested. The answers come out in ascending order.
    for (int tag = 0; tag <= CvSatTagSubtypeUnknown; ++tag) {
        if (record.CanSafelyCastToType(static_cast<CvSatTypeTag>(tag)))
            answers.casts.push_back(tag);
    }
    return answers;
}

TEST_F(SatSubtypesTest, EveryClassAnswersItsTagNameAndCastSet) {
    struct Row {
        ClassAnswers answers;
        CvSatTypeTag tag;
        const char* name;
        std::vector<int> casts;
    };
    SatTextInput factories("");
    // Subtypes come from the factory under their names, so the table also shows that no name
    // is read as an unknown subtype.
    const auto subtype = [&](const char* name) {
        CvSatSubtype* made = nullptr;
        EXPECT_EQ(factories.input.CreateSubtypeObjectFromName(name, made), 1000);
        std::unique_ptr<CvSatSubtype> owned(made);
        return owned ? AnswersOf(*owned) : ClassAnswers{};
    };
    // The numbers are the values of the tags themselves, from the class up to its base: exactsur
    // is 23 and may also be taken for spl_sur, 22, and the subtype base, 11. A tag inserted in the
    // middle of the enum shifts the later values and fails rows here. The lists also show what is
    // unrelated: tubesur casts to spl_sur, pipesur only to the base.
    const Row rows[] = {
        {AnswersOf(CvSatVarRadius()), CvSatTagVarRadius, "var_radius", {2}},
        {AnswersOf(CvSatVarCrossSection()), CvSatTagVarCrossSection, "var_cross_section", {3}},
        {AnswersOf(CvSatRadius()), CvSatTagRadius, "generic_radius", {4}},
        {AnswersOf(CvSatBlendSupportBase()), CvSatTagBlendSupportBase, "cv-blendsup", {5}},
        {AnswersOf(CvSatBlendSupportSurface()), CvSatTagBlendSupportSurface, "blendsupsur", {6, 5}},
        {AnswersOf(CvSatBlendSupportCurve()), CvSatTagBlendSupportCurve, "blendsupcur", {7, 5}},
        {AnswersOf(CvSatSummaryBSplineSurface()),
         CvSatTagSummaryBSplineSurface,
         "summary_bspline_surface",
         {8}},
        {AnswersOf(CvSatLawData()), CvSatTagLawData, "lawdata", {9}},
        {AnswersOf(CvSatLaw()), CvSatTagLaw, "law", {10}},
        {AnswersOf(CvSatSubtype()), CvSatTagSubtype, "internal_subtype_base", {11}},
        {subtype("int_cur"), CvSatTagSubtypeIntcur, "int_cur", {12, 11}},
        {subtype("exactcur"), CvSatTagSubtypeExactcur, "exactcur", {13, 12, 11}},
        {subtype("offsetintcur"), CvSatTagSubtypeOffsetIntcur, "offsetintcur", {14, 12, 11}},
        {subtype("surfintcur"), CvSatTagSubtypeIntintcur, "surfintcur", {15, 12, 11}},
        {subtype("parcur"), CvSatTagSubtypeParintcur, "parcur", {16, 12, 11}},
        {subtype("bldcur"), CvSatTagSubtypeBlendintcur, "bldcur", {17, 12, 11}},
        {subtype("surfcur"), CvSatTagSubtypeSurfintcur, "surfcur", {18, 12, 11}},
        {subtype("offintcur"), CvSatTagSubtypeOffintcur, "offintcur", {19, 12, 11}},
        {subtype("projcur"), CvSatTagSubtypeProjcur, "projcur", {20, 12, 11}},
        {subtype("lawintcur"), CvSatTagSubtypeLawintcur, "lawintcur", {21, 12, 11}},
        {subtype("spl_sur"), CvSatTagSubtypeSplsur, "spl_sur", {22, 11}},
        {subtype("exactsur"), CvSatTagSubtypeExactsur, "exactsur", {23, 22, 11}},
        {subtype("rotsur"), CvSatTagSubtypeRotsur, "rotsur", {24, 11}},
        {subtype("offsur"), CvSatTagSubtypeOffsur, "offsur", {25, 11}},
        {subtype("sumsur"), CvSatTagSubtypeSumsur, "sumsur", {26, 11}},
        {subtype("sweepsur"), CvSatTagSubtypeSweepsur, "sweepsur", {27, 11}},
        {subtype("tubesur"), CvSatTagSubtypeTubesur, "tubesur", {28, 22, 11}},
        {subtype("pipesur"), CvSatTagSubtypePipesur, "pipesur", {29, 11}},
        {subtype("skinsur"), CvSatTagSubtypeSkinsur, "skinsur", {30, 11}},
        {subtype("blendsur"), CvSatTagSubtypeBlendsur, "blendsur", {31, 11}},
        {subtype("rbblnsur"), CvSatTagSubtypeRollingBallBlendsur, "rbblnsur", {32, 31, 11}},
        {subtype("tapersur"), CvSatTagSubtypeTapersur, "tapersur", {33, 11}},
        {subtype("edgetapersur"), CvSatTagSubtypeEdgeTapersur, "edgetapersur", {34, 33, 11}},
        {subtype("swepttapersur"), CvSatTagSubtypeSweptTapersur, "swepttapersur", {35, 34, 33, 11}},
        {subtype("par_cur_abstract_base"),
         CvSatTagSubtypeParcur,
         "par_cur_abstract_base",
         {40, 11}},
        {subtype("exppc"), CvSatTagSubtypeExpParcur, "exppc", {41, 40, 11}},
        {subtype("imppc"), CvSatTagSubtypeImpParcur, "imppc", {42, 40, 11}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.answers.tag, row.tag);
        EXPECT_EQ(row.answers.name, row.name);
        // The rows list the class before its bases while AnswersOf gathers upwards, so {13, 12,
        // 11} has to become {11, 12, 13} before the comparison.
        std::vector<int> expected = row.casts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(row.answers.casts, expected);
    }
}

// Each subtype at every version where a layout changes and the one below it, in each of its
// approximation forms and, at versions 1900 to 1999, in both layouts of procedural curves: the
// braced text reads whole into the subtype's own class and writes the same tokens, and what is
// written reads and writes again identically.
TEST_F(SatSubtypesTest, EverySubtypeWritesItsTokensBackAtEachVersionThreshold) {
    std::set<std::string> seen;
    for (const std::string& name : sat_texts::kSubtypeNames) {
        for (const unsigned version : sat_texts::kThresholdVersions) {
            for (const auto& [level, tailFrom] : LevelsAndLayouts()) {
                // From version 2600 the subtype's number follows its name.
                const std::string text = "{ " + name + " " + sat_texts::If(version >= 2600, "0 ") +
                                         sat_texts::SubtypeFields(name, version, level, tailFrom) +
                                         "} ";
                // Different levels and layouts often spell the same text: int_cur gives one text
                // for all 6 pairs at version 102, and six texts at version 1900. The version is
                // part of the key because the same text must still be read at other versions.
                if (!seen.insert(std::to_string(version) + text).second)
                    continue;
                SCOPED_TRACE(std::to_string(version) + ": " + text);
                SatSubtypeInput read(text + "#", version);
                CvSatSubtype* subtype = nullptr;
                ASSERT_EQ(read.in.input.ReadSubtype(subtype), 1000);
                EXPECT_EQ(read.in.input.ReadTerminator(), 1000);
                EXPECT_EQ(subtype->GetTypeName(), name);
                EXPECT_NE(subtype->GetType(), CvSatTagSubtypeUnknown);
                SatTextOutput first(version);
                ASSERT_EQ(first->WriteSubtype(subtype), 1000);
                const std::string written = first.Text();
                // Compared by tokens, as blanks and line breaks may differ from the text built
                // above. The second pass compares two outputs of the writer, so there the text
                // itself must match.
                EXPECT_EQ(Tokens(written), Tokens(text));

                SatSubtypeInput again(written, version);
                ASSERT_EQ(again.in.input.ReadSubtype(subtype), 1000);
                SatTextOutput second(version);
                ASSERT_EQ(second->WriteSubtype(subtype), 1000);
                EXPECT_EQ(second.Text(), written);
            }
        }
    }
}

// Copies are deep: a copy writes what its source writes, also after the source is gone.
TEST_F(SatSubtypesTest, CopiesWriteTheSameTokensAndOutliveTheirSource) {
    for (const std::string& name : sat_texts::kSubtypeNames) {
        // Three stages of the layouts: at 300 skinned and swept surfaces have no laws yet, at 400
        // they have them but there is no level word, and 1300 has the level word and further
        // fields.
        for (const unsigned version : {300u, 400u, 1300u}) {
            SCOPED_TRACE(name + " at " + std::to_string(version));
            ReadSubtype read(name, sat_texts::SubtypeFields(name, version, sat_texts::Level::Full),
                             version);
            ASSERT_EQ(read.status, 1000);
            long status = 0;
            const std::string original = FieldsWritten(*read.subtype, version, status);
            ASSERT_EQ(status, 1000);
            CvSatSubtype* made = nullptr;
            ASSERT_EQ(read.subtype->MakeCopy(made), 1000);
            std::unique_ptr<CvSatSubtype> copy(made);
            // The source goes away before the copy is written, so a pointer shared between the two
            // would lead to freed memory here.
            read.subtype.reset();
            EXPECT_EQ(copy->GetTypeName(), name);
            EXPECT_EQ(FieldsWritten(*copy, version, status), original);
            EXPECT_EQ(status, 1000);
        }
    }
    SatTextInput lawText(sat_texts::Law(700) + "#", 700);
    auto law = std::make_unique<CvSatLaw>();
    ASSERT_EQ(law->Read(lawText.input), 1000);
    long status = 0;
    const std::string original = FieldsWritten(*law, 700, status);
    CvSatLaw* copied = nullptr;
    ASSERT_EQ(law->MakeCopy(copied), 1000);
    std::unique_ptr<CvSatLaw> copy(copied);
    law.reset();
    EXPECT_EQ(FieldsWritten(*copy, 700, status), original);
}

TEST_F(SatSubtypesTest, CopiesThatRunOutOfMemoryFailWholeAndLeakNothing) {
    // Read before the failures begin, so that they strike the copy and not the reading. A skinned
    // surface holds lists, curves, surfaces and laws for its sections, and so takes many
    // allocations to copy.
    ReadSubtype read("skinsur", sat_texts::SubtypeFields("skinsur", 700, sat_texts::Level::Summary),
                     700);
    ASSERT_EQ(read.status, 1000);
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned) {
        CvSatSubtype* copy = nullptr;
        const long status = read.subtype->MakeCopy(copy);
        // When no failure fired the copy has to succeed, and it belongs to this code, which
        // deletes it. When one fired, the caller must get 1002 and a null pointer, not a
        // half-built copy.
        if (!sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, 1000);
            delete copy;
            return;
        }
        EXPECT_EQ(status, 1002);
        EXPECT_EQ(copy, nullptr);
    });
    // Shows that failures were really met at more than ten points; with none, the checks for 1002
    // above would not have run at all.
    EXPECT_GT(failures, 10u);
}

// The fields land where the layouts put them.
TEST_F(SatSubtypesTest, FieldsReadIntoTheirPlaces) {
    {
        // Below version 500 the text has no level word and the Range argument has no effect, so
        // the full curve is read: 2 points with 3 coordinates make the 6 control values. The
        // second parameter curve is spelled nullbs and reads as a null pointer.
        ReadSubtype intcur("int_cur", sat_texts::Intcur(400, sat_texts::Level::Range), 400);
        ASSERT_EQ(intcur.status, 1000);
        const auto& record = static_cast<const CvSatSubtypeIntcur&>(*intcur.subtype);
        ASSERT_NE(record.fullApprox, nullptr);
        EXPECT_EQ(record.fullApprox->controlValues.size(), 6u);
        ASSERT_NE(record.pcurve1, nullptr);
        EXPECT_EQ(record.pcurve1->dimension, 2u);
        EXPECT_EQ(record.pcurve2, nullptr);
        EXPECT_EQ(record.parameterRange.end.Get(), 1.0);
    }
    {
        ReadSubtype intcur("int_cur", sat_texts::Intcur(700, sat_texts::Level::Summary), 700);
        ASSERT_EQ(intcur.status, 1000);
        const auto& record = static_cast<const CvSatSubtypeIntcur&>(*intcur.subtype);
        EXPECT_EQ(record.fullApprox, nullptr);
        ASSERT_NE(record.summaryApprox, nullptr);
        EXPECT_EQ(record.summaryApprox->knots.size(), 2u);
        EXPECT_EQ(CvText(record.approxWord), "w");
    }
    {
        ReadSubtype older("exactcur",
                          sat_texts::SubtypeFields("exactcur", 1200, sat_texts::Level::Full), 1200);
        ASSERT_EQ(older.status, 1000);
        EXPECT_EQ(static_cast<const CvSatSubtypeIntcur&>(*older.subtype).extraReal3, 3.0);
        // Files of versions 1900 to 1999 end the data either with a real and a two-dimensional
        // B-spline, followed by the exact range, or with the tail of later versions; each is
        // read as it stands and written back in its own layout, and a record made to be written
        // takes the earlier one.
        for (const unsigned version : {1900u, 1999u}) {
            SCOPED_TRACE(version);
            // Passing 2000 as the first version with the tail gives 1900 and 1999 the earlier
            // layout, because both are below it. The closing brace is added to the text because a
            // tail runs up to it.
            ReadSubtype earlier(
                "exactcur",
                sat_texts::SubtypeFields("exactcur", version, sat_texts::Level::Full, 2000) + "} ",
                version);
            ASSERT_EQ(earlier.status, 1000);
            const auto& record = static_cast<const CvSatSubtypeExactcur&>(*earlier.subtype);
            EXPECT_FALSE(record.tailLayout);
            EXPECT_EQ(record.extraReal3, 3.0);
            ASSERT_NE(record.extraPcurve, nullptr);
            EXPECT_EQ(record.exactRange.end.Get(), 1.0);
            EXPECT_EQ(CvText(record.tail.text), "");
            ReadSubtype tailed(
                "exactcur",
                sat_texts::SubtypeFields("exactcur", version, sat_texts::Level::Full) + "} ",
                version);
            ASSERT_EQ(tailed.status, 1000);
            const auto& later = static_cast<const CvSatSubtypeExactcur&>(*tailed.subtype);
            EXPECT_TRUE(later.tailLayout);
            // The tail is kept as text with the exact range, F 0 F 1, at its end, so the range is
            // not split out and exactRange stays without data.
            EXPECT_EQ(Tokens(CvText(later.tail.text)), sat_texts::kIntcurTail + "F 0 F 1 ");
            EXPECT_FALSE(later.exactRange.start.IsDataPresent());

            CvSatSubtypeExactcur made;
            made.approxLevel = "full";
            made.exactRange.start = 0.0;
            made.exactRange.end = 1.0;
            long status = 0;
            const std::string written = Tokens(FieldsWritten(made, version, status));
            EXPECT_EQ(status, 1000);
            EXPECT_TRUE(written.ends_with(" I I 0 0 0 0 nullbs F 0 F 1 ")) << written;
        }
        // From version 1900 what follows the discontinuities up to the closing brace is the
        // tail, the exact range included.
        ReadSubtype later("exactcur",
                          sat_texts::SubtypeFields("exactcur", 2600, sat_texts::Level::Full) + "} ",
                          2600);
        ASSERT_EQ(later.status, 1000);
        const auto& record = static_cast<const CvSatSubtypeExactcur&>(*later.subtype);
        ASSERT_NE(record.fullApprox, nullptr);
        EXPECT_EQ(record.fullApprox->controlValues.size(), 6u);
        EXPECT_EQ(Tokens(CvText(record.tail.text)), sat_texts::kIntcurTail + "F 0 F 1 ");
        EXPECT_FALSE(record.exactRange.start.IsDataPresent());
    }
    {
        ReadSubtype parcur("parcur", sat_texts::Intcur(104, sat_texts::Level::Full), 104);
        ASSERT_EQ(parcur.status, 1000);
        // The word that names the surface is in the text only from version 105; at 104 the record
        // answers first surface without being told.
        EXPECT_TRUE(static_cast<const CvSatSubtypeParintcur&>(*parcur.subtype).onFirstSurface);
        ReadSubtype later("parcur", sat_texts::Intcur(105, sat_texts::Level::Full) + "surf2 ", 105);
        ASSERT_EQ(later.status, 1000);
        EXPECT_FALSE(static_cast<const CvSatSubtypeParintcur&>(*later.subtype).onFirstSurface);
    }
    {
        ReadSubtype skin("skinsur", sat_texts::Skinsur(600, sat_texts::Level::Full), 600);
        ASSERT_EQ(skin.status, 1000);
        const auto& record = static_cast<const CvSatSubtypeSkinsur&>(*skin.subtype);
        EXPECT_TRUE(record.skinFlag);
        EXPECT_TRUE(record.arcLength);
        EXPECT_FALSE(record.perpendicular);
        EXPECT_EQ(record.sectionCount, 2);
        EXPECT_EQ(record.sectionReals5.size(), 2u);
        // Values are stored by field, not by section: sectionReals5 holds the fifth real of both
        // sections, so index 1 is the 5 of the second one.
        EXPECT_EQ(record.sectionReals5[1], 5.0);
        EXPECT_EQ(record.sectionWords.size(), 2u);
        EXPECT_EQ(record.extraCurves.size(), 1u);
        ASSERT_NE(record.splineData.fullApprox, nullptr);
    }
    {
        ReadSubtype blend("blendsur", sat_texts::Blendsur(700, sat_texts::Level::Summary), 700);
        ASSERT_EQ(blend.status, 1000);
        const auto& record = static_cast<const CvSatSubtypeBlendsur&>(*blend.subtype);
        EXPECT_EQ(record.firstSupport->GetType(), CvSatTagBlendSupportSurface);
        EXPECT_EQ(record.secondSupport->GetType(), CvSatTagBlendSupportCurve);
        EXPECT_FALSE(record.firstRadius.varRadius.calibrated);
        EXPECT_TRUE(record.secondRadius.varRadius.calibrated);
        EXPECT_EQ(record.secondRadius.varRadius.secondValue, 4.0);
        EXPECT_EQ(record.finalInt, 6);
    }
    {
        ReadSubtype law("lawintcur",
                        sat_texts::SubtypeFields("lawintcur", 700, sat_texts::Level::Full), 700);
        ASSERT_EQ(law.status, 1000);
        const auto& record = static_cast<const CvSatSubtypeLawintcur&>(*law.subtype);
        // The text EDGE makes the law itself carry a curve, two numbers and, above version 500, a
        // text, here abc. Its three items follow, and the second of them is an edge with a curve
        // of its own.
        EXPECT_EQ(CvText(record.law.text), "EDGE");
        ASSERT_EQ(record.law.lawData.size(), 3u);
        EXPECT_EQ(record.law.lawData[0].data->transf.translation.z, 2.0);
        EXPECT_NE(record.law.lawData[1].data->edgeCurve, nullptr);
        EXPECT_EQ(CvText(record.law.edgeText), "abc");
        ASSERT_EQ(record.laws.size(), 2u);
        EXPECT_EQ(CvText(record.laws[1].law->text), "y");
    }
    {
        // Spelled by hand to give the two directions as numbers, where SubtypeFields writes
        // reversed and forward: 1 reads as reversed and 0 as not reversed.
        ReadSubtype offset("offsur",
                           sat_texts::Surface(700) + "2 1 0 " +
                               sat_texts::Splsur(700, sat_texts::Level::Full),
                           700);
        ASSERT_EQ(offset.status, 1000);
        const auto& record = static_cast<const CvSatSubtypeOffsur&>(*offset.subtype);
        EXPECT_TRUE(record.baseReversed);
        EXPECT_FALSE(record.secondReversed);
    }
}

// What the layouts cannot hold is refused with 1001, in either direction; counts from the file
// never size a list beyond what the input holds.
TEST_F(SatSubtypesTest, WhatTheLayoutsCannotHoldIsRefused) {
    struct Case {
        const char* name;
        unsigned version;
        std::string fields;
    };
    // The cases are of several kinds. Some use a name that the layout does not allow: cv-blendsup
    // as a support, ELLIPTIC as a cross-section. One has a radius at version 199, below the first
    // version that takes it. Some counts are negative, such as -1 laws, and some are far above
    // what follows, such as 2000000000 laws with a single law in the text; the answer must still
    // be 1001 and not 1002 for exhausted memory. Others simply stop before their fields are
    // complete.
    const Case cases[] = {
        {"blendsur", 700, "s1 blendsupsur null_surface null_curve nullbs 0 0 0 s2 cv-blendsup "},
        {"blendsur", 199,
         "s1 blendsupsur null_surface null_curve nullbs 0 0 0 s2 blendsupsur null_surface "
         "null_curve nullbs 0 0 0 null_curve 1 2 ONE_RADIUS calibrated 1 2 "},
        {"blendsur", 700,
         "s1 blendsupsur null_surface null_curve nullbs 0 0 0 s2 blendsupsur null_surface "
         "null_curve nullbs 0 0 0 null_curve 1 2 x ELLIPTIC "},
        {"lawintcur", 700, sat_texts::Intcur(700, sat_texts::Level::Full) + "8 null_law -1 "},
        {"lawintcur", 700,
         sat_texts::Intcur(700, sat_texts::Level::Full) + "8 null_law 2000000000 8 null_law "},
        {"offsetintcur", 700,
         sat_texts::Intcur(700, sat_texts::Level::Full) + sat_texts::Curve(700) +
             "1 2 0 0 1 1 x -3 "},
        {"skinsur", 700, "TRUE ARC SKIN -2 "},
        {"skinsur", 700, "TRUE ARC SKIN 2147483647 1 2 3 4 5 "},
        {"skinsur", 700, "TRUE ARC SKIN 0 -1 "},
        {"rbblnsur", 3100,
         "@11 blendsupsur null_surface null_curve nullbs 0 0 0 @11 blendsupsur null_surface "
         "null_curve nullbs 0 0 0 43 "},
        {"int_cur", 3100, "summary 3 2 0 "},
        {"spl_sur", 700, "summary -1 "},
        {"spl_sur", 700, "summary 2 0 1 1500000000 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(ReadSubtype(c.name, c.fields, c.version).status, 1001);
    }

    // A radius needs version 200 and a cross-section a known kind, also when written.
    CvSatRadius radius;
    long status = 0;
    FieldsWritten(radius, 199, status);
    EXPECT_EQ(status, 1001);
    CvSatVarCrossSection section;
    section.crossSectionKind = "ELLIPTIC";
    ASSERT_EQ(section.crossSectionKind.IsOkay(), 1000);
    // The kind is written before it is refused, so the output may hold text even though Write
    // failed; only the status tells whether the output is complete.
    EXPECT_EQ(FieldsWritten(section, 700, status), "ELLIPTIC ");
    EXPECT_EQ(status, 1001);

    // A law item or list entry that holds nothing cannot be written.
    CvSatLawWrapper empty;
    FieldsWritten(empty, 700, status);
    EXPECT_EQ(status, 1001);
    CvSatLaw law;
    law.text = "x";
    ASSERT_EQ(law.text.IsOkay(), 1000);
    // The count says one item while lawData holds none, so Write has to notice the mismatch before
    // it reaches for the item.
    law.lawCount = 1;
    FieldsWritten(law, 700, status);
    EXPECT_EQ(status, 1001);

    // A skinned surface read before version 400 has no laws to write at 400.
    ReadSubtype skin("skinsur", sat_texts::Skinsur(300, sat_texts::Level::Full), 300);
    ASSERT_EQ(skin.status, 1000);
    // The layout follows the version of the output and not that of the read, so the same record
    // succeeds at 300 and fails at 400.
    FieldsWritten(*skin.subtype, 300, status);
    EXPECT_EQ(status, 1000);
    FieldsWritten(*skin.subtype, 400, status);
    EXPECT_EQ(status, 1001);
}

// Definitions nested in subtypes count toward the reader's nesting limit.
TEST_F(SatSubtypesTest, DeeplyNestedSubtypesEndWithAStatus) {
    std::string nested = "straight 0 0 0 1 0 0 I I ";
    // Each turn makes the text so far the base curve of an offsetintcur, which sits in an intcurve
    // of its own, so curves and subtypes contain each other 400 levels deep. The numbers and two
    // null laws after the nested curve complete the fields of that level, which leaves the depth
    // as the thing to refuse.
    for (int depth = 0; depth < 400; ++depth) {
        nested = "intcurve forward { offsetintcur " +
                 sat_texts::Intcur(700, sat_texts::Level::Range) + nested +
                 "1 2 0 0 1 8 null_law 8 null_law } I I ";
    }
    SatSubtypeInput read(nested, 700);
    CvSatCurveBase* curve = nullptr;
    EXPECT_EQ(read.in.input.ReadCurve(curve), 1001);
    delete curve;
}

} // namespace

namespace {

class SatSubtypeCorpusTest : public CvTest, public ::testing::WithParamInterface<const char*> {};

// A file of every subtype kind reads without an unknown record or subtype and writes the same
// tokens back, twice over.
TEST_P(SatSubtypeCorpusTest, EveryRecordAndSubtypeIsKnownAndWritesBackTokenForToken) {
    const std::string original = CvReadWholeFile(std::string(SX_FIXTURES_DIR "/") + GetParam());
    std::string text = original;
    // The first round reads the fixture and the second reads what the first wrote. Both are
    // compared with the original, so a change that appears only on rewritten text is caught too.
    for (int round = 0; round < 2; ++round) {
        SatTextInput in(text);
        CvSatFile file;
        ASSERT_EQ(file.Read(in.input), 1000);
        ::testing::internal::CaptureStdout();
        // EXPECT and not ASSERT, so that the capture is ended on the next line even after a
        // failure; gtest permits one stdout capture at a time. Unknown types would be printed by
        // the report, so the captured text must stay empty.
        EXPECT_EQ(file.ReportUnknownEntityTypes(), 1000);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        SatTextOutput output;
        ASSERT_EQ(file.Write(*output), 1000);
        text = output.Text();
        EXPECT_EQ(Tokens(text), Tokens(original));
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, SatSubtypeCorpusTest,
                         ::testing::Values("sat_subtypes_v106.sat", "sat_subtypes_v400.sat",
                                           "sat_subtypes_v700.sat", "sat_subtypes_v1100.sat"));

// Later writers spell a rolling-ball blend with an integer and a real after its supports, its
// centre and contact curves, the spine and a logical before its last integer, and give a summary
// curve's degree before its knots; both are read field for field, and written back so.
TEST(SatLaterLayoutsTest, RollingBallBlendAndItsBlendCurveReadInFull) {
    std::string text = CvReadWholeFile(SX_FIXTURES_DIR "/sat_rolling_ball_blend_v3100.sat");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SatTextInput in(text);
        CvSatFile file;
        ASSERT_EQ(file.Read(in.input), 1000);
        // Records are fetched by number, 0 for the spline surface and 1 for the curve below, so
        // the fixture has to keep these two in that order.
        const CvSatEntitySpline* surface = CvSatEntitySpline::Get(file, 0);
        ASSERT_NE(surface, nullptr);
        ASSERT_NE(surface->spline.subtype, nullptr);
        ASSERT_EQ(surface->spline.subtype->GetType(), CvSatTagSubtypeRollingBallBlendsur);
        const auto& blend = static_cast<const CvSatSubtypeBlendsur&>(*surface->spline.subtype);
        EXPECT_TRUE(blend.laterLayout);
        EXPECT_EQ(blend.supportInt, 43);
        for (const CvSatCurveBase* curve :
             {blend.blendCurve.get(), blend.firstContactCurve.get(), blend.secondContactCurve.get(),
              blend.extraCurve.get(), blend.spineCurve.get()})
            EXPECT_NE(curve, nullptr);
        EXPECT_EQ(blend.firstReal, -1.0);
        EXPECT_EQ(CvText(blend.radiusKind), "no_radius");
        EXPECT_TRUE(blend.finalLogical);
        EXPECT_EQ(blend.finalInt, 1);
        EXPECT_EQ(CvText(blend.splineData.approxLevel), "summary");
        EXPECT_EQ(blend.splineData.summaryApprox.vKnots.size(), 2u);

        const CvSatEntityIntcurve* edgeCurve = CvSatEntityIntcurve::Get(file, 1);
        ASSERT_NE(edgeCurve, nullptr);
        ASSERT_EQ(edgeCurve->intcurve.subtype->GetType(), CvSatTagSubtypeBlendintcur);
        const auto& bldcur = static_cast<const CvSatSubtypeIntcur&>(*edgeCurve->intcurve.subtype);
        EXPECT_TRUE(bldcur.summaryDegreeLayout);
        // The degree stands before the count of knots: summary 1 2 opens a curve of degree 1 with
        // 2 knots, where the earlier layout would take the 1 as the count. The flag tells the two
        // layouts apart.
        EXPECT_EQ(bldcur.summaryDegree, 1);
        ASSERT_NE(bldcur.summaryApprox, nullptr);
        EXPECT_EQ(bldcur.summaryApprox->knots.size(), 2u);
        EXPECT_EQ(CvText(bldcur.approxWord), "OPEN");
        EXPECT_EQ(bldcur.surface1->GetType(), CvSatTagSurfaceSpline);
        EXPECT_NE(bldcur.pcurve2, nullptr);
        SatTextOutput output;
        ASSERT_EQ(file.Write(*output), 1000);
        // The next round runs all the checks above on the text written here, and that is what
        // shows both records being written back in the later layout.
        text = output.Text();
    }
}

} // namespace
