#pragma once

// A stopwatch over processor time that reports, at information severity, the seconds since it
// was made: on every Report and once more when it goes.

#include <ctime>

class CvAbstractMessageLogger;

// The processor-time clock the stopwatch reads, in ticks of CLOCKS_PER_SEC a second. Tests
// replace it to get repeatable times; null restores std::clock. Returns the clock it replaces.
using CvClockSource = std::clock_t (*)();
CvClockSource CvSetClockSource(CvClockSource source);

class CvTimeLogger {
public:
    explicit CvTimeLogger(CvAbstractMessageLogger& logger, const char* label = nullptr);
    CvTimeLogger(const CvTimeLogger&) = delete;
    CvTimeLogger& operator=(const CvTimeLogger&) = delete;
    ~CvTimeLogger();

    // Sends "Elapsed time <label>: <seconds>", or "Elapsed time: <seconds>" without a label;
    // the logger's result.
    long Report();

private:
    CvAbstractMessageLogger& m_logger;
    std::clock_t m_start;
    // The caller's text, not copied; may be null.
    const char* m_label;
};
