#pragma once

// The record every class that trims one surface shares: the kit context the kit objects are made
// in, the message logger, the two tolerances and the gaps its loops bridge. A tolerance changed
// through it applies to the trimmed surface being converted only.

#include "CvAbstractMessageLogger.h"
#include "CvNlibBridgedGaps.h"

#include "IwContext.h"

class CvTSLibContext {
public:
    // Refers to context and logger without owning them.
    CvTSLibContext(const IwContext& context, CvAbstractMessageLogger& logger, double tolerance3d,
                   double tolerance2d)
        : m_context(context), m_logger(logger), m_tolerance3d(tolerance3d),
          m_tolerance2d(tolerance2d) {}

    const IwContext& GetContext() const { return m_context; }
    CvAbstractMessageLogger& GetLogger() const { return m_logger; }
    // Model units.
    double GetTolerance3d() const { return m_tolerance3d; }
    // Parameter units.
    double GetTolerance2d() const { return m_tolerance2d; }

    void OverrideTolerance3d(double tolerance) { m_tolerance3d = tolerance; }

    // The gaps of the surface's loops bridged by curves of their own, measured on the surface.
    CvBridgedGaps& Bridges() { return m_bridges; }

    // Sends text to the logger; the logger's status.
    long Send(CvMessageSeverityClass severity, const char* text) {
        return m_logger.Send(severity, text);
    }

private:
    const IwContext& m_context;
    CvAbstractMessageLogger& m_logger;
    double m_tolerance3d;
    double m_tolerance2d;
    CvBridgedGaps m_bridges;
};
