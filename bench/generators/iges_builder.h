#pragma once

// Writes the sections of a generated IGES file: each entity added gets its directory entry and
// its parameter lines at once, and the whole file comes out with its global section and
// terminate line.

#include "exchange_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sx::bench {

// A small linear congruential generator, the same on every machine.
class Random {
public:
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 1u) {}
    unsigned Next() {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(m_state >> 33);
    }
    // A value in [low, high) with a few significant digits, as a modeller writes them.
    double Real(double low, double high) {
        const double unit = static_cast<double>(Next() % 1000000) / 1000000.0;
        return low + (high - low) * unit;
    }

private:
    std::uint64_t m_state;
};

class IgesBuilder {
public:
    // Status number of an entity that only others use (physically dependent).
    static constexpr int kDependent = 10000;

    IgesBuilder(unsigned seed, std::vector<IgesEntity>* entities)
        : m_random(seed), m_entities(entities) {}

    // Adds an entity with the given status number (the directory entry's eight digits) and gives
    // its directory entry number. Reals are written in a form the random generator picks.
    unsigned Add(int type, int form, const std::vector<IgesValue>& parameters, int status = 0);

    std::size_t Size() const { return m_directory.size() + m_parameters.size(); }
    Random& random() { return m_random; }

    std::string File() const;

private:
    int WriteParameterText(const std::string& text, unsigned de);
    void WriteDirectoryEntry(int type, int form, unsigned firstLine, int lineCount, int status);

    Random m_random;
    std::vector<IgesEntity>* m_entities;
    std::string m_directory;
    std::string m_parameters;
    unsigned m_entityCount = 0;
    unsigned m_parameterLine = 0;
};

} // namespace sx::bench
