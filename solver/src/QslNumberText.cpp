#include "QslNumberText.h"

#include <charconv>
#include <limits>

namespace {

// Where the number of an atof or atoi text starts: after white space and a plus sign; npos
// when nothing is left.
std::size_t NumberStart(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t\n\r\f\v");
    if (start != std::string::npos && text[start] == '+') {
        ++start;
        // A sign after the plus sign is no number.
        if (start < text.size() && (text[start] == '-' || text[start] == '+'))
            return std::string::npos;
    }
    return start < text.size() ? start : std::string::npos;
}

} // namespace

std::string QslFixed(double value, int decimals, int width) {
    // Room for the 309 integer digits of the largest double, a sign, a point and the decimals.
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string fixed(text, result.ptr);
    if (static_cast<int>(fixed.size()) < width)
        fixed.insert(0, static_cast<std::size_t>(width) - fixed.size(), ' ');
    return fixed;
}

double QslLeadingNumber(const std::string& text) {
    const std::size_t start = NumberStart(text);
    double number = 0;
    if (start != std::string::npos)
        std::from_chars(text.data() + start, text.data() + text.size(), number);
    return number;
}

int QslLeadingInteger(const std::string& text) {
    const std::size_t start = NumberStart(text);
    if (start == std::string::npos)
        return 0;
    long long number = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), number);
    if (result.ec == std::errc::result_out_of_range) {
        // Too many digits for any integer: the sign tells which end of the range it is.
        return text[start] == '-' ? std::numeric_limits<int>::min()
                                  : std::numeric_limits<int>::max();
    }
    if (number > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (number < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

int QslLength(const std::string& text) {
    return text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(text.size());
}
