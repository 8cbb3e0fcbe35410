/*
 * Maps a word to its numeric code by walking a constant table and folding only the input to upper
 * case, so a table word written in lower case could not match.
 */
#include "keywords.h"

namespace {

struct Keyword {
    const char* word;
    char code;
};

// Searched in this order; the first whole-word match gives the code.
constexpr Keyword kKeywords[] = {
    {"INTERNAL", 11},   {"EXTERNAL", 10}, {"RIGHT", 8},   {"LEFT", 9},      {"BIG", 1},
    {"SMALL", 0},       {"RADIUS", 7},    {"CHORD", 6},   {"INSIDE", 11},   {"FIT", 11},
    {"OUTSIDE", 10},    {"END", 4},       {"START", 5},   {"MIDPOINT", 3},  {"MIDDLE", 3},
    {"TANGENT", 2},     {"DISTANCE", 15}, {"CENTER", 16}, {"UNDEFINED", 0}, {"ENVELOPS", 18},
    {"CENTER_1ST", 19},
};

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameWord(const char* text, const char* word) {
    for (; *word != '\0'; ++text, ++word) {
        if (Upper(*text) != *word)
            return false;
    }
    // Refuses text that merely starts with a table word: CENTER_1ST fails against CENTER here and
    // goes on to its own entry.
    return *text == '\0';
}

} // namespace

char ParseKeyword(const char* text) {
    for (const Keyword& k : kKeywords) {
        if (SameWord(text, k.word))
            return k.code;
    }
    return 0;
}
