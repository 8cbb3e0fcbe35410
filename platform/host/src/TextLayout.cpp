#include "TextLayout.h"

#include "win/CodePage.h"
#include "win/Gdi.h"

#include <algorithm>
#include <optional>
#include <string>

namespace simhost {
namespace {

// The measuring font's em in device dots: large, so that the whole dots the
// graphics interface gives advances in lose nothing at any text size.
constexpr int32_t kMeasuringEm = 4096;

// A memory context with the face selected at the measuring em; everything
// made is released when it goes.
class MeasuringFont {
public:
    explicit MeasuringFont(const std::string& face) : dc_(win::CreateCompatibleDC(nullptr)) {
        if (dc_ == nullptr)
            return;
        win::LOGFONTA request{};
        request.lfHeight = -kMeasuringEm;
        face.copy(request.lfFaceName, sizeof request.lfFaceName - 1);
        font_ = win::CreateFontIndirectA(&request);
        if (font_ != nullptr)
            previous_ = win::SelectObject(dc_, font_);
    }
    ~MeasuringFont() {
        if (previous_ != nullptr)
            win::SelectObject(dc_, previous_);
        if (font_ != nullptr)
            win::DeleteObject(font_);
        if (dc_ != nullptr)
            win::DeleteDC(dc_);
    }
    MeasuringFont(const MeasuringFont&) = delete;
    MeasuringFont& operator=(const MeasuringFont&) = delete;

    // The character's advance in ems; none when the font or the character
    // cannot be had.
    std::optional<double> Advance(unsigned character) const {
        if (previous_ == nullptr)
            return std::nullopt;
        static const win::MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        win::GLYPHMETRICS metrics{};
        if (win::GetGlyphOutlineA(dc_, character, win::GGO_METRICS, &metrics, 0, nullptr,
                                  &identity) == win::GDI_ERROR)
            return std::nullopt;
        return static_cast<double>(metrics.gmCellIncX) / kMeasuringEm;
    }

private:
    win::HDC dc_ = nullptr;
    win::HFONT font_ = nullptr;
    win::HGDIOBJ previous_ = nullptr;
};

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A right-to-left line as it is shown: its characters in reverse order, but
// each run of digits in the order it has and the blanks that end the line at
// its end.
std::string ShownOrder(std::string_view line) {
    size_t end = line.size();
    while (end > 1 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    std::string shown;
    for (size_t k = end; k > 0;) {
        size_t run = k - 1;
        while (IsDigit(line[k - 1]) && run > 0 && IsDigit(line[run - 1]))
            --run;
        shown.append(line, run, k - run);
        k = run;
    }
    return shown.append(line.substr(end));
}

// The text's characters in the order they are shown, line breaks in place.
std::string ShownCharacters(const TextData& text) {
    if (!text.rightToLeft)
        return text.characters;
    const std::vector<std::string_view> lines = TextLines(text.characters);
    std::string shown;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0)
            shown += '\r';
        shown += ShownOrder(lines[k]);
    }
    return shown;
}

} // namespace

std::vector<double> CharacterAdvances(const TextData& text, const Settings& settings) {
    const MeasuringFont font(settings.FontName(text.font));
    const double em = text.size * kMillimetresPerPoint;
    const std::string characters = ShownCharacters(text);
    std::vector<double> advances(characters.size(), 0.0);
    for (size_t i = 0; i < characters.size(); ++i) {
        const auto byte = static_cast<unsigned char>(characters[i]);
        if (IsLineBreak(characters[i]))
            continue;
        unsigned code = byte;
        const size_t at = i;
        if (win::IsLeadByte(byte) && i + 1 < characters.size())
            code = code << 8 | static_cast<unsigned char>(characters[++i]);
        advances[at] = font.Advance(code).value_or(kCharacterWidth) * em;
    }
    return advances;
}

double TextWidth(const TextData& text, const Settings& settings) {
    const std::vector<double> advances = CharacterAdvances(text, settings);
    double widest = 0, line = 0;
    for (size_t i = 0; i < advances.size(); ++i) {
        line = IsLineBreak(text.characters[i]) ? 0 : line + advances[i];
        widest = std::max(widest, line);
    }
    return widest;
}

double LineHeight(const TextData& text) {
    return text.lineHeight > 0 ? text.lineHeight : text.size * kLineAdvance * kMillimetresPerPoint;
}

std::vector<std::string_view> TextLines(const std::string& characters) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= characters.size(); ++i) {
        if (i < characters.size() && !IsLineBreak(characters[i]))
            continue;
        lines.emplace_back(characters.data() + start, i - start);
        start = i + 1;
    }
    return lines;
}

Bounds TextBox(const TextData& text, const Settings& settings, XY corner) {
    const auto lines = static_cast<double>(TextLines(text.characters).size());
    return {corner.y, corner.x, corner.y - lines * LineHeight(text),
            corner.x + TextWidth(text, settings)};
}

} // namespace simhost
