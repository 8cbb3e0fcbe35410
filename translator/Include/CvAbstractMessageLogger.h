#pragma once

// The message logger that every translator entry point takes from its caller: text lines with a
// severity, and the scope of each source entity between a begin and an end. Also the scope
// object that pairs begin and end, and the summary of entity counts.

#include "CvStdString.h"

#include <cstdint>

class CvAbstractIdentifier;

enum CvMessageSeverityClass : std::int32_t {
    CvSeverityInfo = 0,
    // Details of repairs and choices.
    CvSeverityDetail = 1,
    // Version banners; also echoed to the standard error stream.
    CvSeverityBanner = 2,
    // Written like CvSeverityInfo.
    CvSeverityOther = 3,
    CvSeverityWarning = 4,
    // Errors, and every entity that was not created.
    CvSeverityError = 5,
    // The reason that follows a message sent with a reason.
    CvSeverityReason = 6,
};

enum CvMessageEntityType : std::int32_t {
    CvEntityNone = 0,
    CvEntityPoint = 1,
    CvEntityCoordinateSystem = 2,
    CvEntityCurve = 3,
    CvEntitySurface = 4,
    CvEntityTrimmedSurface = 5,
    CvEntityBrep = 6,
};

// Any result other than 1000 from a logger is passed up by the caller as its own status.
class CvAbstractMessageLogger {
public:
    virtual ~CvAbstractMessageLogger() = default;

    virtual long Send(CvMessageSeverityClass severity, const char* text);
    virtual long Send(CvMessageSeverityClass severity, const CvStdString& text) = 0;
    // Sends the text, and when the reason status has a message, sends the text with a colon
    // followed by that message at the reason severity.
    virtual long SendWithReason(CvMessageSeverityClass severity, const char* text, long reason);
    virtual long SendWithReason(CvMessageSeverityClass severity, const CvStdString& text,
                                long reason);
    virtual void SendBeginEntity(CvMessageEntityType type, const CvAbstractIdentifier& id) = 0;
    // The outcome of the entity whose scope is open.
    virtual long SendEntityCreated() = 0;
    virtual long SendEntityNotCreated(long reason) = 0;
    virtual void SendEndEntity() = 0;
    // The message text of a status; empty for a status without one.
    virtual CvStdString LookupReason(long status) const;
};

// Holds one entity's scope open for as long as it lives, so that every exit path ends it.
class CvMessageEntityIdentifierWrapper {
public:
    CvMessageEntityIdentifierWrapper(CvAbstractMessageLogger& logger, CvMessageEntityType type,
                                     const CvAbstractIdentifier& id)
        : m_logger(logger) {
        m_logger.SendBeginEntity(type, id);
    }
    CvMessageEntityIdentifierWrapper(const CvMessageEntityIdentifierWrapper&) = delete;
    CvMessageEntityIdentifierWrapper& operator=(const CvMessageEntityIdentifierWrapper&) = delete;
    ~CvMessageEntityIdentifierWrapper() { m_logger.SendEndEntity(); }

private:
    CvAbstractMessageLogger& m_logger;
};

// Sends the summary of what a file holds, framed by empty lines; stops at the first result
// other than 1000 and returns it.
long ReportEntityCounts(CvAbstractMessageLogger& logger, unsigned points, unsigned curves,
                        unsigned surfaces, unsigned trimmedSurfaces, unsigned breps,
                        unsigned brepFaces);
