/*
 * Turns plain C strings, status codes and entity totals into messages that all leave through the
 * string form of Send. Status 1000 means success, and both multi-line senders stop at the first
 * other status and hand it back, so lines sent before it stay in the log.
 */
#include "CvAbstractMessageLogger.h"

#include "CvCommon.h"

#include <cstdio>

long CvAbstractMessageLogger::Send(CvMessageSeverityClass severity, const char* text) {
    return Send(severity, CvStdString(text));
}

long CvAbstractMessageLogger::SendWithReason(CvMessageSeverityClass severity, const char* text,
                                             long reason) {
    return SendWithReason(severity, CvStdString(text), reason);
}

long CvAbstractMessageLogger::SendWithReason(CvMessageSeverityClass severity,
                                             const CvStdString& text, long reason) {
    CvStdString line(text);
    const CvStdString reasonText = LookupReason(reason);
    if (reasonText.IsOkay() != 1000)
        return 1002;
    if (reasonText.length() == 0)
        return Send(severity, line);
    // The colon is added only once a reason text is known to follow: "Unable to create curve" goes
    // out as "Unable to create curve:" and then the reason on its own line at CvSeverityReason.
    line += ":";
    if (line.IsOkay() != 1000)
        return 1002;
    const long status = Send(severity, line);
    if (status != 1000)
        return status;
    return Send(CvSeverityReason, reasonText);
}

CvStdString CvAbstractMessageLogger::LookupReason(long status) const {
    return CvLookupErrorMessage(status);
}

long ReportEntityCounts(CvAbstractMessageLogger& logger, unsigned points, unsigned curves,
                        unsigned surfaces, unsigned trimmedSurfaces, unsigned breps,
                        unsigned brepFaces) {
    struct Count {
        const char* what;
        unsigned n;
    };
    const Count counts[] = {{"points", points},     {"curves", curves},
                            {"surfaces", surfaces}, {"trimmed surfaces", trimmedSurfaces},
                            {"B-reps", breps},      {"B-rep faces", brepFaces}};
    long status = logger.Send(CvSeverityInfo, "");
    for (const Count& count : counts) {
        if (status != 1000)
            return status;
        // The longest line, ten digits with "trimmed surfaces", takes 41 characters and a
        // terminator, so longer names must be checked against 64.
        char line[64];
        std::snprintf(line, sizeof line, "Found %u %s in file", count.n, count.what);
        status = logger.Send(CvSeverityInfo, line);
    }
    if (status != 1000)
        return status;
    return logger.Send(CvSeverityInfo, "");
}
