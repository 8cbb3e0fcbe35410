#pragma once

// Paths of the checked-in input files that the tests read.

#include <string>

inline std::string FixtureFile(const char* name) {
    return std::string(SX_FIXTURES_DIR) + "/" + name;
}

// The small part that the IGES reader and writer tests read and write back.
inline const std::string kSmallPartIges = FixtureFile("iges_small_part.igs");
