// Size and line thickness files: what each kind of line reads as, lists that
// save and load back, the fixed capacity, long lines and paths, unwritable
// files, and the settings record's files and unit-dependent defaults.
#include "RafterKitFixture.h"

#include "FramerData.h"

#include <fstream>

using namespace data;

namespace {

class SizeTablesTest : public RafterKitTest {
protected:
    // Changes the host preference that gives numbers without a suffix their unit, so it has to be
    // called before the list is loaded.
    void SetUnitsPerInch(double unitsPerInch) { host_.Prefs().SetUnitsPerInch(unitsPerInch); }

    void WriteFile(const char* name, const std::string& text) {
        // The fixture leaves the data folder uncreated, which the test for unwritable files
        // depends on. Calling this when the folder already exists does no harm.
        std::filesystem::create_directories(DataFolder());
        // Binary mode keeps CR and LF exactly as the case spells them, and the temporary stream
        // closes at the end of the statement, so the file is complete before a list reads it.
        std::ofstream(DataFolder() / name, std::ios::binary) << text;
    }

    std::string ReadFile(const char* name) {
        std::ifstream in(DataFolder() / name, std::ios::binary);
        // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as
        // an empty string, so a comparison fails instead of the helper.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Compares exactly, without a tolerance: a number read from text gives the same double as the same
// literal in the source.
bool SamePair(const tagSizePair& a, const tagSizePair& b) {
    return a.widthUnitsPerInch == b.widthUnitsPerInch && a.width == b.width &&
           a.depthUnitsPerInch == b.depthUnitsPerInch && a.depth == b.depth;
}

constexpr double kMM = kMillimetreUnitsPerInch;
constexpr double kIN = kInchUnitsPerInch;
constexpr double kFT = kFootUnitsPerInch;

TEST_F(SizeTablesTest, SizeFilesReadAsThePairsTheyHold) {
    struct Case {
        const char* what;
        double documentUnitsPerInch;
        std::string text;
        std::vector<tagSizePair> pairs;
    };
    // A line without a separator fills only the depth and leaves the width 0, as in 90mm. Reading
    // a number stops at the first character that does not fit, so 2X4 gives a depth of 2 and 1.5e1
    // gives 15. A number without a suffix takes the document's unit, which is why each case names
    // one.
    const Case cases[] = {
        {"CR LF in an inch document",
         kIN,
         "2x4\r\n2x6\r\n2x8\r\n",
         {{kIN, 2, kIN, 4}, {kIN, 2, kIN, 6}, {kIN, 2, kIN, 8}}},
        {"LF, blanks before units, no 'x'",
         kMM,
         "38 mm x 140 mm\n90mm\n",
         {{kMM, 38, kMM, 140}, {kMM, 0, kMM, 90}}},
        {"blank lines add nothing", kMM, "\n\r\n2x4\n\n\r\r", {{kMM, 2, kMM, 4}}},
        {"a last line without line end is not stored", kMM, "2x4\n2x6", {{kMM, 2, kMM, 4}}},
        {"unit suffixes in both cases",
         kMM,
         "38MM x 89Mm\n2IN x 4in\n1Ft x 2fT\n3\" x 4'\n1cm x 2DM\n3m x 4M\n",
         {{kMM, 38, kMM, 89},
          {kIN, 2, kIN, 4},
          {kFT, 1, kFT, 2},
          {kIN, 3, kFT, 4},
          {kCentimetreUnitsPerInch, 1, kDecimetreUnitsPerInch, 2},
          {kMetreUnitsPerInch, 3, kMetreUnitsPerInch, 4}}},
        {"an upper-case X does not split", kFT, "2X4\n", {{kFT, 0, kFT, 2}}},
        {"an 'x' starting a segment is a character", kMM, "x5\n", {{kMM, 0, kMM, 0}}},
        {"unreadable numbers give 0", kIN, "abc x -\n", {{kIN, 0, kIN, 0}}},
        {"numbers as the C library reads them", kMM, "  +1.5e1x.5\n", {{kMM, 15, kMM, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUnitsPerInch(c.documentUnitsPerInch);
        WriteFile("Rafter Sizes.txt", c.text);
        tagSizeList list;
        list.SetFile("Rafter Sizes.txt");
        // Lies beyond the entries of every case, so the check also shows that loading does not
        // pull an index out of range back into the list.
        list.selected = 7;
        ASSERT_TRUE(list.Load());
        EXPECT_EQ(list.selected, 7) << "loading never changes selected";
        // Must stop the case on a mismatch, because the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(list.count, c.pairs.size());
        for (size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_TRUE(SamePair(list.entries[i], c.pairs[i]))
                << i << ": " << list.entries[i].Format() << " " << list.entries[i].width;
        }
    }
}

TEST_F(SizeTablesTest, ThicknessFilesReadAndFormat) {
    // A number without a suffix is read as mils, whatever the document's unit. The last line
    // splits at its x like a size line, and only the part after it is kept, so 1x2mm is 2mm.
    WriteFile("Line Thicknesses.txt", "0.5mm\r\n14pts\r\n3\r\n2 MILS\n7PTS\n1x2mm\n");
    tagLineThicknessList list;
    list.SetFile("Line Thicknesses.txt");
    EXPECT_EQ(list.selected, -1);
    list.LoadForAttributes();
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"0.50mm", tagLineThickness::kMillimetres}, {"14pts", tagLineThickness::kPoints},
        {"3mils", tagLineThickness::kMils},         {"2mils", tagLineThickness::kMils},
        {"7pts", tagLineThickness::kPoints},        {"2mm", tagLineThickness::kMillimetres}};
    ASSERT_EQ(list.count, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.entries[i].Format(), expected[i].first);
        EXPECT_EQ(list.entries[i].unit, expected[i].second);
    }
    // The class thickness is the position just past the last entry, so with six entries at 0 to 5
    // it is 6. The list for the missing file below has one entry and therefore ends up at 1.
    EXPECT_EQ(list.selected, 6) << "unset becomes the class thickness";
    // A unit number outside the known ones prints the value without a suffix.
    tagLineThickness odd{4, 9};
    EXPECT_EQ(odd.Format(), "4");

    tagLineThicknessList missing;
    missing.SetFile("No Such File.txt");
    // Without a file the list is not left empty: it gets a single entry of 1 mil.
    missing.LoadForAttributes();
    ASSERT_EQ(missing.count, 1u);
    EXPECT_EQ(missing.entries[0].Format(), "1mils");
    EXPECT_EQ(missing.selected, 1);
}

TEST_F(SizeTablesTest, PairsFormatEachDimensionByItself) {
    struct Case {
        tagSizePair pair;
        const char* text;
    };
    // Whole numbers print without decimals and others with two, decided for each dimension alone,
    // so 2.126 becomes 2.13. A units-per-inch value that matches no known unit, such as 3.0, gets
    // no suffix. A whole number as large as 1e12 still prints its two decimals.
    const Case cases[] = {
        {{kIN, 2, kIN, 4}, "2\" x 4\""},
        {{kMM, 38, kMM, 89}, "38mm x 89mm"},
        {{kIN, 1.5, kIN, 3.5}, "1.50\" x 3.50\""},
        {{kIN, 2, kIN, 7.25}, "2\" x 7.25\""},
        {{kIN, 2.5, kIN, 7}, "2.50\" x 7\""},
        {{kFT, 1, kCentimetreUnitsPerInch, 2.126}, "1' x 2.13cm"},
        {{3.0, 1, kMetreUnitsPerInch, -0.5}, "1 x -0.50m"},
        {{kMM, 1e12, kMM, 1}, "1000000000000.00mm x 1mm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pair.Format(), c.text);
    // The setters take millimetres but keep the pair's units: 127 becomes 5 in the inch width and
    // stays 127 in the millimetre depth.
    tagSizePair pair{kIN, 2, kMM, 50.8};
    EXPECT_DOUBLE_EQ(pair.WidthInMillimetres(), 50.8);
    EXPECT_DOUBLE_EQ(pair.DepthInMillimetres(), 50.8);
    pair.SetWidthFromMillimetres(127);
    EXPECT_DOUBLE_EQ(pair.width, 5);
    pair.SetDepthFromMillimetres(127);
    EXPECT_DOUBLE_EQ(pair.depth, 127);
}

TEST_F(SizeTablesTest, SavedListsLoadBackEveryEntry) {
    SetUnitsPerInch(kMM);
    // Save does not create the folder, so it must exist first.
    std::filesystem::create_directories(DataFolder());
    tagSizeList list;
    list.SetFile("Beam Sizes.txt");
    // No value has more than two decimals. Saving writes the formatted text, so a third decimal
    // would be rounded away and the exact comparison after loading would fail.
    for (const tagSizePair& pair : {tagSizePair{kMM, 38, kMM, 89}, tagSizePair{kIN, 2, kIN, 7.25},
                                    tagSizePair{kFT, 0.5, kCentimetreUnitsPerInch, 12.75},
                                    tagSizePair{kMetreUnitsPerInch, 0.05, kMM, 140}})
        ASSERT_TRUE(list.Append(pair));
    ASSERT_TRUE(list.Save());
    // The first line takes 13 characters and the second 12, line ends included, which makes the 25
    // compared here.
    EXPECT_EQ(ReadFile("Beam Sizes.txt").substr(0, 25), "38mm x 89mm\r\n2\" x 7.25\"\r\n");
    tagSizeList loaded;
    loaded.SetFile("Beam Sizes.txt");
    ASSERT_TRUE(loaded.Load());
    ASSERT_EQ(loaded.count, list.count);
    for (uint32_t i = 0; i < list.count; ++i)
        EXPECT_TRUE(SamePair(loaded.entries[i], list.entries[i])) << loaded.entries[i].Format();

    tagLineThicknessList thicknesses;
    thicknesses.SetFile("Line Thicknesses.txt");
    thicknesses.Append({0.35, tagLineThickness::kMillimetres});
    thicknesses.Append({14, tagLineThickness::kPoints});
    ASSERT_TRUE(thicknesses.Save());
    tagLineThicknessList back;
    back.SetFile("Line Thicknesses.txt");
    ASSERT_TRUE(back.Load());
    ASSERT_EQ(back.count, 2u);
    EXPECT_EQ(back.entries[0].value, 0.35);
    EXPECT_EQ(back.entries[1].unit, tagLineThickness::kPoints);
}

TEST_F(SizeTablesTest, ListsEditByIndex) {
    tagSizeList list;
    for (int i = 1; i <= 4; ++i)
        list.Append({kMM, double(i), kMM, double(i)});
    // Indexes start at 0, so this selects the third entry, of width 3. Removing entry 0 leaves the
    // index as it is, and it then names width 4.
    list.selected = 2;
    tagSizePair chosen;
    ASSERT_TRUE(list.GetSelected(chosen));
    EXPECT_EQ(chosen.width, 3);
    list.Remove(0);
    EXPECT_EQ(list.selected, 2) << "now names the next entry";
    EXPECT_EQ(list.entries[2].width, 4);
    list.Remove(2);
    EXPECT_EQ(list.selected, 0) << "the selected entry removed";
    // An index past the end is ignored, like the Replace at 5 below; the two entries left are
    // untouched.
    list.Remove(9);
    EXPECT_EQ(list.count, 2u);
    list.Replace(1, {kMM, 9, kMM, 9});
    list.Replace(5, {kMM, 8, kMM, 8});
    EXPECT_EQ(list.entries[1].width, 9);
    // Equal to the count, so just past the last entry: no size is selected there, the same as for
    // -1.
    list.selected = 2;
    EXPECT_FALSE(list.GetSelected(chosen));
    list.selected = -1;
    EXPECT_FALSE(list.GetSelected(chosen));
}

TEST_F(SizeTablesTest, AFullListRefusesMoreEntries) {
    std::string text;
    // The depth counts up with the line number, so a shifted or overwritten entry would show.
    // Lines that no longer fit are dropped and Load still succeeds.
    for (int i = 1; i <= 300; ++i)
        text += "1x" + std::to_string(i) + "\n";
    WriteFile("Ridge Sizes.txt", text);
    tagSizeList list;
    list.SetFile("Ridge Sizes.txt");
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(list.count, kListCapacity);
    EXPECT_EQ(list.entries[0].depth, 1) << "the first entries are kept";
    EXPECT_EQ(list.entries[255].depth, 256);
    EXPECT_FALSE(list.Append({}));
    EXPECT_EQ(list.count, kListCapacity);
    EXPECT_EQ(list.entries[0].depth, 1);
}

TEST_F(SizeTablesTest, LongLinesAreCutAndLongPathsLeaveNoFile) {
    // An inch document makes the cut visible: with its mm suffix lost, the first line falls back
    // to inches.
    SetUnitsPerInch(kIN);
    WriteFile("Plate Sizes.txt", std::string(254, ' ') + "38mm\n2x4\n");
    tagSizeList list;
    list.SetFile("Plate Sizes.txt");
    ASSERT_TRUE(list.Load());
    // The cut-off rest, 8mm, is skipped up to the line end. If it were read as a line of its own
    // there would be three entries.
    ASSERT_EQ(list.count, 2u);
    EXPECT_TRUE(SamePair(list.entries[0], {kIN, 0, kIN, 3})) << "kept: 254 blanks and '3'";
    EXPECT_TRUE(SamePair(list.entries[1], {kIN, 2, kIN, 4}));

    // SetFile builds the full path when it is called, so the folder changes before far is given
    // its file. A path that does not fit leaves an empty string, and Load and Save then both fail.
    host_.Prefs().folderRoot = root_ / std::string(240, 'f');
    tagSizeList far;
    far.SetFile("Plate Sizes.txt");
    EXPECT_EQ(far.path[0], 0);
    EXPECT_FALSE(far.Load());
    EXPECT_FALSE(far.Save());
}

TEST_F(SizeTablesTest, MissingAndUnwritableFilesAreReported) {
    tagSizeList list;
    list.SetFile("Trimmer Sizes.txt");
    list.Append({kMM, 1, kMM, 2});
    EXPECT_FALSE(list.Load()) << "no file yet";
    EXPECT_EQ(list.count, 1u) << "the list is unchanged";
    EXPECT_FALSE(list.Save()) << "its folder does not exist";
    // No file was ever set, which counts as a failure for both calls.
    tagSizeList empty;
    EXPECT_FALSE(empty.Load());
    EXPECT_FALSE(empty.Save());
}

TEST_F(SizeTablesTest, TheRecordKnowsItsFilesAndDefaults) {
    tagFramerData record;
    const std::string folder = (root_ / "User" / "Dx_Bldg" / "Data").string() + "/";
    EXPECT_EQ(record.rafters.sizes.path, folder + "Rafter Sizes.txt");
    EXPECT_EQ(record.hipValleys.sizes.path, folder + "Hip Rafter Sizes.txt");
    EXPECT_EQ(record.beams.attributes.lineThicknesses.path, folder + "Line Thicknesses.txt");
    EXPECT_EQ(record.rafters.attributes.penForeColor.blue, 65535);
    EXPECT_EQ(record.beams.attributes.penForeColor.blue, 0);
    EXPECT_EQ(record.purlins.rowCount, 4);

    WriteFile("Rafter Sizes.txt", "2x4\n2x6\n");
    WriteFile("Line Thicknesses.txt", "0.5mm\n");
    record.LoadTables();
    EXPECT_EQ(record.rafters.sizes.count, 2u);
    // A missing size file just leaves its list empty, and the other tables still load.
    EXPECT_EQ(record.plates.sizes.count, 0u);
    // Each member kind holds its own thickness list, and all those checked here read the same
    // file.
    EXPECT_EQ(record.trimmers.attributes.lineThicknesses.count, 1u);
    EXPECT_EQ(record.trimmers.attributes.lineThicknesses.selected, 1);

    struct Defaults {
        double unitsPerInch;
        double minSpacing, maxSpacing;
        bool align;
    };
    // The inch and foot defaults are 16 and 24 inches written in millimetres: 16 * 25.4 = 406.4
    // and 24 * 25.4 = 609.6.
    for (const Defaults& d :
         {Defaults{kMM, 600, 800, true}, Defaults{kIN, 406.4, 609.6, false},
          Defaults{kFT, 406.4, 609.6, false}, Defaults{kCentimetreUnitsPerInch, 600, 800, true}}) {
        SetUnitsPerInch(d.unitsPerInch);
        tagFramerData fresh;
        EXPECT_EQ(fresh.MinSpacing(), d.minSpacing);
        // Has to follow the call of MinSpacing, which is what puts the default into the field.
        EXPECT_EQ(fresh.rafters.minSpacing, d.minSpacing) << "stored";
        EXPECT_EQ(fresh.MaxSpacing(), d.maxSpacing);
        EXPECT_EQ(fresh.AlignRafters(), d.align);
        // Switches to the other system of units after the first answer, so a default worked out
        // again would now come out reversed.
        SetUnitsPerInch(d.align ? kIN : kMM);
        EXPECT_EQ(fresh.AlignRafters(), d.align) << "kept once decided";
    }
    tagFramerData set;
    set.SetMinSpacing(450);
    set.SetAlignRafters(false);
    EXPECT_EQ(set.MinSpacing(), 450);
    EXPECT_FALSE(set.AlignRafters());
    // Comes last because the host lacks the routine from here to the end of the test.
    host_.Routines().Remove(290);
    EXPECT_TRUE(IsImperialDocument()) << "without the preference, inches";
    EXPECT_EQ(tagSizePair::Blank().widthUnitsPerInch, 1.0);
}

} // namespace
