#pragma once

// Writes the sections of a generated IGES file: each entity added gets its directory entry and
// its parameter lines at once, and the whole file comes out with its global section and
// terminate line, either as one text or written to a file as it is made.

#include "exchange_files.h"
#include "spline_patch.h"

#include <cstdint>
#include <cstdio>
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

// The text of one section as it is made: kept whole, or, given a file, passed on to that file in
// chunks, so that a large section never sits in memory whole.
class SectionText {
public:
    explicit SectionText(std::FILE* file = nullptr) : m_file(file) {}

    void Append(const char* text, std::size_t length);
    // Passes what is held on to the file; false when the file refused this or an earlier part.
    bool Flush();
    std::size_t Size() const { return m_passedOn + m_text.size(); }
    // The whole text, when there is no file.
    const std::string& Text() const { return m_text; }

private:
    std::FILE* m_file;
    std::string m_text;
    std::size_t m_passedOn = 0;
    bool m_refused = false;
};

class IgesBuilder {
public:
    // Status number of an entity that only others use (physically dependent).
    static constexpr int kDependent = 10000;

    // A builder of the file as one text.
    IgesBuilder(unsigned seed, std::vector<IgesEntity>* entities);
    // A builder that writes the file at path as it is made; the parameter section waits in a
    // file of its own next to it until the directory is complete.
    IgesBuilder(unsigned seed, const std::string& path);
    ~IgesBuilder();
    IgesBuilder(const IgesBuilder&) = delete;
    IgesBuilder& operator=(const IgesBuilder&) = delete;

    // Adds an entity with the given status number (the directory entry's eight digits) and gives
    // its directory entry number. Reals are written in a form the random generator picks.
    unsigned Add(int type, int form, const std::vector<IgesValue>& parameters, int status = 0);

    std::size_t Size() const { return m_directory.Size() + m_parameters.Size(); }
    Random& random() { return m_random; }

    // The whole file of a builder of one text.
    std::string File() const;
    // Completes the file of a builder that writes one; the file's size in bytes, 0 when it could
    // not be written.
    std::size_t Finish();

private:
    int WriteParameterText(const std::string& text, unsigned de);
    void WriteDirectoryEntry(int type, int form, unsigned firstLine, int lineCount, int status);
    std::string Terminate() const;
    static std::string Header(unsigned& globalLines);

    Random m_random;
    std::vector<IgesEntity>* m_entities = nullptr;
    // The file written and the one that holds its parameter section meanwhile, when there is one.
    std::FILE* m_file = nullptr;
    std::FILE* m_parameterFile = nullptr;
    std::string m_parameterPath;
    unsigned m_globalLines = 0;
    const std::string m_header = Header(m_globalLines);
    SectionText m_directory;
    SectionText m_parameters;
    unsigned m_entityCount = 0;
    unsigned m_parameterLine = 0;
};

// Adds surface as a B-spline surface entity (128) that only its trimmed surface uses.
unsigned AddSplineSurface(IgesBuilder& builder, const SplineSurface& surface);

// Adds a B-spline curve entity (126) that only others use, rational when weights is not empty,
// in space or, with z zero, in a parameter plane.
unsigned AddSpline(IgesBuilder& builder, int degree, const std::vector<double>& knots,
                   const std::vector<Point>& controls, const std::vector<double>& weights,
                   bool planar);

} // namespace sx::bench
