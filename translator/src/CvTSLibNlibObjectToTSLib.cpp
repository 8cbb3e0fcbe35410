/*
 * Stores the two tolerances of the conversion and logs the values in use. The value is stored
 * before the log line is sent, so it stands even when the logger's failure is returned.
 */
#include "CvNlibObjectToTSLib.h"

#include <cstdio>

namespace {

// Formats the tolerance line and sends it at severity 0.
long LogTolerance(CvAbstractMessageLogger& logger, const char* format, double tolerance) {
    char text[64];
    std::snprintf(text, sizeof text, format, tolerance);
    return logger.Send(CvSeverityInfo, text);
}

} // namespace

long CvNlibObjectToTSLib::Set3DTolerance(double tolerance) {
    // Zero asks for the default, and smaller values are raised to the floor: 0 gives 0.001, while
    // 1e-9 and negative values give 1e-6.
    m_3dTolerance = tolerance == 0.0 ? 0.001 : tolerance;
    if (m_3dTolerance < 1e-6)
        m_3dTolerance = 1e-6;
    return LogTolerance(m_logger, "Using 3D tolerance %g", m_3dTolerance);
}

long CvNlibObjectToTSLib::SetUVTolerance(double tolerance) {
    m_uvTolerance = tolerance;
    return LogTolerance(m_logger, "Using UV tolerance %g", m_uvTolerance);
}
