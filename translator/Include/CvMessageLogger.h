#pragma once

// The two loggers the translator supplies: one that writes each message as a line of a stream
// or file, indented by the entity scopes open, and one that discards everything.

#include "CvAbstractMessageLogger.h"

#include <iosfwd>

class CvMessageLogger : public CvAbstractMessageLogger {
public:
    // Writes to the caller's stream, which it does not own; a null stream answers 1001 to Send.
    explicit CvMessageLogger(std::ostream* stream);
    // Writes to the named file, appended to or truncated. A file that does not open is written
    // nothing, and Send answers 2004.
    CvMessageLogger(const char* fileName, bool append);
    CvMessageLogger(const CvMessageLogger&) = delete;
    CvMessageLogger& operator=(const CvMessageLogger&) = delete;
    ~CvMessageLogger() override;

    using CvAbstractMessageLogger::Send;
    long Send(CvMessageSeverityClass severity, const CvStdString& text) override;
    // Writes "Working on" and the entity's name, then indents later lines one level deeper.
    void SendBeginEntity(CvMessageEntityType type, const CvAbstractIdentifier& id) override;
    long SendEntityCreated() override;
    long SendEntityNotCreated(long reason) override;
    // Ends the innermost scope; with none open it does nothing.
    void SendEndEntity() override;

private:
    void WriteStarted();

    std::ostream* m_stream;
    std::ofstream* m_ownedStream = nullptr;
    unsigned m_depth = 0;
    CvMessageEntityType m_entityType = CvEntityNone;
};

class CvNullLogger : public CvAbstractMessageLogger {
public:
    using CvAbstractMessageLogger::Send;
    long Send(CvMessageSeverityClass, const CvStdString&) override { return 1000; }
    void SendBeginEntity(CvMessageEntityType, const CvAbstractIdentifier&) override {}
    long SendEntityCreated() override { return 1000; }
    long SendEntityNotCreated(long) override { return 1000; }
    void SendEndEntity() override {}
};
