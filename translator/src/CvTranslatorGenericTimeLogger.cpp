/*
 * Measures the time from a logger's construction to each Report and sends it as an information
 * message; the destructor reports too. Both readings come from one replaceable clock shared by all
 * time loggers, so it should not be switched while one is alive.
 */
#include "CvTimeLogger.h"

#include "CvAbstractMessageLogger.h"

#include <charconv>

namespace {

std::clock_t ProcessorClock() {
    return std::clock();
}

CvClockSource g_clockSource = &ProcessorClock;

} // namespace

CvClockSource CvSetClockSource(CvClockSource source) {
    const CvClockSource previous = g_clockSource;
    // Null brings back the processor clock, which counts processor time used, not time passed.
    g_clockSource = source ? source : &ProcessorClock;
    return previous;
}

CvTimeLogger::CvTimeLogger(CvAbstractMessageLogger& logger, const char* label)
    : m_logger(logger), m_start(g_clockSource()), m_label(label) {}

CvTimeLogger::~CvTimeLogger() {
    Report();
}

long CvTimeLogger::Report() {
    const double seconds = static_cast<double>(g_clockSource() - m_start) / CLOCKS_PER_SEC;
    // The shortest form of six significant digits, as "%g" writes it, in any locale.
    char number[32];
    // One byte is held back because to_chars writes no terminator. With 1000000 ticks a second,
    // 1500000 ticks give "1.5".
    const std::to_chars_result written =
        std::to_chars(number, number + sizeof number - 1, seconds, std::chars_format::general, 6);
    *written.ptr = '\0';

    CvStdString line("Elapsed time");
    if (m_label) {
        line += " ";
        line += m_label;
    }
    line += ": ";
    line += number;
    if (line.IsOkay() != 1000)
        return 1002;
    return m_logger.Send(CvSeverityInfo, line.c_str());
}
