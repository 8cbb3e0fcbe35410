#include "iges_builder.h"

#include <cstdio>
#include <cstring>

namespace sx::bench {
namespace {

constexpr unsigned kParameterColumns = 64;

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

void AppendLine(std::string& out, const std::string& data, char section, unsigned number) {
    char line[82];
    std::snprintf(line, sizeof line, "%-72.72s%c%7u\n", data.c_str(), section, number);
    out += line;
}

} // namespace

unsigned IgesBuilder::Add(int type, int form, const std::vector<IgesValue>& parameters,
                          int status) {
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
    WriteDirectoryEntry(type, form, firstLine, lineCount, status);
    if (m_entities) {
        IgesEntity entity{de, type, form, lineCount, {type}};
        entity.parameters.insert(entity.parameters.end(), parameters.begin(), parameters.end());
        m_entities->push_back(std::move(entity));
    }
    return de;
}

std::string IgesBuilder::File() const {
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

// Cuts the text after delimiters into lines of 64 columns, each with the entity's directory
// entry number; the number of lines.
int IgesBuilder::WriteParameterText(const std::string& text, unsigned de) {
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
        std::snprintf(line, sizeof line, "%-64.64s%8uP%7u\n", text.substr(at, end - at).c_str(), de,
                      ++m_parameterLine);
        m_parameters += line;
        ++lines;
        at = end;
    }
    return lines;
}

void IgesBuilder::WriteDirectoryEntry(int type, int form, unsigned firstLine, int lineCount,
                                      int status) {
    const unsigned number = 2 * m_entityCount - 1;
    char line[82];
    std::snprintf(line, sizeof line, "%8d%8u%8d%8d%8d%8d%8d%8d%08dD%7u\n", type, firstLine, 0, 1, 0,
                  0, 0, 0, status, number);
    m_directory += line;
    std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8s%8s%8s%8dD%7u\n", type, 0, 0, lineCount,
                  form, "", "", "", 0, number + 1);
    m_directory += line;
}

} // namespace sx::bench
