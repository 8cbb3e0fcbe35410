/*
 * Turns entities into the fixed 80-column lines of an IGES file. Add gives an entity its number,
 * cuts its parameters into lines and then writes the directory entry that points at them. The
 * directory comes before the parameters in the file while both grow together, so they collect in
 * two SectionText buffers: File joins them in memory, and Finish copies the parameter section from
 * its side file behind the directory. The terminate line comes last because it holds the final
 * line counts.
 */
#include "iges_builder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace sx::bench {
namespace {

constexpr unsigned kParameterColumns = 64;
// How much of a section written to a file is held before it is passed on: small enough to stay
// in the cache, large enough to take few system calls.
constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

// The text of a real that reads back as the same double, in one of the forms exchange files use:
// plain, with an "E" exponent or with a "D" exponent.
std::string RealText(double value, unsigned form) {
    char text[40];
    switch (form % 3) {
    case 0:
        // Seventeen significant digits are enough to get the same double back: 0.1 becomes
        // 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.17g", value);
        // A whole value such as 100 prints without a point and would read back as an integer, so
        // it becomes "100.".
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
    // Pads or cuts the data to 72 columns, so the section letter lands in column 73 and the number
    // ends in column 80. With the newline and the terminating null this fills the 82 bytes
    // exactly.
    std::snprintf(line, sizeof line, "%-72.72s%c%7u\n", data.c_str(), section, number);
    out += line;
}

} // namespace

// The start and global sections, the same in every generated file; the number of global lines
// goes to globalLines.
std::string IgesBuilder::Header(unsigned& globalLines) {
    std::string header;
    AppendLine(header, "Generated exchange file for the reader benchmarks.", 'S', 1);
    const std::string global =
        "1H,,1H;,4HPart,8Hpart.igs,9HGenerator,3H1.0,32,38,6,308,15,4HPart,1.,2,2HMM,1,"
        "0.01,15H20261213.120000,1.E-06,1000.,6HAuthor,3HOrg,11,0,15H20261213.120000;";
    globalLines = 0;
    // Cuts blindly at 72 columns, even inside a string: the 154 characters here give lines of 72,
    // 72 and 10.
    for (std::size_t at = 0; at < global.size(); at += 72)
        AppendLine(header, global.substr(at, 72), 'G', ++globalLines);
    return header;
}

namespace {

bool WriteAll(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// Appends the rest of from, read from its start, to to.
bool CopyFile(std::FILE* from, std::FILE* to) {
    // Besides going back to the start, this is the repositioning the C library requires between
    // writing a stream and reading it.
    std::rewind(from);
    std::string chunk(kChunkBytes, '\0');
    for (;;) {
        const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), from);
        // A read of nothing means either the end or an error; only the end counts as success.
        if (read == 0)
            return std::ferror(from) == 0;
        if (std::fwrite(chunk.data(), 1, read, to) != read)
            return false;
    }
}

} // namespace

void SectionText::Append(const char* text, std::size_t length) {
    m_text.append(text, length);
    if (m_file && m_text.size() >= kChunkBytes)
        Flush();
}

bool SectionText::Flush() {
    if (!m_file)
        return true;
    // A refusal sticks: after one failed write nothing more is written, and later calls keep
    // returning false. Append can therefore ignore the result and leave it to Finish.
    m_refused = m_refused || !WriteAll(m_file, m_text);
    // Counted even when the write failed, so Size keeps growing and a caller that adds entities
    // until a size is reached still ends.
    m_passedOn += m_text.size();
    m_text.clear();
    return !m_refused;
}

IgesBuilder::IgesBuilder(unsigned seed, std::vector<IgesEntity>* entities)
    : m_random(seed), m_entities(entities) {}

// The members are initialized in the order of their declaration, so both files are open before the
// sections take their pointers. A file that could not be opened leaves its section in memory, and
// Finish then returns 0.
IgesBuilder::IgesBuilder(unsigned seed, const std::string& path)
    : m_random(seed), m_file(std::fopen(path.c_str(), "wb")),
      m_parameterFile(std::fopen((path + ".parameters").c_str(), "w+b")),
      m_parameterPath(path + ".parameters"), m_directory(m_file), m_parameters(m_parameterFile) {
    if (m_file && !WriteAll(m_file, m_header)) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

IgesBuilder::~IgesBuilder() {
    if (m_file)
        std::fclose(m_file);
    if (m_parameterFile) {
        // Closed before it is removed, since some platforms refuse to delete an open file.
        std::fclose(m_parameterFile);
        std::error_code ignored;
        std::filesystem::remove(m_parameterPath, ignored);
    }
}

unsigned IgesBuilder::Add(int type, int form, const std::vector<IgesValue>& parameters,
                          int status) {
    // An entity takes two directory lines and is known by the first, so the numbers run 1, 3, 5.
    const unsigned de = 2 * m_entityCount + 1;
    ++m_entityCount;
    std::string text = std::to_string(type);
    for (const IgesValue& value : parameters) {
        text += ',';
        // Each real draws once from the generator that callers also use for their geometry, so
        // adding or dropping a real changes the values drawn after it.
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
    // Has to come before the directory entry, which records the line count.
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
    const std::string terminate = Terminate();
    std::string file;
    file.reserve(m_header.size() + Size() + terminate.size());
    file += m_header;
    file += m_directory.Text();
    file += m_parameters.Text();
    file += terminate;
    return file;
}

std::size_t IgesBuilder::Finish() {
    const std::string terminate = Terminate();
    if (!m_file)
        return 0;
    // The chain stops at the first failure. The directory must be in the file before the
    // parameters are copied behind it.
    const bool written = m_parameterFile && m_directory.Flush() && m_parameters.Flush() &&
                         std::fflush(m_parameterFile) == 0 && CopyFile(m_parameterFile, m_file) &&
                         WriteAll(m_file, terminate);
    // Closes even after a failed write, and counts in the result because buffered bytes may reach
    // the disk only now.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return written && closed ? m_header.size() + Size() + terminate.size() : 0;
}

// The terminate line, which counts the lines of every section.
std::string IgesBuilder::Terminate() const {
    char terminate[80];
    std::snprintf(terminate, sizeof terminate, "S%7uG%7uD%7uP%7u", 1u, m_globalLines,
                  2 * m_entityCount, m_parameterLine);
    std::string line;
    AppendLine(line, terminate, 'T', 1);
    return line;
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
            // Looks backwards for the last delimiter that still fits. One found before this line's
            // start does not count, and the text is then cut at the full 64 columns. With the last
            // comma at offset 60, the line takes 61 characters and the next starts at 61.
            const std::size_t cut = text.find_last_of(",;", end - 1);
            end = cut != std::string::npos && cut >= at ? cut + 1 : end;
        }
        char line[82];
        const int length =
            std::snprintf(line, sizeof line, "%-64.*s%8uP%7u\n", static_cast<int>(end - at),
                          text.data() + at, de, ++m_parameterLine);
        m_parameters.Append(line, static_cast<std::size_t>(length));
        ++lines;
        at = end;
    }
    return lines;
}

void IgesBuilder::WriteDirectoryEntry(int type, int form, unsigned firstLine, int lineCount,
                                      int status) {
    // Add has already raised the count, so this is the number it returns: 1 for a count of 1.
    const unsigned number = 2 * m_entityCount - 1;
    char line[82];
    // Nine fields of eight columns fill the 72 data columns. The status keeps its leading zeros,
    // so 10000 is written as 00010000.
    std::snprintf(line, sizeof line, "%8d%8u%8d%8d%8d%8d%8d%8d%08dD%7u\n", type, firstLine, 0, 1, 0,
                  0, 0, 0, status, number);
    m_directory.Append(line, std::strlen(line));
    std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8s%8s%8s%8dD%7u\n", type, 0, 0, lineCount,
                  form, "", "", "", 0, number + 1);
    m_directory.Append(line, std::strlen(line));
}

unsigned AddSplineSurface(IgesBuilder& builder, const SplineSurface& surface) {
    const int upper = surface.points - 1;
    // Upper indices, degrees and flags; the third flag marks the surface as polynomial, which the
    // unit weights below must match.
    std::vector<IgesValue> p = {upper, upper, 3, 3, 0, 0, 1, 0, 0};
    for (int direction = 0; direction < 2; ++direction)
        p.insert(p.end(), surface.knots.begin(), surface.knots.end());
    p.insert(p.end(), surface.controls.size(), IgesValue(1.0));
    for (const Point& point : surface.controls)
        p.insert(p.end(), point.begin(), point.end());
    // The range is fixed at [0,1] both ways, so the knots have to span exactly that.
    p.insert(p.end(), {IgesValue(0.0), IgesValue(1.0), IgesValue(0.0), IgesValue(1.0)});
    return builder.Add(128, 0, p, IgesBuilder::kDependent);
}

unsigned AddSpline(IgesBuilder& builder, int degree, const std::vector<double>& knots,
                   const std::vector<Point>& controls, const std::vector<double>& weights,
                   bool planar) {
    // Exact comparison: a curve counts as closed only if its last control point repeats the first
    // bit for bit in value. The controls must not be empty.
    const bool closed = controls.front() == controls.back();
    std::vector<IgesValue> p = {static_cast<int>(controls.size()) - 1,
                                degree,
                                planar ? 1 : 0,
                                closed ? 1 : 0,
                                weights.empty() ? 1 : 0,
                                0};
    // The reader works out the number of knots from the header, so there must be controls plus
    // degree plus one: 6 controls of degree 1 need 8.
    p.insert(p.end(), knots.begin(), knots.end());
    for (std::size_t i = 0; i < controls.size(); ++i)
        p.emplace_back(weights.empty() ? 1.0 : weights[i]);
    for (const Point& point : controls)
        p.insert(p.end(), point.begin(), point.end());
    // The curve's range is the whole knot span, followed by the unit normal (0, 0, 1), which is
    // written for curves in space too.
    p.insert(p.end(), {IgesValue(knots.front()), IgesValue(knots.back()), IgesValue(0.0),
                       IgesValue(0.0), IgesValue(1.0)});
    return builder.Add(126, 0, p, IgesBuilder::kDependent);
}

} // namespace sx::bench
