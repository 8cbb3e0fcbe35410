/*
 * Checks how a chain of attributes passed with a point ends up in an IGES model: as fields of the
 * point's directory entry, as entities written ahead of it, or as pointers after its coordinates.
 * Small factories build single attributes, Link joins them into one owned chain, and a table test
 * writes each chain to a fresh model and compares entities, directory entry and parameters. The
 * other tests look at the values inside attribute entities, the line weight figures of the global
 * section and the file text of labels. The n-th entity has directory number 2n - 1, and the
 * expected pointers rest on that.
 */
#include "iges_creator_fixture.h"
#include "recording_logger.h"

#include "CvIgesWriter.h"
#include "CvNlibObjectAttributes.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <sstream>

using ::testing::ElementsAreArray;

namespace {

using Chain = std::vector<CvNlibAttribute*>;

CvNlibAttribute* NameAttribute(const char* text) {
    auto* a = new CvNlibNameProperty;
    EXPECT_EQ(a->SetName(CvStdString(text)), 1000);
    return a;
}

CvNlibAttribute* Comment(const char* text) {
    auto* a = new CvNlibCommentProperty;
    EXPECT_EQ(a->SetComment(CvStdString(text)), 1000);
    return a;
}

CvNlibAttribute* LevelsAttribute(std::initializer_list<long> numbers) {
    CvStdVector<long> list;
    for (long n : numbers)
        list.push_back(n);
    // The status is asked for once after the loop, since the single push_back calls are not
    // checked.
    EXPECT_EQ(CvIsOkay(list), 1000);
    auto* a = new CvNlibLevel;
    EXPECT_EQ(a->SetLevels(list), 1000);
    return a;
}

CvNlibAttribute* Weight(double w) {
    auto* a = new CvNlibLineWeight;
    a->SetLineWeight(w);
    return a;
}

CvNlibAttribute* Font(long pattern) {
    auto* a = new CvNlibLineFont;
    a->SetLineFont(pattern);
    return a;
}

CvNlibAttribute* LabelAttribute(const char* text, long number) {
    auto* a = new CvNlibLabel;
    EXPECT_EQ(a->SetLabel(CvStdString(text), number), 1000);
    return a;
}

CvNlibAttribute* DoublesAttribute(unsigned tag, std::initializer_list<double> values) {
    CvStdVector<double> list;
    for (double v : values)
        list.push_back(v);
    EXPECT_EQ(CvIsOkay(list), 1000);
    auto* a = new CvNlibDoublesProperty;
    EXPECT_EQ(a->SetDoubles(tag, list), 1000);
    return a;
}

// Turns a quarter about z and then moves by (x, y, z). The turn makes the matrix unsymmetric, so
// rows swapped with columns would show in the written values.
CvNlibAttribute* Move(double x, double y, double z) {
    const double orientation[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    const double position[3] = {x, y, z};
    return new CvNlibTransformProperty(orientation, position);
}

// The attributes linked in order; the first owns the rest.
std::unique_ptr<CvNlibAttribute> Link(const Chain& attributes) {
    // Starts at 1 because the head is the object the others are added to. An empty chain gives a
    // null pointer, which the writer gets as its attribute argument.
    for (std::size_t i = 1; i < attributes.size(); ++i)
        attributes[0]->AddAttribute(attributes[i]);
    return std::unique_ptr<CvNlibAttribute>(attributes.empty() ? nullptr : attributes[0]);
}

// What one chain gives: the entities before the point, the point's directory fields and the
// values that follow its coordinates.
struct Fields {
    int color = 0;
    // 0 means the chain sets no level, and the test then expects the writer's own level 11. A
    // negative number is the negated directory number of a level list entity.
    int level = 0;
    // Unlike colour and level, this pointer is positive: 1 names the matrix entity with directory
    // number 1.
    int transform = 0;
    int weight = 0;
    int font = 0;
    int blank = 0;
    const char* label = "";
    int subscript = 0;
};

struct Case {
    const char* name;
    // A function rather than a finished chain, so the attributes are made only when the case runs
    // and Link's result owns them from then on.
    std::function<Chain()> chain;
    std::vector<std::pair<int, int>> before;
    Fields fields;
    // Empty when no property entity is written. Otherwise a 0, the number of properties and their
    // directory numbers: {0, 3, 1, 3, 5} names three properties at 1, 3 and 5.
    std::vector<double> trailing;
};

TEST_F(IgesCreatorTest, AttributeChainsBecomeDirectoryFieldsAndEntities) {
    const std::vector<Case> cases = {
        {"none", [] { return Chain{}; }, {}, {}, {}},
        {"standard red", [] { return Chain{new CvNlibColor(100, 0, 0)}; }, {}, {.color = 2}, {}},
        {"nearly red", [] { return Chain{new CvNlibColor(99.9995, 0, 0)}; }, {}, {.color = 2}, {}},
        {"cyan", [] { return Chain{new CvNlibColor(0, 100, 100)}; }, {}, {.color = 7}, {}},
        {"grey", [] { return Chain{new CvNlibColor(50, 50, 50)}; }, {{314, 0}}, {.color = -1}, {}},
        {"last colour wins",
         [] {
             // The grey still leaves its 314 entity behind, although the standard blue after it
             // decides the point's colour field.
             return Chain{new CvNlibColor(50, 50, 50), new CvNlibColor(0, 0, 100)};
         },
         {{314, 0}},
         {.color = 4},
         {}},
        {"one level", [] { return Chain{LevelsAttribute({7})}; }, {}, {.level = 7}, {}},
        {"two levels",
         [] {
             // The directory field holds one number, so two levels need a 406 form 1 list, at
             // directory number 1 and pointed to as -1. A single negative level also needs the
             // list, because a negative field reads as a pointer.
             return Chain{LevelsAttribute({7, 9})};
         },
         {{406, 1}},
         {.level = -1},
         {}},
        {"negative level",
         [] { return Chain{LevelsAttribute({-3})}; },
         {{406, 1}},
         {.level = -1},
         {}},
        {"no level", [] { return Chain{LevelsAttribute({})}; }, {}, {}, {}},
        {"last level wins",
         [] {
             return Chain{LevelsAttribute({4, 5}), LevelsAttribute({8})};
         },
         {{406, 1}},
         {.level = 8},
         {}},
        {"thin line", [] { return Chain{Weight(0.0004)}; }, {}, {.weight = 1}, {}},
        {"wide line", [] { return Chain{Weight(2.5)}; }, {}, {.weight = 2500}, {}},
        {"font 6", [] { return Chain{Font(6)}; }, {}, {}, {}},
        {"font 3", [] { return Chain{Font(3)}; }, {}, {.font = 3}, {}},
        {"blanked", [] { return Chain{new CvNlibBlankedProperty}; }, {}, {.blank = 1}, {}},
        {"label",
         [] { return Chain{LabelAttribute("AXIS", 4)}; },
         {},
         {.label = "AXIS", .subscript = 4},
         {}},
        {"long label",
         [] { return Chain{LabelAttribute("LONGLABELTEXT", 2)}; },
         {},
         {.label = "LONGLABE", .subscript = 2},
         {}},
        {"transform", [] { return Chain{Move(1, 2, 3)}; }, {{124, 0}}, {.transform = 1}, {}},
        {"not written",
         [] {
             // These two leave no trace: no entity, no changed field and no trailing pointer.
             return Chain{new CvNlibIdProperty, new CvNlibExplodedProperty};
         },
         {},
         {},
         {}},
        {"names and comment",
         [] {
             return Chain{NameAttribute("bolt"), Comment("steel"), NameAttribute("M8")};
         },
         {{406, 15}, {406, 7222}, {406, 15}},
         {},
         {0, 3, 1, 3, 5}},
        {"doubles",
         [] {
             // The tag 5001 becomes the form number of the 406 entity.
             return Chain{DoublesAttribute(5001, {1.5, 2.5})};
         },
         {{406, 5001}},
         {},
         {0, 1, 1}},
        {"directory entities first",
         [] {
             // The name comes first in the chain but is written last: colour, matrix and level
             // list take 1, 3 and 5, and the property gets 7.
             return Chain{NameAttribute("n"), new CvNlibColor(10, 20, 30), Move(0, 0, 1),
                          LevelsAttribute({1, 2})};
         },
         {{314, 0}, {124, 0}, {406, 1}, {406, 15}},
         {.color = -1, .level = -5, .transform = 3},
         {0, 1, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case makes directory numbers start at 1 again, as the table's
        // pointers expect.
        CvIgesFile model;
        CvNlibIgesCreator writer(model, kTolerance);
        ASSERT_EQ(writer.Prelude(CvStdString("a.igs")), 1000);
        writer.SetLevel(11);
        const std::unique_ptr<CvNlibAttribute> chain = Link(c.chain());
        const point p{1, 2, 3};
        unsigned de = 0;
        ASSERT_EQ(writer.WritePoint(&p, 0, 0, chain.get(), de), 1000);

        std::vector<std::pair<int, int>> expected = c.before;
        expected.emplace_back(116, 0);
        std::vector<std::pair<int, int>> written;
        for (auto* pair = model.BeginDirectory(); pair != model.EndDirectory(); ++pair)
            written.emplace_back(pair->second->entityType, pair->second->formNumber);
        EXPECT_EQ(written, expected);
        // The point comes after its attribute entities: with three of them it is the fourth
        // entity, at 2 * 3 + 1 = 7.
        ASSERT_EQ(de, 2 * c.before.size() + 1);

        CvIgesDirectoryEntry fields;
        fields.entityType = 116;
        fields.colorNumber = c.fields.color;
        fields.level = c.fields.level == 0 ? 11 : c.fields.level;
        fields.transformationMatrix = c.fields.transform;
        fields.lineWeightNumber = c.fields.weight;
        fields.lineFontPattern = c.fields.font;
        fields.blankStatus = c.fields.blank;
        fields.entityLabel = c.fields.label;
        ASSERT_EQ(fields.entityLabel.IsOkay(), 1000);
        fields.entitySubscriptNumber = c.fields.subscript;
        // Compares the entry as a whole, so fields left alone above are expected to keep their
        // defaults.
        EXPECT_TRUE(model.GetDirectory(de) == fields);

        std::vector<double> values{116, 1, 2, 3};
        values.insert(values.end(), c.trailing.begin(), c.trailing.end());
        const CvFreeFormattedData& data = model.GetParameters(de);
        // Must stop the case on a mismatch, because the loop below indexes the parameters by the
        // expected size.
        ASSERT_EQ(data.Size(), values.size());
        for (unsigned i = 0; i < values.size(); ++i)
            EXPECT_EQ(data.GetTag(i) == CvFFDReal ? data.GetReal(i) : data.GetInteger(i),
                      values[i]);
    }
}

TEST_F(IgesCreatorTest, AttributeEntitiesCarryTheirValues) {
    const std::unique_ptr<CvNlibAttribute> chain =
        Link({new CvNlibColor(50, 25, 75), LevelsAttribute({7, -9}), Move(4, 5, 6),
              NameAttribute("bolt"), Comment("steel"), DoublesAttribute(5002, {0.5})});
    // Sets the writer's current colour, which shows on the colour entity itself below, while the
    // point's own colour comes from the chain.
    creator.SetColor(6);
    const point p{0, 0, 0};
    unsigned de = 0;
    ASSERT_EQ(creator.WritePoint(&p, 0, 0, chain.get(), de), 1000);

    ExpectValuesNear(Values(1), {314, 50, 25, 75, 0});
    // The defaulted last parameter also reads as 0 in the values above, so only its tag tells it
    // from a written 0.
    EXPECT_EQ(file.GetParameters(1).GetTag(4), CvFFDDefault);
    EXPECT_EQ(Entry(1).entityUseFlag, 2);
    EXPECT_EQ(Entry(1).colorNumber, 6);
    ExpectValuesNear(Values(3), {406, 2, 7, -9});
    // The matrix goes out row by row, each row followed by its part of the translation: 0, -1, 0
    // and then 4.
    ExpectValuesNear(Values(5), {124, 0, -1, 0, 4, 1, 0, 0, 5, 0, 0, 1, 6});
    EXPECT_STREQ(Text(7, 2).c_str(), "bolt");
    EXPECT_EQ(Values(7)[1], 1.0);
    EXPECT_STREQ(Text(9, 2).c_str(), "steel");
    ExpectValuesNear(Values(11), {406, 1, 0.5});
    EXPECT_EQ(Entry(11).formNumber, 5002);
    // Only name, comment and doubles are listed after the coordinates. Colour, levels and matrix,
    // at 1, 3 and 5, are reached through the directory fields below.
    ExpectValuesNear(Values(13), {116, 0, 0, 0, 0, 3, 7, 9, 11});
    EXPECT_EQ(Entry(13).colorNumber, -1);
    EXPECT_EQ(Entry(13).level, -3);
    EXPECT_EQ(Entry(13).transformationMatrix, 5);
}

TEST_F(IgesCreatorTest, LineWeightsRaiseTheGlobalGradationsOnly) {
    const std::unique_ptr<CvNlibAttribute> thin = Link({Weight(0.0004)});
    const std::unique_ptr<CvNlibAttribute> wide = Link({Weight(2.5)});
    const std::unique_ptr<CvNlibAttribute> middle = Link({Weight(1.25)});
    const point p{0, 0, 0};
    unsigned de = 0;
    // A reference, so each check below sees the global section as the latest write left it.
    const CvIgesGlobalSection& global = file.GetGlobalSection();
    ASSERT_EQ(creator.WritePoint(&p, 0, 0, thin.get(), de), 1000);
    // 0.0004 is less than half a thousandth, yet it gives weight number 1, since 0 would mean no
    // weight set.
    EXPECT_EQ(global.lineWeightGradations, 1);
    EXPECT_EQ(global.maxLineWidth, 1.0);
    ASSERT_EQ(creator.WritePoint(&p, 0, 0, wide.get(), de), 1000);
    EXPECT_EQ(global.lineWeightGradations, 2500);
    EXPECT_DOUBLE_EQ(global.maxLineWidth, 2.5);
    ASSERT_EQ(creator.WritePoint(&p, 0, 0, middle.get(), de), 1000);
    EXPECT_EQ(Entry(de).lineWeightNumber, 1250);
    // Weight 1.25 gives number 1250, below the 2500 already reached, and the gradations must not
    // drop, or the earlier wide line's number would exceed them.
    EXPECT_EQ(global.lineWeightGradations, 2500);
}

// A label longer than its field is cut, so the file stays writable; a number too wide for its
// columns is still refused by the writer.
TEST_F(IgesCreatorTest, LongLabelsAreCutButWideNumbersStillRefuseTheFile) {
    const std::unique_ptr<CvNlibAttribute> label = Link({LabelAttribute("CYLINDERHEAD", 1)});
    const point p{0, 0, 0};
    unsigned de = 0;
    ASSERT_EQ(creator.WritePoint(&p, 0, 0, label.get(), de), 1000);
    sx::test::RecordingLogger logger;
    {
        std::ostringstream out;
        CvIgesFileWriter writer(file, out, logger);
        EXPECT_EQ(writer.Write(), 1000);
        // The label and the subscript fill eight columns each, followed by D and the line's
        // sequence number: CYLINDERHEAD keeps its first eight letters, and 1 is set to the right.
        EXPECT_NE(out.str().find("CYLINDER       1D      2"), std::string::npos);
    }
    // Nine digits do not fit the eight columns of the subscript. The file was written successfully
    // just before, so the refusal comes from this added point.
    const std::unique_ptr<CvNlibAttribute> subscript = Link({LabelAttribute("S", 123456789)});
    ASSERT_EQ(creator.WritePoint(&p, 0, 0, subscript.get(), de), 1000);
    std::ostringstream out;
    CvIgesFileWriter writer(file, out, logger);
    EXPECT_EQ(writer.Write(), 1001);
}

} // namespace
