#pragma once

// Damage for the readers' robustness tests: a few characters of a text replaced, removed or
// inserted, repeatably from a seeded generator.

#include <random>
#include <string>

// Changes a few characters of text: replaced, removed or inserted, most often by characters
// that mean something in SAT text.
inline std::string Mutate(std::string text, std::mt19937& random) {
    static const std::string telling = "0123456789-+.eE$#{}@ \n\tIFrefx";
    const int changes = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < changes && !text.empty(); ++i) {
        const std::size_t at = random() % text.size();
        const char c = random() % 8 == 0 ? static_cast<char>(random() % 256)
                                         : telling[random() % telling.size()];
        switch (random() % 3) {
        case 0:
            text[at] = c;
            break;
        case 1:
            text.erase(at, 1 + random() % 4);
            break;
        default:
            text.insert(at, 1 + random() % 3, c);
            break;
        }
    }
    return text;
}
