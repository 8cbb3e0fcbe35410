#include "exchange_files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace sx::bench {
namespace {

constexpr unsigned kParameterColumns = 64;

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

// The text of a real that reads back as the same double, in one of the forms exchange files use:
// plain, with an "E" exponent or with a "D" exponent.
std::string RealText(double value, unsigned form) {
    char text[40];
    switch (form % 3) {
    case 0:
        std::snprintf(text, sizeof text, "%.17g", value);
        if (!std::strpbrk(text, ".eE"))
            std::strcat(text, ".");
        break;
    case 1:
        std::snprintf(text, sizeof text, "%.16E", value);
        break;
    default:
        std::snprintf(text, sizeof text, "%.16E", value);
        *std::strchr(text, 'E') = 'D';
        break;
    }
    return text;
}

class IgesBuilder {
public:
    IgesBuilder(unsigned seed, std::vector<IgesEntity>* entities)
        : m_random(seed), m_entities(entities) {}

    // Adds an entity and gives its directory entry number.
    unsigned Add(int type, int form, const std::vector<IgesValue>& parameters) {
        const unsigned de = 2 * m_entityCount + 1;
        ++m_entityCount;
        std::string text = std::to_string(type);
        for (const IgesValue& value : parameters) {
            text += ',';
            if (const int* integer = std::get_if<int>(&value))
                text += std::to_string(*integer);
            else if (const double* real = std::get_if<double>(&value))
                text += RealText(*real, m_random.Next());
            else
                text += std::to_string(std::get<std::string>(value).size()) + 'H' +
                        std::get<std::string>(value);
        }
        text += ';';
        const unsigned firstLine = m_parameterLine + 1;
        const int lineCount = WriteParameterText(text, de);
        WriteDirectoryEntry(type, form, firstLine, lineCount);
        if (m_entities) {
            IgesEntity entity{de, type, form, lineCount, {type}};
            entity.parameters.insert(entity.parameters.end(), parameters.begin(), parameters.end());
            m_entities->push_back(std::move(entity));
        }
        return de;
    }

    std::size_t Size() const { return m_directory.size() + m_parameters.size(); }
    Random& random() { return m_random; }

    std::string File() const {
        std::string file;
        AppendLine(file, "Generated exchange file for the reader benchmarks.", 'S', 1);
        const std::string global =
            "1H,,1H;,4HPart,8Hpart.igs,9HGenerator,3H1.0,32,38,6,308,15,4HPart,1.,2,2HMM,1,"
            "0.01,15H20261213.120000,1.E-06,1000.,6HAuthor,3HOrg,11,0,15H20261213.120000;";
        unsigned globalLines = 0;
        for (std::size_t at = 0; at < global.size(); at += 72)
            AppendLine(file, global.substr(at, 72), 'G', ++globalLines);
        file += m_directory;
        file += m_parameters;
        char terminate[80];
        std::snprintf(terminate, sizeof terminate, "S%7uG%7uD%7uP%7u", 1u, globalLines,
                      2 * m_entityCount, m_parameterLine);
        AppendLine(file, terminate, 'T', 1);
        return file;
    }

private:
    static void AppendLine(std::string& out, const std::string& data, char section,
                           unsigned number) {
        char line[82];
        std::snprintf(line, sizeof line, "%-72.72s%c%7u\n", data.c_str(), section, number);
        out += line;
    }

    // Cuts the text after delimiters into lines of 64 columns, each with the entity's directory
    // entry number; the number of lines.
    int WriteParameterText(const std::string& text, unsigned de) {
        int lines = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = at + kParameterColumns;
            if (end >= text.size()) {
                end = text.size();
            } else {
                const std::size_t cut = text.find_last_of(",;", end - 1);
                end = cut != std::string::npos && cut >= at ? cut + 1 : end;
            }
            char line[82];
            std::snprintf(line, sizeof line, "%-64.64s%8uP%7u\n", text.substr(at, end - at).c_str(),
                          de, ++m_parameterLine);
            m_parameters += line;
            ++lines;
            at = end;
        }
        return lines;
    }

    void WriteDirectoryEntry(int type, int form, unsigned firstLine, int lineCount) {
        const unsigned number = 2 * m_entityCount - 1;
        char line[82];
        std::snprintf(line, sizeof line, "%8d%8u%8d%8d%8d%8d%8d%8d%08dD%7u\n", type, firstLine, 0,
                      1, 0, 0, 0, 0, 0, number);
        m_directory += line;
        std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8s%8s%8s%8dD%7u\n", type, 0, 0, lineCount,
                      form, "", "", "", 0, number + 1);
        m_directory += line;
    }

    Random m_random;
    std::vector<IgesEntity>* m_entities;
    std::string m_directory;
    std::string m_parameters;
    unsigned m_entityCount = 0;
    unsigned m_parameterLine = 0;
};

// A cubic B-spline curve of n control points (126) in space or, with z zero, in a parameter
// plane.
unsigned AddCurve(IgesBuilder& builder, int points, bool planar) {
    Random& random = builder.random();
    const int degree = 3;
    const int upper = points - 1;
    std::vector<IgesValue> p = {upper, degree, planar ? 1 : 0, 0, 1, 0};
    const int knots = points + degree + 1;
    for (int i = 0; i < knots; ++i) {
        const int interior = i - degree;
        const double knot = interior <= 0 ? 0.0
                            : interior >= points - degree
                                ? 1.0
                                : static_cast<double>(interior) / (points - degree);
        p.push_back(knot);
    }
    for (int i = 0; i < points; ++i)
        p.push_back(1.0);
    for (int i = 0; i < points; ++i) {
        p.push_back(random.Real(-500.0, 500.0));
        p.push_back(random.Real(-500.0, 500.0));
        p.push_back(planar ? 0.0 : random.Real(-500.0, 500.0));
    }
    p.insert(p.end(),
             {IgesValue(0.0), IgesValue(1.0), IgesValue(0.0), IgesValue(0.0), IgesValue(1.0)});
    return builder.Add(126, 0, p);
}

// A bicubic B-spline surface (128) of n by n control points.
unsigned AddSurface(IgesBuilder& builder, int points) {
    Random& random = builder.random();
    const int degree = 3;
    std::vector<IgesValue> p = {points - 1, points - 1, degree, degree, 0, 0, 1, 0, 0};
    for (int direction = 0; direction < 2; ++direction) {
        for (int i = 0; i < points + degree + 1; ++i) {
            const int interior = i - degree;
            p.push_back(interior <= 0 ? 0.0
                        : interior >= points - degree
                            ? 1.0
                            : static_cast<double>(interior) / (points - degree));
        }
    }
    for (int i = 0; i < points * points; ++i)
        p.push_back(1.0);
    for (int i = 0; i < points * points; ++i) {
        p.push_back(random.Real(-500.0, 500.0));
        p.push_back(random.Real(-500.0, 500.0));
        p.push_back(random.Real(-500.0, 500.0));
    }
    p.insert(p.end(), {IgesValue(0.0), IgesValue(1.0), IgesValue(0.0), IgesValue(1.0)});
    return builder.Add(128, 0, p);
}

} // namespace

std::string GenerateIgesExchangeFile(std::size_t targetBytes, unsigned seed,
                                     std::vector<IgesEntity>* entities) {
    IgesBuilder builder(seed, entities);
    for (unsigned face = 0; builder.Size() < targetBytes; ++face) {
        const unsigned surface = AddSurface(builder, 6 + static_cast<int>(face % 4));
        std::vector<IgesValue> parameterCurves = {4};
        std::vector<IgesValue> modelCurves = {4};
        for (int side = 0; side < 4; ++side) {
            parameterCurves.push_back(static_cast<int>(AddCurve(builder, 4 + side, true)));
            modelCurves.push_back(static_cast<int>(AddCurve(builder, 4 + side, false)));
        }
        const unsigned parameterLoop = builder.Add(102, 0, parameterCurves);
        const unsigned modelLoop = builder.Add(102, 0, modelCurves);
        const unsigned boundary =
            builder.Add(142, 0,
                        {1, static_cast<int>(surface), static_cast<int>(parameterLoop),
                         static_cast<int>(modelLoop), 1});
        builder.Add(144, 0, {static_cast<int>(surface), 1, 0, static_cast<int>(boundary)});
        if (face % 5 == 0)
            AddCurve(builder, 8, false);
    }
    return builder.File();
}

} // namespace sx::bench
