/*
 * Checks ParseKeyword against a table of words and expected codes: a whole word matches in any
 * letter case, several words may share one code, and anything else answers 0. SMALL and UNDEFINED
 * also give 0, so a caller cannot tell them from an unknown word by the code alone.
 */
#include "keywords.h"

#include <gtest/gtest.h>

namespace {

struct KeywordCase {
    const char* word;
    char code;
};

class Keywords : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(Keywords, WholeWordsInAnyCaseGiveTheirCode) {
    // The word goes into the failure message because the generated test names carry only an index.
    EXPECT_EQ(ParseKeyword(GetParam().word), GetParam().code) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Keywords,
    ::testing::Values(KeywordCase{"SMALL", 0}, KeywordCase{"UNDEFINED", 0}, KeywordCase{"BIG", 1},
                      KeywordCase{"TANGENT", 2}, KeywordCase{"MIDPOINT", 3},
                      KeywordCase{"Middle", 3}, KeywordCase{"END", 4}, KeywordCase{"start", 5},
                      KeywordCase{"CHORD", 6}, KeywordCase{"RADIUS", 7}, KeywordCase{"RIGHT", 8},
                      KeywordCase{"left", 9}, KeywordCase{"LeFt", 9}, KeywordCase{"EXTERNAL", 10},
                      KeywordCase{"outside", 10}, KeywordCase{"INTERNAL", 11},
                      KeywordCase{"Inside", 11}, KeywordCase{"fit", 11},
                      KeywordCase{"DISTANCE", 15}, KeywordCase{"CENTER", 16},
                      KeywordCase{"ENVELOPS", 18}, KeywordCase{"center_1st", 19},
                      // No abbreviations, blanks or near words.
                      KeywordCase{"LFT", 0}, KeywordCase{" LEFT", 0}, KeywordCase{"LEFT ", 0},
                      KeywordCase{"CENTE", 0}, KeywordCase{"CENTER_1", 0},
                      KeywordCase{"INSIDES", 0}, KeywordCase{"x", 0}));

} // namespace
