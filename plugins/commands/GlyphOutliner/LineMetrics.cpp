/*
 * Works out one vertical measure for each line of a text and stores the results in a host handle.
 * FirstLineMetrics walks the lines and appends what LineMetric returns, the largest
 * CharacterMetric among the line's characters. The doubles follow a 4-byte count directly, so they
 * may be unaligned and are moved with memcpy.
 */
#include "LineMetrics.h"

#include "GlyphFonts.h"
#include "TextLayoutQueries.h"

#include "HostAddress.h"
#include "HostRoutines.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// A handle points to the address of its block, so the address is read anew at each use: a resize
// may move the block.
std::byte* Contents(intptr_t handle) {
    return *reinterpret_cast<std::byte**>(handle);
}

// The metric of character i on a line of the text.
double CharacterMetric(intptr_t text, int32_t i, bool firstLine) {
    const CharacterFormat format = GetCharacterFormat(text, i);
    const std::string face = FontFaceName(format.font);
    if (firstLine)
        return GetFontMetrics(face.c_str(), format.style, format.size).ascent;
    double factor = 0, spacing = 0;
    HostGetTextSpacing(gHostCallback, text, HostAddress(factor), HostAddress(spacing));
    // A factor of 0 means that the spacing is an outright length. Otherwise the factor counts half
    // line heights: 2 gives one line height, 3 gives one and a half.
    if (factor == 0)
        return spacing;
    return factor / 2 * GetFontMetrics(face.c_str(), format.style, format.size).lineHeight;
}

} // namespace

LineMetricList::LineMetricList() : handle_(HostAllocateHandle(gHostCallback, sizeof(int32_t))) {
    if (handle_ != 0)
        std::memset(Contents(handle_), 0, sizeof(int32_t));
}

LineMetricList::~LineMetricList() {
    if (handle_ != 0)
        HostFreeHandle(gHostCallback, handle_);
}

bool LineMetricList::Append(double value) {
    const int32_t count = Count();
    // With two values stored, the new size is 4 + 3 * 8 = 28 bytes and the third value goes to
    // offset 4 + 2 * 8 = 20.
    const size_t size = sizeof(int32_t) + (static_cast<size_t>(count) + 1) * sizeof(double);
    if (handle_ == 0 || !HostSetHandleSize(gHostCallback, handle_, static_cast<intptr_t>(size)))
        return false;
    HostLockHandle(gHostCallback, handle_);
    std::byte* at = Contents(handle_);
    std::memcpy(at + sizeof(int32_t) + static_cast<size_t>(count) * sizeof(double), &value,
                sizeof value);
    const int32_t grown = count + 1;
    std::memcpy(at, &grown, sizeof grown);
    HostUnlockHandle(gHostCallback, handle_);
    return true;
}

int32_t LineMetricList::Count() const {
    int32_t count = 0;
    if (handle_ != 0)
        std::memcpy(&count, Contents(handle_), sizeof count);
    return count;
}

double LineMetricList::At(int32_t line) const {
    double value = 0;
    if (line >= 0 && line < Count())
        std::memcpy(&value,
                    Contents(handle_) + sizeof(int32_t) + static_cast<size_t>(line) * sizeof value,
                    sizeof value);
    return value;
}

double LineMetric(intptr_t text, int32_t line, int32_t lineCount) {
    const bool firstLine = lineCount == 1 || line == 0;
    // Empty rather than 0 at the start, so that a line whose metrics are all negative keeps its
    // own greatest; a line without characters gives 0.
    std::optional<double> greatest;
    for (int32_t i = TextLineStart(text, line), end = TextLineStart(text, line + 1); i < end; ++i) {
        const double metric = CharacterMetric(text, i, firstLine);
        greatest = greatest ? std::max(*greatest, metric) : metric;
    }
    return greatest.value_or(0);
}

void FirstLineMetrics(intptr_t text, LineMetricList& metrics) {
    const int32_t lines = TextLineCount(text);
    for (int32_t line = 0; line < lines; ++line) {
        // Stopping at the first failure keeps each stored value at the index of its line; At gives
        // 0 for the rest.
        if (!metrics.Append(LineMetric(text, line, lines)))
            return;
    }
}
